#include "frmRegistradores.h"

#include "BotonImagen.h"
#include "CargaListaRegistradores.h"
#include "EstadoPrograma.h"
#include "comun/Dialogos.h"
#include "formResultado.h"
#include "registradores/AbmRegistradores.h"
#include "registradores/CargaRegistradores.h"
#include "registradores/PruebaConexion.h"
#include "registradores/ReglasRegistrador.h"
#include "reloj/ControlReloj.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QStyle>
#include <QToolButton>
#include <QTreeWidget>
#include <QVBoxLayout>
#include <utility>

namespace {

// Twips of the original list columns, at 15 to the pixel.
constexpr int kAnchoId = 300 / 15;
// Integer division drops the remainder: 1900 / 15 gives 126 pixels, not 126.67.
constexpr int kAnchoDescripcion = 1900 / 15;
constexpr int kAnchoNumero = 900 / 15;

// The parent given here owns the control and deletes it, so the class keeps plain pointers. T
// needs a constructor that takes only a parent widget.
template <typename T> T* Control(QWidget* padre, const char* nombre)
{
    auto* c = new T(padre);
    c->setObjectName(QLatin1String(nombre));
    return c;
}

// Makes an editable box that offers a fixed list but accepts other text as well, so readers must
// use currentText and not the index.
QComboBox* Combo(QWidget* padre, const char* nombre, const QStringList& lista)
{
    auto* c = Control<QComboBox>(padre, nombre);
    c->setEditable(true);
    // Enter in the box must not add what was typed to the fixed list.
    c->setInsertPolicy(QComboBox::NoInsert);
    c->addItems(lista);
    // Adding items to an empty combo box makes the first one current, so the text is cleared
    // afterwards. Without this a new box would show "9600" or "COM1" before a record had been
    // loaded.
    c->setEditText(QString());
    return c;
}

// A box raised during a connection test shows the ordinary pointer, and the
// busy one comes back when it is answered.
class DialogosDuranteLaPrueba final : public Dialogos
{
public:
    explicit DialogosDuranteLaPrueba(Dialogos& dialogos) : m_dialogos(dialogos) {}

    Respuesta Mensaje(const QString& texto, const QString& titulo, Botones botones, Icono icono) override
    {
        QApplication::restoreOverrideCursor();
        const Respuesta r = m_dialogos.Mensaje(texto, titulo, botones, icono);
        QApplication::setOverrideCursor(Qt::WaitCursor);
        return r;
    }
    QString MuestraFrmODBC() override
    {
        QApplication::restoreOverrideCursor();
        const QString r = m_dialogos.MuestraFrmODBC();
        QApplication::setOverrideCursor(Qt::WaitCursor);
        return r;
    }

private:
    Dialogos& m_dialogos;
};

// Gives COM1 to COM9. A higher port can still be typed, because the box that uses this list is
// editable.
QStringList PuertosSerie()
{
    QStringList l;
    for (int i = 1; i <= 9; ++i)
        l << QStringLiteral("COM") + QString::number(i);
    return l;
}

} // namespace

// Takes ownership of czkem, which must not be null because Carga calls it at once. The three steps
// depend on their order: ConectaEscritores needs the controls from ArmaVentana, and Carga fills
// those controls. By the time the constructor returns, RegistradorActual may already hold the
// record of the list's current row.
frmRegistradores::frmRegistradores(EstadoPrograma& estado, Dialogos& dialogos, std::unique_ptr<ControlReloj> czkem,
                                   const FuenteTiempo& tiempo, QWidget* padre)
    : QDialog(padre, Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint),
      m_estado(estado), m_dialogos(dialogos), m_czkem(std::move(czkem)), m_tiempo(tiempo)
{
    ArmaVentana();
    ConectaEscritores();
    Carga();
}

// Defined here, where ControlReloj is a complete type, because destroying the unique_ptr has to
// delete one.
frmRegistradores::~frmRegistradores() = default;

// Returns a reference into the program's shared state, not a copy. What the writers put here is
// seen by the rest of the program at once, even if the user never saves.
Registrador& frmRegistradores::Actual()
{
    return m_estado.RegistradorActual;
}

// May be called after construction: the button handlers read m_subir and m_bajar at the moment of
// the click. An empty function leaves its button without effect.
void frmRegistradores::FijaVentanasTransferencia(std::function<void()> subir, std::function<void()> bajar)
{
    m_subir = std::move(subir);
    m_bajar = std::move(bajar);
}

