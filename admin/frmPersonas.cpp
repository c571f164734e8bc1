#include "frmPersonas.h"

#include "AnchoLista.h"
#include "BotonImagen.h"
#include "CargaListaPersonas.h"
#include "EstadoPrograma.h"
#include "MotorHuellas.h"
#include "Twips.h"
#include "comun/Dialogos.h"
#include "comun/FuenteTiempo.h"
#include "frmURU.h"
#include "personas/CargaPersonas.h"
#include "personas/GrabaPersona.h"
#include "personas/Privilegios.h"
#include "personas/RevisionPersona.h"

#include <QComboBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLineEdit>
#include <QStyle>
#include <QToolButton>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace {

// Makes a text box with its label in one form row. The form takes ownership through its group box,
// and the object name lets the box be found by name.
QLineEdit* Caja(QFormLayout* formulario, const QString& etiqueta, const QString& nombre)
{
    auto* caja = new QLineEdit;
    caja->setObjectName(nombre);
    formulario->addRow(etiqueta, caja);
    return caja;
}

} // namespace

frmPersonas::frmPersonas(EstadoPrograma& estado, Dialogos& dialogos, const FuenteTiempo& tiempo,
                         FabricaMotor fabricaMotor, QWidget* padre)
    : QDialog(padre), m_estado(estado), m_dialogos(dialogos), m_tiempo(tiempo), m_fabricaMotor(std::move(fabricaMotor))
{
    // The widgets must exist before Carga, which fills the list, the combo box and the form.
    ArmaVentana();
    Carga();
}

// Read from the configuration at each call, not kept, so a path changed there applies to the next
// load or save.
QString frmPersonas::RutaBase() const
{
    return m_estado.cfg.DirQuorvikBD;
}

