#include "frmPrincipal.h"

#include "BotonImagen.h"
#include "CicloTimer.h"
#include "EstadoPrograma.h"
#include "FormTest.h"
#include "IconoPrograma.h"
#include "PanelesConfiguracion.h"
#include "configuracion/Configuracion.h"
#include "formPEN.h"
#include "reloj/ControlReloj.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QCursor>
#include <QEventLoop>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QScreen>
#include <QStyle>
#include <QSystemTrayIcon>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

const QString Titulo = QStringLiteral("Interfaz VELTRA - ZK.");

// The tool row's buttons, laid out later.
QToolButton* Boton(QStyle::StandardPixmap imagen, const QString& nombre, const QString& ayuda)
{
    return BotonImagen(nullptr, nombre, IconoEstandar(imagen), ayuda,
                       {.lado = 32, .plano = true, .leyenda = QString()});
}

QLabel* Estado(const QString& nombre)
{
    auto* l = new QLabel;
    l->setObjectName(nombre);
    l->setAlignment(Qt::AlignCenter);
    l->setWordWrap(true);
    return l;
}

// The size the window opens at: its own, unless its screen has less room. At
// 150 % a 1280 x 800 screen has 853 x 533 to offer, and the window manager's
// title bar and borders take part of that. Never below what the layout needs.
QSize TamanoInicial(const QWidget& ventana)
{
    const QSize propio(880, 500);
    const QSize marcoGestor(16, 48);
    const QScreen* pantalla = ventana.screen();
    if (pantalla == nullptr)
        return propio;
    return propio.boundedTo(pantalla->availableGeometry().size() - marcoGestor).expandedTo(ventana.minimumSizeHint());
}

} // namespace