void frmRegistradores::ArmaVentana()
{
    setObjectName(QStringLiteral("frmRegistradores"));
    setWindowTitle(QStringLiteral("ABM - Registradores Biometricos"));

    FrameRelojes = new QGroupBox(QStringLiteral(" Registradores "), this);
    FrameRelojes->setObjectName(QStringLiteral("FrameRelojes"));
    lvRegistradores = Control<QTreeWidget>(FrameRelojes, "lvRegistradores");
    lvRegistradores->setRootIsDecorated(false);
    lvRegistradores->setAllColumnsShowFocus(true);
    lvRegistradores->setMinimumSize(250, 300);
    // The list sorts ascending only; a header click picks the column.
    lvRegistradores->setSortingEnabled(false);
    lvRegistradores->header()->setSectionsClickable(true);
    lvRegistradores->header()->setSortIndicatorShown(false);
    lvRegistradores->installEventFilter(this);
    (new QVBoxLayout(FrameRelojes))->addWidget(lvRegistradores);

    FrameCFG = ArmaParametros();
    frameOperaciones = ArmaOperaciones();
    frameOperaciones->hide();

    FrameBotones = new QFrame(this);
    FrameBotones->setObjectName(QStringLiteral("FrameBotones"));
    FrameBotones->setFrameShape(QFrame::StyledPanel);
    auto* fila = new QHBoxLayout(FrameBotones);
    QStyle* s = style();
    cmdNuevo = BotonImagen(FrameBotones, QStringLiteral("cmdNuevo"), s->standardIcon(QStyle::SP_FileIcon),
                           QStringLiteral("NUEVO REGISTRADOR"));
    cmdGrabar = BotonImagen(FrameBotones, QStringLiteral("cmdGrabar"), s->standardIcon(QStyle::SP_DialogSaveButton),
                            QStringLiteral("GRABAR REGISTRADOR"));
    cmdBorrar = BotonImagen(FrameBotones, QStringLiteral("cmdBorrar"), s->standardIcon(QStyle::SP_TrashIcon),
                            QStringLiteral("BORRAR REGISTRADOR"));
    cmdConexion = BotonImagen(FrameBotones, QStringLiteral("cmdConexion"), s->standardIcon(QStyle::SP_DriveNetIcon),
                              QStringLiteral("PROBAR CONEXION CON EL REGISTRADOR"),
                              {.leyenda = QStringLiteral("Probar Conexion")});
    cmdUpload = BotonImagen(FrameBotones, QStringLiteral("cmdUpload"), s->standardIcon(QStyle::SP_ArrowUp),
                            QStringLiteral("SUBIR HUELLAS AL REGISTRADOR"));
    cmdDownload = BotonImagen(FrameBotones, QStringLiteral("cmdDownload"), s->standardIcon(QStyle::SP_ArrowDown),
                              QStringLiteral("BAJAR HUELLAS DEL REGISTRADOR"));
    cmdAvanzadas =
        BotonImagen(FrameBotones, QStringLiteral("cmdAvanzadas"), s->standardIcon(QStyle::SP_FileDialogDetailedView),
                    QStringLiteral("OTRAS OPERACIONES DEL REGISTRADOR"));
    cmdSalir = BotonImagen(FrameBotones, QStringLiteral("cmdSalir"), s->standardIcon(QStyle::SP_DialogCloseButton),
                           QStringLiteral("SALIR DE LA PANTALLA"));
    for (QToolButton* b : {cmdNuevo, cmdGrabar, cmdBorrar, cmdConexion, cmdUpload, cmdDownload, cmdAvanzadas})
        fila->addWidget(b);
    fila->addStretch();
    fila->addWidget(cmdSalir);

    auto* rejilla = new QGridLayout(this);
    rejilla->addWidget(FrameRelojes, 0, 0);
    rejilla->addWidget(FrameCFG, 0, 1);
    rejilla->addWidget(frameOperaciones, 0, 1);
    rejilla->addWidget(FrameBotones, 1, 0, 1, 2);
    // A fixed border: the window takes the size of its controls.
    rejilla->setSizeConstraint(QLayout::SetFixedSize);

    connect(lvRegistradores, &QTreeWidget::itemClicked, this, [this] { SeleccionaRegistrador(); });
    connect(lvRegistradores->header(), &QHeaderView::sectionClicked, this,
            [this](int columna) { OrdenaListaRegistradores(lvRegistradores, columna); });
    connect(cmdNuevo, &QToolButton::clicked, this, &frmRegistradores::cmdNuevo_Click);
    connect(cmdGrabar, &QToolButton::clicked, this, &frmRegistradores::cmdGrabar_Click);
    connect(cmdBorrar, &QToolButton::clicked, this, &frmRegistradores::cmdBorrar_Click);
    connect(cmdConexion, &QToolButton::clicked, this, &frmRegistradores::cmdConexion_Click);
    connect(cmdUpload, &QToolButton::clicked, this, [this] { AbreTransferencia(m_subir); });
    connect(cmdDownload, &QToolButton::clicked, this, [this] { AbreTransferencia(m_bajar); });
    connect(cmdAvanzadas, &QToolButton::clicked, this, &frmRegistradores::cmdAvanzadas_Click);
    connect(cmdOcultar, &QToolButton::clicked, this, [this] { MuestraParametros(true); });
    connect(cmdSalir, &QToolButton::clicked, this, &QDialog::close);
    using Op = OperacionesMarcados::Operacion;
    connect(btnBorrarRegistros, &QToolButton::clicked, this, [this] { OperaMarcados(Op::BorraRegistraciones); });
    connect(cmdBorrarAdmnistradores, &QToolButton::clicked, this, [this] { OperaMarcados(Op::BorraAdministradores); });
    connect(cmdFechaHora, &QToolButton::clicked, this, [this] { OperaMarcados(Op::ActualizaFechaHora); });
}