void frmPersonas::ArmaVentana()
{
    setObjectName(QStringLiteral("frmPersonas"));
    setWindowTitle(QStringLiteral("ABM Personas"));

    auto* marcoLista = new QGroupBox(QStringLiteral("  Personas  "));
    lvPersonas = new QTreeWidget;
    lvPersonas->setObjectName(QStringLiteral("lvPersonas"));
    lvPersonas->setRootIsDecorated(false);
    lvPersonas->setSelectionMode(QAbstractItemView::SingleSelection);
    lvPersonas->header()->setSectionsClickable(true);
    lvPersonas->header()->setSortIndicatorShown(false);
    // Lets the identifier column shrink to one pixel; the style's own minimum would keep it wider.
    lvPersonas->header()->setMinimumSectionSize(1);
    // Lets eventFilter see the keys pressed in the list, which itemClicked does not report.
    lvPersonas->installEventFilter(this);
    auto* disposicionLista = new QVBoxLayout(marcoLista);
    disposicionLista->addWidget(lvPersonas);

    auto* marcoDatos = new QGroupBox(QStringLiteral("  Datos de la persona"));
    auto* formulario = new QFormLayout(marcoDatos);
    txtID = Caja(formulario, QStringLiteral("ID Persona"), QStringLiteral("txtID"));
    // Display only: the identifier and the date of entry are not typed by the user.
    txtID->setEnabled(false);
    txtFecha = Caja(formulario, QStringLiteral("Fecha Alta"), QStringLiteral("txtFecha"));
    txtFecha->setEnabled(false);
    txtNombre = Caja(formulario, QStringLiteral("Nombre"), QStringLiteral("txtNombre"));
    txtApellido = Caja(formulario, QStringLiteral("Apellido"), QStringLiteral("txtApellido"));
    txtNombreCorto = Caja(formulario, QStringLiteral("Nombre Display"), QStringLiteral("txtNombreCorto"));
    txtNumero = Caja(formulario, QStringLiteral("ID Enroll"), QStringLiteral("txtNumero"));
    cbPrivilegio = new QComboBox;
    cbPrivilegio->setObjectName(QStringLiteral("cbPrivilegio"));
    formulario->addRow(QStringLiteral("Privilegio"), cbPrivilegio);
    txtTarjeta = Caja(formulario, QStringLiteral("Tarjeta"), QStringLiteral("txtTarjeta"));

    cmdNuevo = BotonImagen(this, QStringLiteral("cmdNuevo"), style()->standardIcon(QStyle::SP_FileIcon),
                           QStringLiteral("NUEVA PERSONA"));
    cmdGrabar = BotonImagen(this, QStringLiteral("cmdGrabar"), style()->standardIcon(QStyle::SP_DialogSaveButton),
                            QStringLiteral("GRABAR PERSONA"));
    cmdBorrar = BotonImagen(this, QStringLiteral("cmdBorrar"), style()->standardIcon(QStyle::SP_TrashIcon),
                            QStringLiteral("BORRAR PERSONA"));
    cmdEnrolar = BotonImagen(this, QStringLiteral("cmdEnrolar"), style()->standardIcon(QStyle::SP_DriveHDIcon),
                             QStringLiteral("REGISTRAR HUELLAS CON DISPOSITIVO URU"));
    cmdSalir = BotonImagen(this, QStringLiteral("cmdSalir"), style()->standardIcon(QStyle::SP_DialogCloseButton),
                           QStringLiteral("SALIR DE LA PANTALLA"));
    auto* botones = new QHBoxLayout;
    for (QToolButton* b : {cmdNuevo, cmdGrabar, cmdBorrar, cmdEnrolar})
        botones->addWidget(b);
    botones->addStretch();
    botones->addWidget(cmdSalir);

    auto* derecha = new QVBoxLayout;
    derecha->addWidget(marcoDatos);
    derecha->addLayout(botones);
    auto* disposicion = new QHBoxLayout(this);
    disposicion->addWidget(marcoLista, 3);
    disposicion->addLayout(derecha, 2);

    connect(lvPersonas, &QTreeWidget::itemClicked, this, [this] { SeleccionaPersona(); });
    // Sorting moves rows but not table entries, so a row's position says nothing about its index
    // in Personas.
    connect(lvPersonas->header(), &QHeaderView::sectionClicked, this,
            [this](int columna) { lvPersonas->sortItems(columna, Qt::AscendingOrder); });
    connect(cmdNuevo, &QToolButton::clicked, this, &frmPersonas::cmdNuevo_Click);
    connect(cmdGrabar, &QToolButton::clicked, this, &frmPersonas::cmdGrabar_Click);
    connect(cmdBorrar, &QToolButton::clicked, this, &frmPersonas::cmdBorrar_Click);
    connect(cmdEnrolar, &QToolButton::clicked, this, &frmPersonas::cmdEnrolar_Click);
    connect(cmdSalir, &QToolButton::clicked, this, &QDialog::close);
}

void frmPersonas::Carga()
{
    lvPersonas->setHeaderLabels({QStringLiteral("ID"), QStringLiteral("Apellido"), QStringLiteral("Nombre"),
                                 QStringLiteral("Enroll"), QStringLiteral("Nom.Display"), QStringLiteral("Privilegio"),
                                 QStringLiteral("Tarjeta")});
    // In twips: 1000 gives 66 pixels, 600 gives 40, and 1 is raised to a single pixel. That all
    // but hides the identifier, whose text SeleccionaPersona and cmdGrabar_Click still read.
    const int anchos[] = {1, 1000, 1000, 600, 1100, 1000, 700};
    for (int i = 0; i < 7; ++i)
        lvPersonas->setColumnWidth(i, PixelesDeTwips(anchos[i]));
    // Has to follow the widths, since it measures the header as it stands.
    AnchoParaLasColumnas(lvPersonas);
    cbPrivilegio->clear();
    cbPrivilegio->addItems(TextosPrivilegioCaja());
    CargaListaPersonas(lvPersonas, RutaBase(), m_dialogos, m_estado.Personas);
    // Starts from table entry 1, which need not be the top row, as the list is sorted by
    // identifier text. With an empty list only the identifier is changed.
    if (lvPersonas->topLevelItemCount() == 0)
        m_estado.PersonaActual.idPersona = -1;
    else
        m_estado.PersonaActual = m_estado.Personas.value(1);
    MuestraPersona(true);
    m_estado.PersonaNueva = 0;
}

