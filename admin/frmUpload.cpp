/*
 * Lists the persons of the local database and hands the chosen ones to functions that load them
 * into one clock or delete them from it. Opening the window already reads the persons, through the
 * same routine as the refresh button. Both transfer buttons follow one path: mark the window busy,
 * bundle the clock with a progress callback, turn the controls into plain option and row values,
 * run the transfer and lift the mark. While it is set the window refuses to close, because the
 * running transfer still uses its clock and its status label.
 */
#include "frmUpload.h"

#include "AnchoLista.h"
#include "BotonImagen.h"
#include "EstadoPrograma.h"
#include "Twips.h"
#include "comun/Dialogos.h"
#include "comun/FuenteTiempo.h"
#include "configuracion/ClaveUsuarioReloj.h"
#include "personas/CargaPersonas.h"
#include "personas/SubePersonasRegistrador.h"
#include "personas/TransferenciaRegistrador.h"
#include "reloj/ControlReloj.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QDateEdit>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QRadioButton>
#include <QStyle>
#include <QToolButton>
#include <QTreeWidget>
#include <QVBoxLayout>
#include <algorithm>

// Takes over the clock control, which Carga and both transfers dereference without a test, so it
// must not be null. The state, the dialogs and the time source are only referenced and must
// outlive the window.
frmUpload::frmUpload(EstadoPrograma& estado, const Registrador& registrador, std::unique_ptr<ControlReloj> czkem,
                     Dialogos& dialogos, const FuenteTiempo& tiempo, QWidget* padre)
    : QDialog(padre), m_estado(estado), m_registrador(registrador), CZKEM1(std::move(czkem)), m_dialogos(dialogos),
      m_tiempo(tiempo)
{
    ArmaVentana();
    Carga();
}

// Defined here because ControlReloj is only declared in the header, and unique_ptr needs the
// complete type to delete it.
frmUpload::~frmUpload() = default;