// Builds the editing panel on a grid of four columns, with labels in columns 0 and 2. The controls
// start without a record; Carga fills them.
QGroupBox* frmRegistradores::ArmaParametros()
{
    auto* marco = new QGroupBox(QStringLiteral(" Parametros "), this);
    marco->setObjectName(QStringLiteral("FrameCFG"));
    txtNUM = Control<QLineEdit>(marco, "txtNUM");
    txtDES = Control<QLineEdit>(marco, "txtDES");
    txtArchivo = Control<QLineEdit>(marco, "txtArchivo");
    chkActivo = Control<QCheckBox>(marco, "chkActivo");
    chkActivo->setText(QStringLiteral("Activo"));

    // Each pair of radio buttons has its own group box because buttons with the same parent
    // exclude each other. Under one parent, choosing a model would clear the choice of
    // communication.
    auto* comunicacion = new QGroupBox(QStringLiteral("Comunicacion"), marco);
    optSERIE = Control<QRadioButton>(comunicacion, "optSERIE");
    optSERIE->setText(QStringLiteral("232 / 485"));
    optTCP = Control<QRadioButton>(comunicacion, "optTCP");
    optTCP->setText(QStringLiteral("Ethernet"));
    auto* c = new QVBoxLayout(comunicacion);
    c->addWidget(optSERIE);
    c->addWidget(optTCP);

    auto* modelo = new QGroupBox(QStringLiteral("Modelo"), marco);
    optF7 = Control<QRadioButton>(modelo, "optF7");
    optF7->setText(QStringLiteral("Display ByN (F7, S200, S300 ...)"));
    optICLOCK = Control<QRadioButton>(modelo, "optICLOCK");
    optICLOCK->setText(QStringLiteral("Display Color (Iclock, S400, ...)"));
    auto* m = new QVBoxLayout(modelo);
    m->addWidget(optF7);
    m->addWidget(optICLOCK);

    cbVEL = Combo(marco, "cbVEL",
                  {QStringLiteral("9600"), QStringLiteral("19200"), QStringLiteral("38400"), QStringLiteral("57600"),
                   QStringLiteral("115200")});
    cbPortSerie = Combo(marco, "cbPortSerie", PuertosSerie());
    txtIP = Control<QLineEdit>(marco, "txtIP");
    txtPortTCP = Control<QLineEdit>(marco, "txtPortTCP");
    txtClave = Control<QLineEdit>(marco, "txtClave");
    txtClave->setEchoMode(QLineEdit::Password);
    txtClave->setStyleSheet(QStringLiteral("lineedit-password-character: 35;")); // "#"

    auto* g = new QGridLayout(marco);
    // Captures by reference, which is fine because it is only called inside this method, while g
    // and marco are in scope.
    auto etiqueta = [&](const char* texto, int fila, int columna) {
        g->addWidget(new QLabel(QLatin1String(texto), marco), fila, columna);
    };
    etiqueta("Numero:", 0, 0);
    g->addWidget(txtNUM, 0, 1);
    g->addWidget(chkActivo, 0, 2, 1, 2);
    etiqueta("Descripcion:", 1, 0);
    g->addWidget(txtDES, 1, 1, 1, 3);
    etiqueta("Archivo", 2, 0);
    g->addWidget(txtArchivo, 2, 1, 1, 3);
    g->addWidget(comunicacion, 3, 0, 1, 2);
    g->addWidget(modelo, 3, 2, 1, 2);
    etiqueta("Velocidad:", 4, 0);
    g->addWidget(cbVEL, 4, 1);
    etiqueta("Puerto Serie", 4, 2);
    g->addWidget(cbPortSerie, 4, 3);
    etiqueta("Direccion IP:", 5, 0);
    g->addWidget(txtIP, 5, 1);
    etiqueta("Puerto TCP", 5, 2);
    g->addWidget(txtPortTCP, 5, 3);
    etiqueta("Clave", 6, 0);
    g->addWidget(txtClave, 6, 1);
    // Row 7 is empty and takes any spare height, so the rows above stay together at the top when
    // the list beside them is taller.
    g->setRowStretch(7, 1);
    return marco;
}

