#include "frmDownload.h"

#include "BotonImagen.h"
#include "EstadoPrograma.h"
#include "Twips.h"
#include "comun/Dialogos.h"
#include "comun/FuenteTiempo.h"
#include "personas/DescargaPersonas.h"
#include "personas/TransferenciaRegistrador.h"
#include "reloj/ControlReloj.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QCloseEvent>
#include <QFrame>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QRadioButton>
#include <QStyle>
#include <QToolButton>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace {

// The button is made without a parent; adding it to a layout already set on a group box gives it
// one. The button group makes the choice exclusive within that group only.
QRadioButton* Opcion(const QString& texto, const QString& nombre, QButtonGroup* grupo, QVBoxLayout* disposicion)
{
    auto* o = new QRadioButton(texto);
    o->setObjectName(nombre);
    grupo->addButton(o);
    disposicion->addWidget(o);
    return o;
}

} // namespace

// The clock data is copied and the clock control is owned, while the state, the dialogs and the
// time source are held by reference and must outlive the window.
frmDownload::frmDownload(EstadoPrograma& estado, const Registrador& registrador, std::unique_ptr<ControlReloj> czkem,
                         Dialogos& dialogos, const FuenteTiempo& tiempo, QWidget* padre)
    : QDialog(padre), m_estado(estado), m_registrador(registrador), CZKEM1(std::move(czkem)), m_dialogos(dialogos),
      m_tiempo(tiempo)
{
    ArmaVentana();
    Carga();
}

// Defined here, where ControlReloj is a complete type, because the unique_ptr has to delete it;
// the header only declares that class.
frmDownload::~frmDownload() = default;