void frmUpload::ArmaVentana()
{
    setObjectName(QStringLiteral("frmUpload"));
    setWindowTitle(QStringLiteral("Subir huellas e informacion de personas al registrador"));

    framePersonas = new QGroupBox(QStringLiteral(" Personas en base de datos "));
    // Created without a parent, like most widgets here; the layouts give it one when they are
    // attached, and that parent later deletes it.
    lvPersonas = new QTreeWidget;
    lvPersonas->setObjectName(QStringLiteral("lvPersonas"));
    lvPersonas->setRootIsDecorated(false);
    // The header emits sectionClicked, which the sorting below relies on, only while its sections
    // are clickable.
    lvPersonas->header()->setSectionsClickable(true);
    cmdBuscar = BotonImagen(this, QStringLiteral("cmdBuscar"), style()->standardIcon(QStyle::SP_BrowserReload),
                            QStringLiteral("Buscar personas en la base de datos"));
    cmdTodos = BotonImagen(this, QStringLiteral("cmdTodos"), style()->standardIcon(QStyle::SP_DialogYesButton),
                           QStringLiteral("Seleccionar todas las personas"));
    cmdNinguno = BotonImagen(this, QStringLiteral("cmdNinguno"), style()->standardIcon(QStyle::SP_DialogNoButton),
                             QStringLiteral("Seleccionar ninguna persona"));
    auto* botonesLista = new QHBoxLayout;
    for (QToolButton* b : {cmdBuscar, cmdTodos, cmdNinguno})
        botonesLista->addWidget(b);
    botonesLista->addStretch();
    auto* disposicionLista = new QVBoxLayout(framePersonas);
    disposicionLista->addWidget(lvPersonas);
    disposicionLista->addLayout(botonesLista);

    frameParametros = new QGroupBox(QStringLiteral("Subir a registrador:"));
    frameParametros->setObjectName(QStringLiteral("frameParametros"));
    optTodas = new QRadioButton(QStringLiteral("Todas las personas"));
    optTodas->setObjectName(QStringLiteral("optTodas"));
    optSeleccion = new QRadioButton(QStringLiteral("Seleccion de personas"));
    optSeleccion->setObjectName(QStringLiteral("optSeleccion"));
    optFecha = new QRadioButton(QStringLiteral("Alta mayor a"));
    optFecha->setObjectName(QStringLiteral("optFecha"));
    dtpFecha = new QDateEdit;
    dtpFecha->setObjectName(QStringLiteral("dtpFecha"));
    dtpFecha->setCalendarPopup(true);
    dtpFecha->setDisplayFormat(QStringLiteral("dd/MM/yyyy"));
    chkInfoUsuario = new QCheckBox(QStringLiteral("Subir informacion de usuario."));
    chkInfoUsuario->setObjectName(QStringLiteral("chkInfoUsuario"));
    chkHuella = new QCheckBox(QStringLiteral("Subir Huella"));
    chkHuella->setObjectName(QStringLiteral("chkHuella"));
    chkForzarHuella = new QCheckBox(QStringLiteral("Reemplazar huellas"));
    chkForzarHuella->setObjectName(QStringLiteral("chkForzarHuella"));
    chkTarjetas = new QCheckBox(QStringLiteral("Subir tarjetas"));
    chkTarjetas->setObjectName(QStringLiteral("chkTarjetas"));
    auto* parametros = new QGridLayout(frameParametros);
    parametros->addWidget(optTodas, 0, 0);
    parametros->addWidget(optSeleccion, 1, 0);
    parametros->addWidget(optFecha, 2, 0);
    parametros->addWidget(dtpFecha, 2, 1);
    parametros->addWidget(chkInfoUsuario, 3, 0, 1, 2);
    parametros->addWidget(chkHuella, 4, 0);
    parametros->addWidget(chkForzarHuella, 4, 1);
    parametros->addWidget(chkTarjetas, 5, 0, 1, 2);

    cmdUpload = BotonImagen(this, QStringLiteral("cmdUpload"), style()->standardIcon(QStyle::SP_ArrowUp),
                            QStringLiteral("SUBIR PERSONAS AL REGISTRADOR"));
    mcdBorrar = BotonImagen(this, QStringLiteral("mcdBorrar"), style()->standardIcon(QStyle::SP_TrashIcon),
                            QStringLiteral("BORRAR PERSONAS DEL REGISTRADOR"));
    cmdSalir = BotonImagen(this, QStringLiteral("cmdSalir"), style()->standardIcon(QStyle::SP_DialogCloseButton),
                           QStringLiteral("SALIR DE LA PANTALLA"));
    auto* botones = new QHBoxLayout;
    botones->addWidget(cmdUpload);
    botones->addWidget(mcdBorrar);
    botones->addStretch();
    botones->addWidget(cmdSalir);

    lblinfo = new QLabel;
    lblinfo->setObjectName(QStringLiteral("lblinfo"));

    auto* derecha = new QVBoxLayout;
    derecha->addWidget(frameParametros);
    derecha->addStretch();
    derecha->addLayout(botones);
    auto* arriba = new QHBoxLayout;
    arriba->addWidget(framePersonas, 3);
    arriba->addLayout(derecha, 2);
    auto* disposicion = new QVBoxLayout(this);
    disposicion->addLayout(arriba);
    disposicion->addWidget(lblinfo);

    connect(cmdBuscar, &QToolButton::clicked, this, &frmUpload::BuscaPersonasEnBase);
    connect(cmdTodos, &QToolButton::clicked, this, [this] { MarcaTodas(true); });
    connect(cmdNinguno, &QToolButton::clicked, this, [this] { MarcaTodas(false); });
    // Cards travel inside the user record.
    connect(chkTarjetas, &QCheckBox::clicked, chkInfoUsuario, [this] { chkInfoUsuario->setChecked(true); });
    // Each click sorts ascending, a second one on the same header included. The sort column chosen
    // here is what BuscaPersonasEnBase reuses after a refresh.
    connect(lvPersonas->header(), &QHeaderView::sectionClicked, this,
            [this](int columna) { lvPersonas->sortItems(columna, Qt::AscendingOrder); });
    connect(cmdUpload, &QToolButton::clicked, this, &frmUpload::cmdUpload_Click);
    connect(mcdBorrar, &QToolButton::clicked, this, &frmUpload::mcdBorrar_Click);
    // Goes through close() so that closeEvent can still refuse while a transfer runs.
    connect(cmdSalir, &QToolButton::clicked, this, &QDialog::close);
}

// Sets the starting state. The header labels must come before the widths because they create the
// five columns, and the list is filled last, when the columns are ready.
void frmUpload::Carga()
{
    CZKEM1->FijaIndicadorTransferencia(false);
    frameParametros->setTitle(QStringLiteral(" Subir a: ") + m_registrador.rel_descripcion);
    lvPersonas->setHeaderLabels({QStringLiteral("ID"), QStringLiteral("ID Enroll"), QStringLiteral("Nombre Display"),
                                 QStringLiteral("Apellido"), QStringLiteral("Nombre")});
    // Widths in twips, 1440 to the inch: at 96 dots per inch 600 twips are 40 pixels. The array,
    // the loop limit and the header labels must keep the same length.
    const int anchos[] = {600, 800, 1200, 1200, 1200};
    for (int i = 0; i < 5; ++i)
        lvPersonas->setColumnWidth(i, PixelesDeTwips(anchos[i]));
    AnchoParaLasColumnas(lvPersonas);
    optSeleccion->setChecked(true);
    chkInfoUsuario->setChecked(true);
    chkHuella->setChecked(true);
    // The clock is read once, so that date and time belong to the same moment even when the window
    // opens around midnight.
    const QDateTime ahora = m_tiempo.Ahora();
    dtpFecha->setDate(ahora.date());
    m_horaCarga = ahora.time();
    BuscaPersonasEnBase();
}