QGroupBox* frmRegistradores::ArmaOperaciones()
{
    auto* marco = new QGroupBox(QStringLiteral("Otras operaciones"), this);
    marco->setObjectName(QStringLiteral("frameOperaciones"));
    QStyle* s = style();
    btnBorrarRegistros = BotonImagen(marco, QStringLiteral("btnBorrarRegistros"), s->standardIcon(QStyle::SP_TrashIcon),
                                     QString(), {.leyenda = QStringLiteral("Borrar registraciones")});
    cmdBorrarAdmnistradores =
        BotonImagen(marco, QStringLiteral("cmdBorrarAdmnistradores"), s->standardIcon(QStyle::SP_DialogResetButton),
                    QString(), {.leyenda = QStringLiteral("Borrar Administradores")});
    cmdFechaHora = BotonImagen(marco, QStringLiteral("cmdFechaHora"), s->standardIcon(QStyle::SP_BrowserReload),
                               QString(), {.leyenda = QStringLiteral("Actualizar fecha y hora")});
    cmdOcultar = BotonImagen(marco, QStringLiteral("cmdOcultar"), s->standardIcon(QStyle::SP_ArrowBack),
                             QStringLiteral("OCULTAR"), {.leyenda = QStringLiteral("OCULTAR")});
    auto* columna = new QVBoxLayout(marco);
    for (QToolButton* b : {btnBorrarRegistros, cmdBorrarAdmnistradores, cmdFechaHora}) {
        b->setMinimumWidth(200);
        columna->addWidget(b);
    }
    columna->addStretch();
    columna->addWidget(cmdOcultar, 0, Qt::AlignRight);
    return marco;
}

// Connects the controls that write to the record as they change. txtArchivo is not among them: its
// text reaches the record in CopiaVentanaAlRegistrador, when saving.
void frmRegistradores::ConectaEscritores()
{
    for (QLineEdit* caja : {txtNUM, txtDES, txtIP, txtPortTCP, txtClave})
        connect(caja, &QLineEdit::textChanged, this, [this, caja] { Escribe(caja); });
    for (QComboBox* caja : {cbVEL, cbPortSerie})
        connect(caja, &QComboBox::currentTextChanged, this, [this, caja] { Escribe(caja); });
    // toggled fires twice when the choice moves, once for the button that goes off and once for
    // the one that goes on. Escribe tests isChecked, so only the latter writes.
    for (QRadioButton* opcion : {optSERIE, optTCP, optF7, optICLOCK})
        connect(opcion, &QRadioButton::toggled, this, [this, opcion] { Escribe(opcion); });
    connect(chkActivo, &QCheckBox::toggled, this, [this] { Escribe(chkActivo); });
}