void frmDownload::ArmaVentana()
{
    setObjectName(QStringLiteral("frmDownload"));
    setWindowTitle(QStringLiteral("Descargar huellas e informacion de personas desde el registrador"));

    framePersonasREG = new QGroupBox(QStringLiteral("Personas en el  Registrador"));
    framePersonasREG->setObjectName(QStringLiteral("framePersonasREG"));
    lvPersonasREG = new QTreeWidget;
    lvPersonasREG->setObjectName(QStringLiteral("lvPersonasREG"));
    lvPersonasREG->setRootIsDecorated(false);
    lvPersonasREG->header()->setSectionsClickable(true);
    cmdNavegarReg = BotonImagen(this, QStringLiteral("cmdNavegarReg"), style()->standardIcon(QStyle::SP_BrowserReload),
                                QStringLiteral("Buscar personas en el registrador"));
    cmdTodos = BotonImagen(this, QStringLiteral("cmdTodos"), style()->standardIcon(QStyle::SP_DialogYesButton),
                           QStringLiteral("Seleccionar todas las personas"));
    cmdNinguno = BotonImagen(this, QStringLiteral("cmdNinguno"), style()->standardIcon(QStyle::SP_DialogNoButton),
                             QStringLiteral("Seleccionar a ninguna persona"));
    auto* botonesLista = new QHBoxLayout;
    for (QToolButton* b : {cmdNavegarReg, cmdTodos, cmdNinguno})
        botonesLista->addWidget(b);
    botonesLista->addStretch();
    auto* disposicionLista = new QVBoxLayout(framePersonasREG);
    disposicionLista->addWidget(lvPersonasREG);
    disposicionLista->addLayout(botonesLista);

    auto* Frame1 = new QGroupBox(QStringLiteral("Parametros"));
    auto* parametros = new QVBoxLayout(Frame1);
    auto* personas = new QButtonGroup(this);
    optTodas = Opcion(QStringLiteral("Todas las personas"), QStringLiteral("optTodas"), personas, parametros);
    optSeleccion =
        Opcion(QStringLiteral("Solo personas seleccionadas"), QStringLiteral("optSeleccion"), personas, parametros);
    optNuevas = Opcion(QStringLiteral("Solo personas nuevas (estan en registrador y no en BD)"),
                       QStringLiteral("optNuevas"), personas, parametros);
    // A line keeps the two groups apart: each has its own choice.
    auto* separador = new QFrame;
    separador->setFrameShape(QFrame::HLine);
    separador->setFrameShadow(QFrame::Sunken);
    parametros->addWidget(separador);
    auto* datos = new QButtonGroup(this);
    optHuella = Opcion(QStringLiteral("Descargar solo huella"), QStringLiteral("optHuella"), datos, parametros);
    optHuellaInfo =
        Opcion(QStringLiteral("Descargar huella e informacion"), QStringLiteral("optHuellaInfo"), datos, parametros);
    chkSobrescribir = new QCheckBox(QStringLiteral("Sobrescribir huellas existentes"));
    chkSobrescribir->setObjectName(QStringLiteral("chkSobrescribir"));
    parametros->addWidget(chkSobrescribir);

    lblEstado = new QLabel;
    lblEstado->setObjectName(QStringLiteral("lblEstado"));
    cmdDescargar = BotonImagen(this, QStringLiteral("cmdDescargar"), style()->standardIcon(QStyle::SP_ArrowDown),
                               QStringLiteral("DESCARGAR DATOS DEL REGISTRADOR"));
    cmdSalir = BotonImagen(this, QStringLiteral("cmdSalir"), style()->standardIcon(QStyle::SP_DialogCloseButton),
                           QStringLiteral("SALIR DE LA PANTALLA"));
    auto* botones = new QHBoxLayout;
    botones->addWidget(cmdDescargar);
    botones->addStretch();
    botones->addWidget(cmdSalir);

    auto* derecha = new QVBoxLayout;
    derecha->addWidget(Frame1);
    derecha->addStretch();
    derecha->addLayout(botones);
    auto* arriba = new QHBoxLayout;
    arriba->addWidget(framePersonasREG, 3);
    arriba->addLayout(derecha, 2);
    auto* disposicion = new QVBoxLayout(this);
    disposicion->addLayout(arriba);
    disposicion->addWidget(lblEstado);

    // Together with optHuella, checked in Carga, this gives each group a choice from the start.
    optNuevas->setChecked(true);
    chkSobrescribir->setChecked(true);

    connect(cmdNavegarReg, &QToolButton::clicked, this, &frmDownload::BuscaPersonasEnRegistrador);
    connect(cmdTodos, &QToolButton::clicked, this, [this] { MarcaTodas(true); });
    connect(cmdNinguno, &QToolButton::clicked, this, [this] { MarcaTodas(false); });
    // The column is remembered as well as sorted, so that a later browse can put its new rows in
    // the same order.
    connect(lvPersonasREG->header(), &QHeaderView::sectionClicked, this, [this](int columna) {
        m_columnaOrden = columna;
        lvPersonasREG->sortItems(columna, Qt::AscendingOrder);
    });
    connect(cmdDescargar, &QToolButton::clicked, this, &frmDownload::DescargaPersonas);
    // Closing goes through closeEvent, so the busy check applies to this button too.
    connect(cmdSalir, &QToolButton::clicked, this, &QDialog::close);
}

void frmDownload::Carga()
{
    framePersonasREG->setTitle(QStringLiteral(" Personas en registrador: ") + m_registrador.rel_descripcion);
    optHuella->setChecked(true);
}

void frmDownload::showEvent(QShowEvent* e)
{
    QDialog::showEvent(e);
    // The clock is browsed once the window is up, so its boxes have a parent to sit on.
    if (!m_abierta) {
        // Set before queuing, so hiding and showing the window again does not start another
        // browse.
        m_abierta = true;
        QMetaObject::invokeMethod(this, &frmDownload::BuscaPersonasEnRegistrador, Qt::QueuedConnection);
    }
}