// Writes PersonaActual to the boxes. enCarga marks the first display, which leaves the ID box
// alone when there is no person and shows an enrolment of -1 as a number; later calls blank both.
void frmPersonas::MuestraPersona(bool enCarga)
{
    const DatosPersona& p = m_estado.PersonaActual;
    txtNombre->setText(p.per_nombre);
    txtApellido->setText(p.per_apellido);
    txtNombreCorto->setText(p.per_nombre_corto);
    txtFecha->setText(p.per_fecha_alta);
    if (p.idPersona != -1)
        txtID->setText(QString::number(p.idPersona));
    else if (!enCarga)
        txtID->clear();
    txtNumero->setText(!enCarga && p.per_numero == -1 ? QString() : QString::number(p.per_numero));
    const QString privilegio = TextosPrivilegioCaja().value(p.per_tipo);
    // A privilege outside 0 to 3 leaves the combo box on its previous choice.
    if (p.per_tipo >= 0 && p.per_tipo <= 3)
        cbPrivilegio->setCurrentText(privilegio);
    txtTarjeta->setText(QString::number(p.per_tarjeta));
}

// Makes the selected row the current person and refreshes the form. It also ends any new entry, so
// a later save updates instead of inserting. With rows present but none selected, the current
// person stays and is shown again.
void frmPersonas::SeleccionaPersona()
{
    m_estado.PersonaNueva = 0;
    DatosPersona& actual = m_estado.PersonaActual;
    const int n = lvPersonas->topLevelItemCount();
    if (n == 0) {
        // With no rows left, the person is reset field by field; the two clock fields, claveReloj
        // and habilitadoReloj, keep their values.
        actual.idPersona = -1;
        actual.per_apellido.clear();
        actual.per_nombre.clear();
        actual.per_nombre_corto.clear();
        actual.per_fecha_alta.clear();
        actual.per_numero = -1;
        actual.per_tipo = 0;
        actual.per_tarjeta = 0;
    } else if (const QList<QTreeWidgetItem*> elegidos = lvPersonas->selectedItems(); !elegidos.isEmpty()) {
        // The match goes by identifier, because the sorted row order differs from the table's. If
        // none matches, the current person is left unchanged.
        const qint32 id = elegidos.first()->text(0).toInt();
        for (int i = 1; i <= n && i < m_estado.Personas.size(); ++i) {
            const DatosPersona& p = m_estado.Personas[i];
            if (p.idPersona != id)
                continue;
            // These two fields are carried across the copy, so choosing another person does not
            // replace them with the table's values.
            const QString clave = actual.claveReloj;
            const qint16 habilitado = actual.habilitadoReloj;
            actual = p;
            actual.claveReloj = clave;
            actual.habilitadoReloj = habilitado;
            break;
        }
    }
    MuestraPersona(false);
}

bool frmPersonas::eventFilter(QObject* objeto, QEvent* evento)
{
    // A character key moves through the list first; the person follows it.
    if (objeto == lvPersonas && evento->type() == QEvent::KeyPress &&
        !static_cast<QKeyEvent*>(evento)->text().isEmpty())
        QMetaObject::invokeMethod(this, &frmPersonas::SeleccionaPersona, Qt::QueuedConnection);
    // The key is passed on rather than consumed, so the list still acts on it before the queued
    // selection runs.
    return QDialog::eventFilter(objeto, evento);
}

// Begins a new entry without touching the database. The privilege and card boxes keep what they
// showed, so those values carry over unless changed.
void frmPersonas::cmdNuevo_Click()
{
    m_estado.PersonaNueva = -1;
    // 0 and not -1, which cmdEnrolar_Click takes to mean that no persons exist.
    m_estado.PersonaActual.idPersona = 0;
    txtNombre->clear();
    txtApellido->clear();
    txtNombreCorto->clear();
    txtID->clear();
    txtFecha->setText(m_tiempo.Ahora().date().toString(QStringLiteral("dd/MM/yyyy")));
    txtNombre->setFocus();
    txtNumero->clear();
}