// Finds the field by comparing the control's address and writes that one field. A radio button
// that has just been cleared matches no branch and changes nothing.
void frmRegistradores::Escribe(QObject* control)
{
    Registrador& r = Actual();
    if (control == txtNUM)
        r.rel_numero = txtNUM->text();
    else if (control == txtDES)
        r.rel_descripcion = txtDES->text();
    else if (control == cbVEL)
        r.rel_velocidad = cbVEL->currentText();
    else if (control == cbPortSerie)
        r.rel_serie = cbPortSerie->currentText();
    else if (control == txtIP)
        r.rel_ip = txtIP->text();
    else if (control == txtPortTCP)
        r.rel_tcp = txtPortTCP->text();
    else if (control == txtClave) {
        // Text that gives no code leaves rel_clave at its last value, so a half-typed or erased
        // entry does not disturb the record.
        if (const auto clave = ReglasRegistrador::ClaveDelTexto(txtClave->text()))
            r.rel_clave = *clave;
    } else if (control == optSERIE && optSERIE->isChecked())
        r.rel_tipo_comunicacion = 0;
    else if (control == optTCP && optTCP->isChecked())
        r.rel_tipo_comunicacion = 1;
    else if (control == optF7 && optF7->isChecked())
        r.rel_modelo = ModeloByN;
    else if (control == optICLOCK && optICLOCK->isChecked())
        r.rel_modelo = ModeloColor;
    else if (control == chkActivo)
        r.rel_activo = chkActivo->isChecked() ? 1 : 0;
}

// Writes the record explicitly because setText emits no textChanged when the text is the same. If
// the box already shows "1" while a newly taken record holds another number, the signal alone
// would leave the two apart. When the text does change, the field is simply written twice with the
// same value.
void frmRegistradores::PoneTexto(QLineEdit* caja, const QString& texto)
{
    caja->setText(texto);
    Escribe(caja);
}

void frmRegistradores::PoneTexto(QComboBox* caja, const QString& texto)
{
    caja->setEditText(texto);
    Escribe(caja);
}

// Checking a button clears its partner in the group. The direct call to Escribe covers the button
// that was already checked, for which toggled is not emitted.
void frmRegistradores::Selecciona(QRadioButton* opcion)
{
    opcion->setChecked(true);
    Escribe(opcion);
}

// As with the text boxes, setting the same state emits nothing, so the field is written here in
// any case.
void frmRegistradores::Marca(QCheckBox* caja, bool marcada)
{
    caja->setChecked(marcada);
    Escribe(caja);
}

// Shows a record and, through the writers, also stores it in RegistradorActual. Values outside the
// expected ones are brought into range on the way: a rel_tipo_comunicacion of 2 selects optTCP and
// is stored as 1, and a rel_activo of -1 clears the box and is stored as 0. idreloj is not
// touched, so the caller must set it.
void frmRegistradores::MuestraRegistrador(const Registrador& original)
{
    // r may be RegistradorActual itself, which the writers change on the way.
    const Registrador r = original;
    PoneTexto(txtNUM, r.rel_numero);
    PoneTexto(txtDES, r.rel_descripcion);
    Selecciona(r.rel_tipo_comunicacion == 0 ? optSERIE : optTCP);
    Selecciona(r.rel_modelo == ModeloByN ? optF7 : optICLOCK);
    PoneTexto(cbVEL, r.rel_velocidad);
    PoneTexto(cbPortSerie, r.rel_serie);
    PoneTexto(txtIP, r.rel_ip);
    PoneTexto(txtPortTCP, r.rel_tcp);
    Marca(chkActivo, r.rel_activo == 1);
    // No writer follows this box, so a plain setText is enough and the record's rel_archivo stays
    // as it was.
    txtArchivo->setText(r.rel_archivo);
    PoneTexto(txtClave, QString::number(r.rel_clave));
}

void frmRegistradores::TomaRegistrador(const QString& idreloj)
{
    const TablaRegistradores& tabla = m_estado.Registradores;
    for (int i = 1; i <= m_cargados && i < int(tabla.size()); ++i) {
        if (tabla[i].idreloj == idreloj) {
            Actual() = tabla[i];
            return;
        }
    }
}

void frmRegistradores::Carga()
{
    m_czkem->FijaIndicadorTransferencia(false);
    m_cargados = CargaRegistradores(m_estado.cfg.DirQuorvikBD, m_dialogos, m_estado.Registradores);
    lvRegistradores->setHeaderLabels({QString(), QStringLiteral("Descripcion"), QStringLiteral("Numero")});
    lvRegistradores->setColumnWidth(0, kAnchoId + 24); // room for the check box
    lvRegistradores->setColumnWidth(1, kAnchoDescripcion);
    lvRegistradores->setColumnWidth(2, kAnchoNumero);
    CargaListaRegistradores(lvRegistradores, m_estado.cfg.DirQuorvikBD);
    if (QTreeWidgetItem* fila = lvRegistradores->currentItem())
        TomaRegistrador(fila->text(0));
    m_estado.RegistradorNuevo = 0;
    MuestraRegistrador(Actual());
    if (m_cargados == 0)
        Actual().idreloj = QStringLiteral("-1");
}