frmPrincipal::frmPrincipal(EstadoPrograma& estado, ServiciosVentana servicios, QWidget* padre)
    : QMainWindow(padre), m_estado(estado), m_servicios(servicios),
      m_paneles(new PanelesConfiguracion(estado, servicios.dialogos, servicios.tiempo, servicios.elector,
                                         servicios.administracion, this)),
      m_timer1(new QTimer(this)), m_systemTray1(new QSystemTrayIcon(this)), m_mnuOpciones(new QMenu(this)),
      m_lblinfo(Estado(QStringLiteral("lblinfo"))), m_lblLastDate(Estado(QStringLiteral("lblLastDate"))),
      m_lblProximoProceso(Estado(QStringLiteral("lblProximoProceso"))),
      m_cmdStart(Boton(QStyle::SP_MediaPlay, QStringLiteral("cmdStart"), QStringLiteral("INICIAR COMUNICACION"))),
      m_cmdDetener(Boton(QStyle::SP_MediaStop, QStringLiteral("cmdDetener"), QStringLiteral("DETENER COMUNICACION"))),
      m_cmdGrabar(
          Boton(QStyle::SP_DialogSaveButton, QStringLiteral("cmdGrabar"), QStringLiteral("GRABAR CONFIGURACION"))),
      m_cmdHelp(Boton(QStyle::SP_DialogHelpButton, QStringLiteral("cmdHelp"), QStringLiteral("AYUDA"))),
      m_cmdSysTray(Boton(QStyle::SP_ArrowDown, QStringLiteral("cmdSysTray"), QStringLiteral("OCULTAR APLICACION"))),
      m_cmdSalir(Boton(QStyle::SP_DialogCloseButton, QStringLiteral("cmdSalir"), QStringLiteral("SALIR")))
{
    setObjectName(QStringLiteral("frmPrincipal"));
    setWindowTitle(Titulo);
    setWindowIcon(IconoPrograma());

    m_timer1->setObjectName(QStringLiteral("Timer1"));
    m_timer1->setInterval(1000);
    connect(m_timer1, &QTimer::timeout, this, &frmPrincipal::Timer1_Timer);

    m_systemTray1->setObjectName(QStringLiteral("SystemTray1"));
    m_systemTray1->setToolTip(QStringLiteral("Interfaz VELTRA - ZK"));
    m_mnuOpciones->setObjectName(QStringLiteral("mnuOpciones"));
    m_mnuOpciones->setTitle(QStringLiteral("Opciones"));
    QAction* configurar = m_mnuOpciones->addAction(QStringLiteral("Configurar"));
    configurar->setObjectName(QStringLiteral("mnuConfigurar"));
    QAction* detener = m_mnuOpciones->addAction(QStringLiteral("Detener"));
    detener->setObjectName(QStringLiteral("mnuDetener"));
    QAction* iniciar = m_mnuOpciones->addAction(QStringLiteral("Iniciar"));
    iniciar->setObjectName(QStringLiteral("mnuIniciar"));
    QAction* salir = m_mnuOpciones->addAction(QStringLiteral("Salir"));
    salir->setObjectName(QStringLiteral("mnuSalir"));
    connect(configurar, &QAction::triggered, this, &frmPrincipal::MostrarDesdeBandeja);
    connect(detener, &QAction::triggered, this, &frmPrincipal::DetenerComunicacion);
    connect(iniciar, &QAction::triggered, this, &frmPrincipal::IniciarComunicacion);
    connect(salir, &QAction::triggered, this, [this] {
        m_systemTray1->hide();
        SalirDelPrograma();
    });
    connect(m_systemTray1, &QSystemTrayIcon::activated, this, [this](QSystemTrayIcon::ActivationReason r) {
        switch (r) {
        case QSystemTrayIcon::Context:
            AlPulsarIcono(2);
            break;
        case QSystemTrayIcon::Trigger:
        case QSystemTrayIcon::DoubleClick:
            AlActivarIcono();
            break;
        default:
            AlPulsarIcono(3);
            break;
        }
    });

    // Left: the picture column. Right: panels, schedule and state, buttons.
    auto* frameImagen = new QLabel;
    frameImagen->setObjectName(QStringLiteral("frameImagen"));
    frameImagen->setPixmap(IconoPrograma().pixmap(64, 64));
    frameImagen->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    frameImagen->setStyleSheet(QStringLiteral("QLabel#frameImagen { background: #1f5f9f; padding: 12px; }"));

    auto* estadoCaja = new QWidget;
    auto* columnaEstado = new QVBoxLayout(estadoCaja);
    auto* label1 = new QLabel(QStringLiteral("Estado"));
    label1->setObjectName(QStringLiteral("Label1"));
    label1->setAlignment(Qt::AlignCenter);
    QFont negrita = label1->font();
    negrita.setBold(true);
    label1->setFont(negrita);
    columnaEstado->addWidget(label1);
    columnaEstado->addWidget(m_lblinfo);
    columnaEstado->addWidget(m_lblLastDate);
    columnaEstado->addWidget(m_lblProximoProceso);
    columnaEstado->addStretch();

    auto* frameCFG = new QWidget;
    frameCFG->setObjectName(QStringLiteral("frameCFG"));
    auto* filaCFG = new QHBoxLayout(frameCFG);
    filaCFG->setContentsMargins(0, 0, 0, 0);
    filaCFG->addWidget(m_paneles->FrameProgramacion());
    filaCFG->addWidget(estadoCaja, 1);

    auto* frameBotones = new QWidget;
    frameBotones->setObjectName(QStringLiteral("frameBotones"));
    auto* filaBotones = new QHBoxLayout(frameBotones);
    filaBotones->setContentsMargins(0, 0, 0, 0);
    for (QToolButton* b : {m_cmdStart, m_cmdDetener, m_cmdGrabar, m_cmdHelp, m_cmdSysTray, m_cmdSalir})
        filaBotones->addWidget(b);
    filaBotones->addStretch();

    auto* derecha = new QVBoxLayout;
    derecha->addWidget(m_paneles->FrameDestino(), 1);
    derecha->addWidget(frameCFG);
    derecha->addWidget(frameBotones);

    auto* centro = new QWidget(this);
    auto* fila = new QHBoxLayout(centro);
    fila->setContentsMargins(0, 0, 0, 0);
    fila->addWidget(frameImagen);
    fila->addLayout(derecha, 1);
    setCentralWidget(centro);

    resize(TamanoInicial(*this));

    connect(m_cmdStart, &QToolButton::clicked, this, &frmPrincipal::IniciarComunicacion);
    connect(m_cmdDetener, &QToolButton::clicked, this, &frmPrincipal::DetenerComunicacion);
    connect(m_cmdGrabar, &QToolButton::clicked, m_paneles, &PanelesConfiguracion::cmdGrabar_Click);
    connect(m_cmdSysTray, &QToolButton::clicked, this, &frmPrincipal::OcultarEnBandeja);
    connect(m_cmdSalir, &QToolButton::clicked, this, &frmPrincipal::SalirDelPrograma);
    connect(m_cmdHelp, &QToolButton::clicked, this, &frmPrincipal::cmdHelp_Click);
    connect(m_paneles->CmdPEN(), &QToolButton::clicked, this, &frmPrincipal::cmdPEN_Click);
}