void frmDownload::BuscaPersonasEnRegistrador()
{
    if (m_ocupado)
        return;
    Ocupa(true);
    const TransferenciaRegistrador t{*CZKEM1, m_registrador, m_dialogos, m_estado.cfg.DirQuorvikBD,
                                     [this](const QString& texto) { Informa(texto); }};
    QList<FilaReloj> usuarios;
    if (::BuscaPersonasEnRegistrador(t, usuarios)) {
        if (lvPersonasREG->headerItem()->text(0) != QStringLiteral("ID Enroll")) {
            lvPersonasREG->setHeaderLabels(
                {QStringLiteral("ID Enroll"), QStringLiteral("Nombre Display"), QStringLiteral("Privilegio")});
            const int anchos[] = {1200, 1500, 1000};
            for (int i = 0; i < 3; ++i)
                lvPersonasREG->setColumnWidth(i, PixelesDeTwips(anchos[i]));
        }
        lvPersonasREG->clear();
        // Each user read goes in as the new first row.
        for (const FilaReloj& u : usuarios) {
            auto* item = new QTreeWidgetItem({u.enrolamiento, u.nombre, u.privilegio});
            item->setCheckState(0, Qt::Unchecked);
            lvPersonasREG->insertTopLevelItem(0, item);
        }
        if (m_columnaOrden >= 0)
            lvPersonasREG->sortItems(m_columnaOrden, Qt::AscendingOrder);
    }
    Ocupa(false);
}

// Changes the ticks only. The choice among all, selected and new persons stays with the radio
// buttons.
void frmDownload::MarcaTodas(bool marcadas)
{
    for (int i = 0; i < lvPersonasREG->topLevelItemCount(); ++i)
        lvPersonasREG->topLevelItem(i)->setCheckState(0, marcadas ? Qt::Checked : Qt::Unchecked);
}

void frmDownload::Informa(const QString& texto)
{
    lblEstado->setText(texto);
    // Painted at once, because a transfer keeps this thread busy and an ordinary update would wait
    // for the event loop.
    lblEstado->repaint();
}

// The download pumps events once per finger: a second press must find nothing to press.
void frmDownload::Ocupa(bool ocupado)
{
    // The flag backs up the disabled buttons: the Esc key and the title bar's close button do not
    // pass through them, so reject and closeEvent test it.
    m_ocupado = ocupado;
    for (QToolButton* b : {cmdDescargar, cmdNavegarReg, cmdSalir})
        b->setEnabled(!ocupado);
}

void frmDownload::DescargaPersonas()
{
    if (m_ocupado)
        return;
    Ocupa(true);
    OpcionesDescarga o;
    o.seleccion = optTodas->isChecked()       ? SeleccionDescarga::Todas
                  : optSeleccion->isChecked() ? SeleccionDescarga::Seleccion
                                              : SeleccionDescarga::Nuevas;
    o.huellaEInformacion = optHuellaInfo->isChecked();
    o.sobrescribir = chkSobrescribir->isChecked();
    QList<FilaReloj> filas;
    for (int i = 0; i < lvPersonasREG->topLevelItemCount(); ++i) {
        const QTreeWidgetItem* item = lvPersonasREG->topLevelItem(i);
        filas.append({item->text(0), item->text(1), item->text(2), item->checkState(0) == Qt::Checked});
    }
    const TransferenciaRegistrador t{*CZKEM1, m_registrador, m_dialogos, m_estado.cfg.DirQuorvikBD,
                                     [this](const QString& texto) { Informa(texto); }};
    ::DescargaPersonas(t, o, filas, m_tiempo.Ahora().date());
    Ocupa(false);
}

// Esc arrives here without a close event, so it needs its own check. Leaving during a transfer
// would take away the window whose label and clock control it is using.
void frmDownload::reject()
{
    if (!m_ocupado)
        QDialog::reject();
}

void frmDownload::closeEvent(QCloseEvent* e)
{
    // Ignoring the event keeps the window open; otherwise QDialog's handler would go on to reject.
    if (m_ocupado) {
        e->ignore();
        return;
    }
    QDialog::closeEvent(e);
}