// Puts the focus on the list whenever the dialog is shown, so the arrow keys and Enter work there
// without a click.
void frmRegistradores::showEvent(QShowEvent* evento)
{
    QDialog::showEvent(evento);
    lvRegistradores->setFocus();
}

// Handles Enter from the main keys and from the keypad. Returning true ends the event there; other
// keys go on to the list as usual.
bool frmRegistradores::eventFilter(QObject* objeto, QEvent* evento)
{
    if (objeto == lvRegistradores && evento->type() == QEvent::KeyPress) {
        const int tecla = static_cast<QKeyEvent*>(evento)->key();
        if (tecla == Qt::Key_Return || tecla == Qt::Key_Enter) {
            SeleccionaRegistrador();
            return true;
        }
    }
    return QDialog::eventFilter(objeto, evento);
}

void frmRegistradores::SeleccionaRegistrador()
{
    QTreeWidgetItem* fila = lvRegistradores->currentItem();
    // A row can be current without being selected, and loading it then would replace the record
    // with one the user has not picked.
    if (lvRegistradores->topLevelItemCount() == 0 || !fila || !fila->isSelected())
        return;
    // Picking a row abandons a new record in progress, so the next save updates this row instead
    // of inserting.
    m_estado.RegistradorNuevo = 0;
    Actual().idreloj = fila->text(0);
    TomaRegistrador(fila->text(0));
    MuestraRegistrador(Actual());
}

// Starts a new record in the window only; nothing is stored until the user saves. The nonzero flag
// makes cmdGrabar_Click insert, and the id "0" gets past the "-1" check in GrabacionPermitida.
void frmRegistradores::cmdNuevo_Click()
{
    m_estado.RegistradorNuevo = -1;
    Actual().idreloj = QStringLiteral("0");
    txtNUM->setFocus();
    // The proposal depends on the number of rows now in the list. Its values go through the
    // writers, so they replace the previous record's fields in RegistradorActual as well.
    const auto p = ReglasRegistrador::ProponeNuevo(lvRegistradores->topLevelItemCount(), m_estado.cfg.DirQuorvikBD);
    PoneTexto(txtNUM, p.numero);
    PoneTexto(txtDES, p.descripcion);
    Selecciona(optTCP);
    Selecciona(optF7);
    PoneTexto(cbVEL, p.velocidad);
    PoneTexto(cbPortSerie, p.serie);
    PoneTexto(txtIP, p.ip);
    PoneTexto(txtPortTCP, p.tcp);
    txtArchivo->setText(p.archivo);
    PoneTexto(txtClave, p.clave);
}

// Runs the checks that come before a save and stops at the first one that fails, after telling the
// user why. It does not change the record, so a refused save can be corrected and tried again.
bool frmRegistradores::GrabacionPermitida()
{
    using B = Dialogos::Botones;
    using I = Dialogos::Icono;
    if (m_dialogos.Mensaje(QStringLiteral("Si no ha realizado la prueba de comunicacion se recomienda que la realice "
                                          "antes de grabar para verificar los parametros de comunicacion. Desea "
                                          "grabar de todas formas?."),
                           QStringLiteral("RECOMENDACION"), B::SiNo, I::Informacion) != Dialogos::Respuesta::Si)
        return false;
    if (Actual().idreloj == QLatin1String("-1")) {
        m_dialogos.Mensaje(
            QStringLiteral("Para agregar un registrador nuevo, primero haga clic en el boton NUEVO REGISTRADOR"));
        return false;
    }
    // Needed before the copy, because CopiaVentanaAlRegistrador keeps the old rel_clave without a
    // message when the text gives no code.
    if (!ReglasRegistrador::ClaveValida(txtClave->text())) {
        m_dialogos.Mensaje(QStringLiteral("La clave de registrador ingresada es incorrecta. El dato debe ser un valor "
                                          "numerico de hasta 6 digitos."),
                           QStringLiteral("Error, verifique"), B::Aceptar, I::Advertencia);
        return false;
    }
    if (!ReglasRegistrador::ArchivoPermitido(txtArchivo->text(), m_estado.cfg.DirTXT)) {
        m_dialogos.Mensaje(
            QStringLiteral("El archivo de fichadas de este reloj no puede ser el mismo que el log general de fichadas"),
            QStringLiteral("Reingrese."), B::Aceptar, I::Advertencia);
        txtArchivo->setFocus();
        return false;
    }
    return true;
}