// Reloads the persons into the shared program state and rebuilds the rows from it. Every row comes
// back unchecked, so a refresh drops the operator's selection.
void frmUpload::BuscaPersonasEnBase()
{
    const qint32 n = CargaPersonas(m_estado.cfg.DirQuorvikBD, m_dialogos, m_estado.Personas);
    lvPersonas->clear();
    // Entry 0 of the list is not a person. Three persons occupy entries 1 to 3 and need a size of
    // 4; the second limit keeps the loop inside the list if the count is larger than that. A count
    // of zero or less leaves the table empty.
    for (qint32 i = 1; i <= n && i < m_estado.Personas.size(); ++i) {
        const DatosPersona& p = m_estado.Personas[i];
        auto* item = new QTreeWidgetItem(lvPersonas, {QString::number(p.idPersona), QString::number(p.per_numero),
                                                      p.per_nombre_corto, p.per_apellido, p.per_nombre});
        item->setCheckState(0, Qt::Unchecked);
    }
    // The first column at load; a header click has since made its own the key.
    lvPersonas->sortItems(std::max(lvPersonas->sortColumn(), 0), Qt::AscendingOrder);
}

void frmUpload::MarcaTodas(bool marcadas)
{
    for (int i = 0; i < lvPersonas->topLevelItemCount(); ++i)
        lvPersonas->topLevelItem(i)->setCheckState(0, marcadas ? Qt::Checked : Qt::Unchecked);
}

// Turns the controls into values at the moment of the click. All fields are filled whichever
// selection is active, the date included when it is not the criterion.
OpcionesSubida frmUpload::Opciones() const
{
    OpcionesSubida o;
    // The radio buttons are tested in turn and the marked rows are the fallback, so the choice
    // stays defined even if none were checked.
    o.seleccion = optTodas->isChecked()   ? SeleccionSubida::Todas
                  : optFecha->isChecked() ? SeleccionSubida::Fecha
                                          : SeleccionSubida::Seleccion;
    // The limit is the chosen day at the time the window was opened: opened at 14:30 with 01/03
    // picked, it is 01/03 at 14:30 and not midnight.
    o.desde = QDateTime(dtpFecha->date(), m_horaCarga);
    o.infoUsuario = chkInfoUsuario->isChecked();
    o.huella = chkHuella->isChecked();
    o.forzarHuella = chkForzarHuella->isChecked();
    o.tarjetas = chkTarjetas->isChecked();
    return o;
}

namespace {

// Takes a snapshot of all rows, unchecked ones included, in the order shown. It holds texts and
// flags instead of item pointers, so a refresh during the transfer, whose button stays enabled,
// cannot pull the items away from it.
QList<FilaMarcada> Marcas(const QTreeWidget* lista)
{
    QList<FilaMarcada> filas;
    for (int i = 0; i < lista->topLevelItemCount(); ++i) {
        const QTreeWidgetItem* item = lista->topLevelItem(i);
        filas.append({item->text(0), item->checkState(0) == Qt::Checked});
    }
    return filas;
}

} // namespace

// The transfer runs in the window's own thread. repaint() draws the text at once, where setText
// alone would wait for the next round of events.
void frmUpload::Informa(const QString& texto)
{
    lblinfo->setText(texto);
    lblinfo->repaint();
}

// The transfers pump events once per row: a second press must find nothing to press.
void frmUpload::Ocupa(bool ocupado)
{
    // The flag guards what the buttons do not cover: the close box, the Escape key and the start
    // of both click handlers.
    m_ocupado = ocupado;
    for (QToolButton* b : {cmdUpload, mcdBorrar, cmdSalir})
        b->setEnabled(!ocupado);
}

void frmUpload::cmdUpload_Click()
{
    if (m_ocupado)
        return;
    Ocupa(true);
    // The callback captures this, so the window has to stay alive until the transfer returns;
    // closeEvent and reject see to that through the busy flag.
    const TransferenciaRegistrador t{*CZKEM1, m_registrador, m_dialogos, m_estado.cfg.DirQuorvikBD,
                                     [this](const QString& texto) { Informa(texto); }};
    SubePersonasRegistrador(t, Opciones(), Marcas(lvPersonas), LeeClaveUsuarioReloj(m_estado.carpetaPrograma));
    // Has to be reached on every path after Ocupa(true). A return added in between would leave a
    // window with dead buttons that also refuses to close.
    Ocupa(false);
}

// Same frame as the upload, and the same options and marks choose the persons, but no clock user
// key is read for a deletion.
void frmUpload::mcdBorrar_Click()
{
    if (m_ocupado)
        return;
    Ocupa(true);
    const TransferenciaRegistrador t{*CZKEM1, m_registrador, m_dialogos, m_estado.cfg.DirQuorvikBD,
                                     [this](const QString& texto) { Informa(texto); }};
    BorraPersonasRegistrador(t, Opciones(), Marcas(lvPersonas));
    Ocupa(false);
}

// The Escape key arrives here directly and not as a close event, so the busy test is needed in
// both places.
void frmUpload::reject()
{
    if (!m_ocupado)
        QDialog::reject();
}

void frmUpload::closeEvent(QCloseEvent* e)
{
    if (m_ocupado) {
        // An ignored close event leaves the window open; the operator can close it once the
        // transfer has ended.
        e->ignore();
        return;
    }
    QDialog::closeEvent(e);
}