void frmPrincipal::Carga()
{
    if (m_cargada)
        return;
    m_cargada = true;
    m_systemTray1->setIcon(windowIcon());
    const qint16 formatoFecha = m_estado.cfg.FormatoFecha;
    m_servicios.czkem.FijaIndicadorTransferencia(false);
    if (m_estado.cfg.Automatico == 1) {
        m_paneles->MarcaModoAutomatico();
        m_timer1->start();
    }
    m_paneles->LlenaPrimeraParte();
    // The flavour's handler rewrote it; the stored order is what the run uses.
    m_estado.cfg.FormatoFecha = formatoFecha;
    m_paneles->LlenaSegundaParte();
    // Told here, not in a box: an unattended start must not wait for an answer.
    if (ClaveVeltraIlegible(m_estado.cfg, m_paneles->TxtODBC()))
        m_lblinfo->setText(AvisoClaveIlegible());
}

void frmPrincipal::EscribeDirQuorvik(const QString& ruta)
{
    // Loading comes first on purpose: if it came later, the filling would replace the path just
    // written. After the first call this costs only a flag test.
    Carga();
    m_paneles->EscribeDirQuorvik(ruta);
}

void frmPrincipal::EscribeProximoProceso(const QString& texto)
{
    Carga();
    m_lblProximoProceso->setText(texto);
}

void frmPrincipal::MuestraModal()
{
    Carga();
    // An unload that has already happened sent its signal before anything was connected here.
    // Entering the loop would then wait for a signal that never comes again, as Descarga runs only
    // once.
    if (m_descargada)
        return;
    // Hiding the window (into the tray) does not end this; unloading does.
    QEventLoop bucle;
    // Connected before the window is shown, so an early close is not missed. The connection ends
    // with bucle when the method returns.
    connect(this, &frmPrincipal::Descargada, &bucle, &QEventLoop::quit);
    show();
    bucle.exec();
}

void frmPrincipal::FijaLblInfo(const QString& texto)
{
    m_lblinfo->setText(texto);
}

QString frmPrincipal::LblInfo() const
{
    return m_lblinfo->text();
}

void frmPrincipal::FijaLblLastDate(const QString& texto)
{
    m_lblLastDate->setText(texto);
}

QString frmPrincipal::LblLastDate() const
{
    return m_lblLastDate->text();
}

void frmPrincipal::FijaTextoIcono(const QString& texto)
{
    m_systemTray1->setToolTip(texto);
}

QString frmPrincipal::TxtODBC() const
{
    return m_paneles->TxtODBC();
}

ControlReloj& frmPrincipal::CZKEM1()
{
    return m_servicios.czkem;
}

void frmPrincipal::Repinta()
{
    // repaint draws immediately, whereas update would wait for the event loop, which a run holding
    // this thread does not reach.
    m_lblinfo->repaint();
    m_lblLastDate->repaint();
    m_lblProximoProceso->repaint();
}

void frmPrincipal::IniciarComunicacion()
{
    // Restarted, so the next tick comes one full second from now.
    m_timer1->stop();
    m_timer1->start();
}

void frmPrincipal::DetenerComunicacion()
{
    m_lblinfo->setText(QStringLiteral("DETENIDO"));
    // Stops further ticks only; a tick already being served carries on to its end.
    m_timer1->stop();
}