// Reads the whole window again before saving. Most fields already match through the writers, but
// rel_archivo is taken from its box only here.
void frmRegistradores::CopiaVentanaAlRegistrador()
{
    Registrador& r = Actual();
    r.rel_ip = txtIP->text();
    // The rule may alter the text, so the result goes back into the box first and is then read
    // from it; window and record end up with the same description.
    PoneTexto(txtDES, ReglasRegistrador::Descripcion(txtDES->text()));
    r.rel_descripcion = txtDES->text();
    r.rel_archivo = txtArchivo->text();
    r.rel_numero = txtNUM->text();
    r.rel_serie = cbPortSerie->currentText();
    r.rel_tcp = txtPortTCP->text();
    r.rel_velocidad = cbVEL->currentText();
    r.rel_tipo_comunicacion = optTCP->isChecked() ? 1 : 0;
    r.rel_activo = chkActivo->isChecked() ? 1 : 0;
    r.rel_modelo = optF7->isChecked() ? ModeloByN : ModeloColor;
    if (const auto clave = ReglasRegistrador::ClaveDelTexto(txtClave->text()))
        r.rel_clave = *clave;
}

void frmRegistradores::cmdGrabar_Click()
{
    if (!GrabacionPermitida())
        return;
    CopiaVentanaAlRegistrador();
    using G = AbmRegistradores::Grabacion;
    const bool nuevo = m_estado.RegistradorNuevo != 0;
    G resultado = G::Actualizado;
    const Fallo f = AbmRegistradores::Graba(m_estado.cfg.DirQuorvikBD, Actual(), nuevo, resultado);
    if (f) {
        m_dialogos.Mensaje(TextoFallo(f));
    } else if (resultado == G::DescripcionDuplicada) {
        // A new clock stays new, so the corrected description can be saved as one.
        m_dialogos.Mensaje(QStringLiteral("Descripcion duplicada. Reingrese"),
                           QStringLiteral("No se puede realizar el alta"), Dialogos::Botones::Aceptar,
                           Dialogos::Icono::Advertencia);
    } else if (resultado == G::Insertado) {
        m_estado.RegistradorNuevo = 0;
    }
    m_cargados = CargaRegistradores(m_estado.cfg.DirQuorvikBD, m_dialogos, m_estado.Registradores);
    CargaListaRegistradores(lvRegistradores, m_estado.cfg.DirQuorvikBD);
    Reselecciona();
}

// Marks the row whose id matches the current record after the list has been rebuilt. It only moves
// the selection and does not load the record, so text the user must correct stays in the window.
void frmRegistradores::Reselecciona()
{
    // Cleared first so that, when no row matches, none is left selected by the reload and Enter
    // does nothing.
    lvRegistradores->setCurrentItem(nullptr);
    lvRegistradores->clearSelection();
    for (int i = 0; i < lvRegistradores->topLevelItemCount(); ++i) {
        QTreeWidgetItem* fila = lvRegistradores->topLevelItem(i);
        if (fila->text(0) == Actual().idreloj) {
            lvRegistradores->scrollToItem(fila);
            lvRegistradores->setCurrentItem(fila);
            break;
        }
    }
    lvRegistradores->setFocus();
}

void frmRegistradores::cmdBorrar_Click()
{
    if (const Fallo f = AbmRegistradores::Borra(m_estado.cfg.DirQuorvikBD, Actual().idreloj))
        m_dialogos.Mensaje(TextoFallo(f));
    lvRegistradores->clear();
    m_cargados = CargaRegistradores(m_estado.cfg.DirQuorvikBD, m_dialogos, m_estado.Registradores);
    if (m_cargados <= 0) {
        for (QLineEdit* caja : {txtNUM, txtDES, txtIP, txtPortTCP})
            PoneTexto(caja, QString());
        PoneTexto(cbVEL, QString());
        PoneTexto(cbPortSerie, QString());
        // No clock is shown any more: a save must not update the deleted row's key.
        Actual().idreloj = QStringLiteral("-1");
    } else {
        const TablaRegistradores& tabla = m_estado.Registradores;
        QTreeWidgetItem* primera = nullptr;
        for (int i = 1; i <= m_cargados && i < int(tabla.size()); ++i) {
            auto* fila = new QTreeWidgetItem(
                lvRegistradores, QStringList{tabla[i].idreloj, tabla[i].rel_descripcion, tabla[i].rel_numero});
            fila->setFlags(fila->flags() | Qt::ItemIsUserCheckable);
            fila->setCheckState(0, Qt::Unchecked);
            if (!primera)
                primera = fila;
        }
        OrdenaListaRegistradores(lvRegistradores, lvRegistradores->sortColumn());
        lvRegistradores->setCurrentItem(primera);
        TomaRegistrador(primera->text(0));
        m_estado.RegistradorNuevo = 0;
        MuestraRegistrador(Actual());
    }
    lvRegistradores->setFocus();
}