void frmPersonas::cmdGrabar_Click()
{
    DatosPersona& actual = m_estado.PersonaActual;
    const RevisionPersona r =
        RevisaPersona(actual.idPersona, {txtNombre->text(), txtApellido->text(), txtNombreCorto->text(),
                                         txtNumero->text(), txtTarjeta->text()});
    // The names come back as the check returned them and are shown even when the person is
    // refused, so the user corrects the same text that was judged.
    txtNombre->setText(r.cajas.nombre);
    txtApellido->setText(r.cajas.apellido);
    txtNombreCorto->setText(r.cajas.nombreCorto);
    if (!r.aceptada) {
        m_dialogos.Mensaje(r.aviso, r.titulo, Dialogos::Botones::Aceptar,
                           r.advertencia ? Dialogos::Icono::Advertencia : Dialogos::Icono::Ninguno);
        // Indexed by the number of r.foco: 0 moves no focus, 1 to 4 go to first name, surname,
        // enrolment and card. The array must keep the order of that enumeration.
        QLineEdit* foco[] = {nullptr, txtNombre, txtApellido, txtNumero, txtTarjeta};
        if (QLineEdit* caja = foco[int(r.foco)])
            caja->setFocus();
        return;
    }

    // The save works on a copy, so that a refused insert leaves the person being entered.
    DatosPersona persona = actual;
    // Fields without a box here keep the values copied from the current person.
    persona.per_nombre = r.cajas.nombre;
    persona.per_apellido = r.cajas.apellido;
    persona.per_nombre_corto = r.cajas.nombreCorto;
    persona.per_numero = r.numero;
    persona.per_fecha_alta = FechaAltaGuardada(txtFecha->text());
    PrivilegioDeTextoCaja(cbPrivilegio->currentText(), persona.per_tipo);
    persona.per_tarjeta = r.tarjeta;

    // Taken before the save, because PersonaNueva is reset only after a successful insert.
    const bool nueva = m_estado.PersonaNueva != 0;
    const ResultadoGrabacion resultado = GrabaPersona(persona, nueva, RutaBase(), m_dialogos);
    // Copied back whatever the result, so the values entered become the current person and the
    // search below uses its identifier.
    actual = persona;
    // Refused or failed, a new person stays new: the next save inserts again.
    if (resultado == ResultadoGrabacion::Insertada)
        m_estado.PersonaNueva = 0;
    // Only a failed save stops here; every other result reloads the list, a refused one included.
    if (resultado == ResultadoGrabacion::Fallida)
        return;
    CargaListaPersonas(lvPersonas, RutaBase(), m_dialogos, m_estado.Personas);
    lvPersonas->clearSelection();
    // The reload made new items and sorted them, so the person's row is searched for by
    // identifier. Setting the current item is not a click, so SeleccionaPersona does not run and
    // the boxes stay as they are.
    for (int i = 0; i < lvPersonas->topLevelItemCount(); ++i) {
        QTreeWidgetItem* item = lvPersonas->topLevelItem(i);
        if (item->text(0) == QString::number(actual.idPersona)) {
            lvPersonas->scrollToItem(item);
            lvPersonas->setCurrentItem(item);
            break;
        }
    }
    lvPersonas->setFocus();
}

// When BorraPersona gives false, the list and the form stay untouched. Otherwise the list is
// reloaded, and if that leaves it empty SeleccionaPersona resets the current person to -1.
void frmPersonas::cmdBorrar_Click()
{
    if (!BorraPersona(m_estado.PersonaActual.idPersona, RutaBase(), m_dialogos))
        return;
    CargaListaPersonas(lvPersonas, RutaBase(), m_dialogos, m_estado.Personas);
    SeleccionaPersona();
    lvPersonas->setFocus();
}

void frmPersonas::cmdEnrolar_Click()
{
    if (m_estado.PersonaActual.idPersona == -1) {
        m_dialogos.Mensaje(QStringLiteral("No existen personas para enrolar. Primero debe crear y grabar una persona."),
                           QStringLiteral("Error"), Dialogos::Botones::Aceptar, Dialogos::Icono::Advertencia);
        return;
    }
    // Either an empty factory or one that returns null ends the call without opening a window or
    // giving a message.
    const std::unique_ptr<MotorHuellas> motor = m_fabricaMotor ? m_fabricaMotor() : nullptr;
    if (!motor)
        return;
    // The engine is declared before the window, so it is destroyed after it; the window holds a
    // reference to the engine while exec runs.
    frmURU uru(*motor, m_dialogos, m_estado.PersonaActual, RutaBase(), this);
    uru.exec();
}