void frmPrincipal::SalirDelPrograma()
{
    // A run may have cleared a clock while its punches are still being written:
    // it ends first, then the program.
    if (m_ejecucionEnCurso) {
        // Timer1_Timer looks at this flag when the run returns and unloads then.
        m_salirPendiente = true;
        return;
    }
    Descarga();
}

void frmPrincipal::Descarga()
{
    if (m_descargada)
        return;
    // Raised before the rest, so a second exit finds it set and leaves, and event() no longer
    // answers activations that could start the timer again. Descargada goes out last, when timer,
    // icon and window are already down.
    m_descargada = true;
    m_timer1->stop();
    m_systemTray1->hide();
    hide();
    emit Descargada();
}

void frmPrincipal::OcultarEnBandeja()
{
    // Set in both branches, so it is also true when the window is merely minimized for lack of a
    // tray.
    m_enBandeja = true;
    if (QSystemTrayIcon::isSystemTrayAvailable()) {
        hide();
        m_systemTray1->show();
    } else {
        // Without a tray a hidden window could never be reached again.
        showMinimized();
    }
}

void frmPrincipal::MostrarDesdeBandeja()
{
    m_enBandeja = false;
    showNormal();
    raise();
    activateWindow();
    // The icon goes only after the window is back, so the operator has a way in at each moment.
    m_systemTray1->hide();
}

void frmPrincipal::cmdPEN_Click()
{
    // The window is passed twice: as the frmPrincipal whose label and timer the dialog uses on
    // accepting, and as its Qt parent.
    formPEN dialogo(m_estado.cfg, m_servicios.dialogos, m_servicios.elector, *this, this);
    dialogo.exec();
}

void frmPrincipal::cmdHelp_Click()
{
    FormTest ventana(m_estado.cfg, m_servicios.dialogos, *this, this);
    ventana.exec();
}

void frmPrincipal::Timer1_Timer()
{
    // Qt does not support exceptions leaving a slot, so they all end here. The flag is cleared
    // because one left set by an interrupted run would hold back every later exit.
    try {
        m_servicios.ciclo.Ejecuta(*this);
    } catch (...) {
        m_ejecucionEnCurso = false;
    }
    // Completes an exit asked for during the run. The second test matters when a tick arrives
    // inside a run that is still processing events: the unload then waits for the outer one.
    if (m_salirPendiente && !m_ejecucionEnCurso)
        Descarga();
}

void frmPrincipal::HabilitaSalir(bool habilitado)
{
    m_cmdSalir->setEnabled(habilitado);
}

void frmPrincipal::AlPulsarIcono(int boton)
{
    if (boton == 2)
        m_mnuOpciones->popup(QCursor::pos());
}

void frmPrincipal::AlActivarIcono()
{
    MostrarDesdeBandeja();
}

void frmPrincipal::AlActivarse()
{
    setWindowTitle(Titulo + QStringLiteral(" Version ") + QStringLiteral(QUORVIK_VERSION));
    // This happens on each activation, also when a modal dialog closes and focus returns, so each
    // one puts the next tick back to a full second.
    if (m_estado.cfg.Automatico != 0)
        IniciarComunicacion();
    if (m_estado.OcultarAlActivar) {
        OcultarEnBandeja();
        // Used once: without the reset, bringing the window back from the tray would activate it
        // and hide it again straight away.
        m_estado.OcultarAlActivar = 0;
    }
}

bool frmPrincipal::event(QEvent* e)
{
    // The base class handles the event first; the program's reaction comes after, and its result
    // is returned unchanged.
    const bool r = QMainWindow::event(e);
    if (e->type() == QEvent::WindowActivate && !m_descargada)
        AlActivarse();
    return r;
}

void frmPrincipal::closeEvent(QCloseEvent* e)
{
    if (m_ejecucionEnCurso) {
        m_salirPendiente = true;
        // Refusing the event keeps the window open while the run ends; Qt would otherwise hide it
        // at once. The pending flag makes the tick close it later, so the operator need not ask
        // again.
        e->ignore();
        return;
    }
    e->accept();
    Descarga();
}