void frmRegistradores::EmpiezaPrueba()
{
    m_pruebaEnCurso = true;
    // Children keep their own enabled state, so the operations' buttons come
    // back as they were.
    for (QWidget* w : std::initializer_list<QWidget*>{FrameRelojes, FrameBotones, frameOperaciones})
        w->setEnabled(false);
    QApplication::setOverrideCursor(Qt::WaitCursor);
    m_czkem->FijaAtencion([] { QCoreApplication::processEvents(); });
}

void frmRegistradores::TerminaPrueba()
{
    m_czkem->FijaAtencion({});
    QApplication::restoreOverrideCursor();
    for (QWidget* w : std::initializer_list<QWidget*>{FrameRelojes, FrameBotones, frameOperaciones})
        w->setEnabled(true);
    m_pruebaEnCurso = false;
}

void frmRegistradores::reject()
{
    if (m_pruebaEnCurso) {
        m_cierrePendiente = true;
        return;
    }
    QDialog::reject();
}

void frmRegistradores::cmdConexion_Click()
{
    if (m_pruebaEnCurso)
        return;
    PruebaConexion::Valores v;
    v.numero = txtNUM->text();
    v.serie = optSERIE->isChecked();
    v.puertoSerie = cbPortSerie->currentText();
    v.velocidad = cbVEL->currentText();
    v.ip = txtIP->text();
    v.puertoTcp = txtPortTCP->text();
    v.clave = Actual().rel_clave;
    PruebaConexion::Resultado r;
    {
        // Ends the busy state on every way out, a throw included.
        struct Fin
        {
            frmRegistradores& ventana;
            ~Fin() { ventana.TerminaPrueba(); }
        };
        EmpiezaPrueba();
        const Fin fin{*this};
        DialogosDuranteLaPrueba dialogos(m_dialogos);
        r = PruebaConexion::Prueba(*m_czkem, dialogos, v);
    }
    if (r.rel_modelo)
        Selecciona(*r.rel_modelo == ModeloByN ? optF7 : optICLOCK);
    if (std::exchange(m_cierrePendiente, false)) {
        reject();
        return;
    }
    if (r.conectado) {
        formResultado resultado(this);
        resultado.Muestra(r.lineas);
        resultado.exec();
    }
    lvRegistradores->setFocus();
}

// Refuses to open a transfer window while the list is empty. The current row does not matter here,
// only that there is at least one.
void frmRegistradores::AbreTransferencia(const std::function<void()>& abre)
{
    if (lvRegistradores->topLevelItemCount() == 0) {
        m_dialogos.Mensaje(QStringLiteral("No hay registradores cargados para esta operacion"));
        return;
    }
    if (abre)
        abre();
}

// Swaps the two panels and locks the other buttons while the operations are shown. cmdAvanzadas is
// left out of the list on purpose of use: it must stay enabled to switch back.
void frmRegistradores::MuestraParametros(bool visibles)
{
    FrameCFG->setVisible(visibles);
    frameOperaciones->setVisible(!visibles);
    for (QToolButton* b : {cmdNuevo, cmdGrabar, cmdBorrar, cmdConexion, cmdDownload, cmdUpload, cmdSalir})
        b->setEnabled(visibles);
}

void frmRegistradores::cmdAvanzadas_Click()
{
    // Acts as a toggle: if the operations are visible, true is passed and the parameters return;
    // if they are hidden, false is passed and the operations appear.
    MuestraParametros(frameOperaciones->isVisible());
}

void frmRegistradores::OperaMarcados(OperacionesMarcados::Operacion op)
{
    QStringList marcados;
    for (int i = 0; i < lvRegistradores->topLevelItemCount(); ++i) {
        QTreeWidgetItem* fila = lvRegistradores->topLevelItem(i);
        if (fila->checkState(0) == Qt::Checked)
            marcados << fila->text(0);
    }
    OperacionesMarcados::Opera(op, marcados, m_estado.Registradores, m_cargados, *m_czkem, m_dialogos);
}
