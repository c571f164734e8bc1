/*
 * Drives the main window through its public methods and its named child controls, and checks what
 * it shows, when its timer runs and what reaches the settings. Tests build their own BancoVentana,
 * which holds the program state, the scripted dialogs and a temporary folder: Crea() gives the
 * window as built, Carga() the window after its load. The state in b.estado is shared with the
 * window, so a test sets it before the load and reads it back after driving the controls.
 * XDG_CONFIG_HOME is shared by the whole process, so a test that changes it has to put it back.
 */
#include "BancoVentana.h"
#include "DialogosGuion.h"
#include "EstadoPrograma.h"
#include "comun/BaseLocal.h"
#include "configuracion/Configuracion.h"
#include "frmPrincipal.h"

#include <QAction>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QSystemTrayIcon>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QToolButton>

class TstFrmPrincipal : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void ventanaNueva();
    void txtDirQuorvikEsElAjuste();
    void laRutaElegidaAlCargarSeVe();
    void claveDeOtraCuentaSeAvisaYSeReemplaza();
    void muestraModalHastaDescargarse();
    void botonesConImagenYAyuda();
    void primeraActivacionOcultaYMinimizaSinBandeja();
    void activacionReiniciaElTimerSoloEnAutomatico_data();
    void activacionReiniciaElTimerSoloEnAutomatico();
    void iniciarYDetener();
    void menuDeLaBandeja();
    void loQueLaCorridaUsaDeLaVentana();

private:
    // Stands for one account's configuration folder during the whole run; it is removed with the
    // test object.
    QTemporaryDir m_xdg;
};

void TstFrmPrincipal::initTestCase()
{
    qputenv("XDG_CONFIG_HOME", QFile::encodeName(m_xdg.path()));
    // The minimising and icon checks below rest on there being no tray. A failure here keeps
    // QtTest from running the other tests.
    QVERIFY(!QSystemTrayIcon::isSystemTrayAvailable());
}

void TstFrmPrincipal::ventanaNueva()
{
    BancoVentana b;
    frmPrincipal& w = b.Crea();
    QCOMPARE(w.windowTitle(), QStringLiteral("Interfaz VELTRA - ZK."));
    QVERIFY(!w.isVisible());
    QVERIFY(!w.Timer1()->isActive());
    QCOMPARE(w.Timer1()->interval(), 1000);
    QCOMPARE(w.LblInfo(), QString());
    QCOMPARE(w.LblLastDate(), QString());
    // The icon object exists even without a tray to show it in. Its text lacks the title's final
    // full stop.
    QCOMPARE(w.findChild<QSystemTrayIcon*>()->toolTip(), QStringLiteral("Interfaz VELTRA - ZK"));
    w.EscribeProximoProceso(QStringLiteral("Proxima ejecucion: 08:00:00. Hora actual: 07:59:59"));
    QCOMPARE(w.findChild<QLabel*>(QStringLiteral("lblProximoProceso"))->text(),
             QStringLiteral("Proxima ejecucion: 08:00:00. Hora actual: 07:59:59"));
    QCOMPARE(w.findChild<QLabel*>(QStringLiteral("Label1"))->text(), QStringLiteral("Estado"));
}

void TstFrmPrincipal::txtDirQuorvikEsElAjuste()
{
    BancoVentana b;
    b.estado.cfg.DirQuorvikBD = QStringLiteral("App.Path");
    frmPrincipal& w = b.Carga();
    w.show();
    auto* txt = w.findChild<QLineEdit*>(QStringLiteral("txtDirQuorvik"));
    QVERIFY(txt);
    txt->clear();
    // Real key presses raise the signals of a user's edit; setText() would not emit textEdited.
    QTest::keyClicks(txt, QStringLiteral("/datos/q.mdb"));
    QCOMPARE(b.estado.cfg.DirQuorvikBD, QStringLiteral("/datos/q.mdb"));
    // The other direction: a path set by the program has to reach both the box and the setting.
    w.EscribeDirQuorvik(QStringLiteral("/otra/base.mdb"));
    QCOMPARE(txt->text(), QStringLiteral("/otra/base.mdb"));
    QCOMPARE(b.estado.cfg.DirQuorvikBD, QStringLiteral("/otra/base.mdb"));
}

void TstFrmPrincipal::laRutaElegidaAlCargarSeVe()
{
    BancoVentana b;
    const QString base = QDir(b.dir.path()).filePath(QStringLiteral("elegida.mdb"));
    // These helpers return something that tests true on failure, hence the negation.
    QVERIFY(!CreaBaseLocalVacia(base));
    QVERIFY(!CreaConfiguracion(b.dir.path()));
    QFile::remove(b.Base()); // Quorvik.dat says App.Path: that file is missing
    frmPrincipal& w = b.Crea();
    // The answers are queued first because LeeConfiguracion asks for them while it runs: yes to
    // the box, then the path to use.
    b.dialogos.Responde(Dialogos::Respuesta::Si);
    b.dialogos.EligeRuta(base);
    QVERIFY(!LeeConfiguracion(b.estado, b.dialogos, w));
    QCOMPARE(w.findChild<QLineEdit*>(QStringLiteral("txtDirQuorvik"))->text(), base);
    QCOMPARE(b.estado.cfg.DirQuorvikBD, base);
}

// Quorvik.dat from another account: the label says so without a box, Save
// writes the seal back as it was, and a typed password replaces it.
void TstFrmPrincipal::claveDeOtraCuentaSeAvisaYSeReemplaza()
{
    BancoVentana b;
    QVERIFY(!GrabaConfiguracion(b.estado.cfg, b.dir.path(), b.dialogos));
    // Reads the raw line from disk, so that two seals can be compared byte for byte. An unreadable
    // file or a missing line gives an empty array, which the startsWith checks turn into a
    // failure.
    const auto lineaClave = [&b] {
        QFile f(RutaArchivoConfiguracion(b.dir.path()));
        if (!f.open(QIODevice::ReadOnly))
            return QByteArray();
        for (const QByteArray& l : f.readAll().split('\n'))
            if (l.startsWith("claveBD="))
                return l;
        return QByteArray();
    };
    const QByteArray sellada = lineaClave();
    QVERIFY(sellada.startsWith("claveBD=QVK1:"));

    QTemporaryDir otraCuenta;
    // An empty configuration folder has none of the first one's secret, so the seal just written
    // can no longer be opened, as under another account.
    qputenv("XDG_CONFIG_HOME", QFile::encodeName(otraCuenta.path()));
    // The warning is required as well as silenced: QtTest fails the test if no message matches.
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("^claveBD: ")));
    // Drops the settings still in memory, so that what the window shows comes from the file.
    b.estado.cfg = Configuracion();
    frmPrincipal& w = b.Crea();
    QVERIFY(!LeeConfiguracion(b.estado, b.dialogos, w));
    // Writing the next-run label must not wipe the notice held in LblInfo.
    w.EscribeProximoProceso(QStringLiteral("Proxima ejecucion: 10:00:15. Hora actual: 10:00:00"));
    QCOMPARE(w.LblInfo(), AvisoClaveIlegible());
    auto* txtClave = w.findChild<QLineEdit*>(QStringLiteral("txtClave"));
    auto* grabar = w.findChild<QToolButton*>(QStringLiteral("cmdGrabar"));
    QVERIFY(txtClave && grabar);
    QVERIFY(txtClave->text().isEmpty());
    grabar->click();
    QCOMPARE(lineaClave(), sellada);

    txtClave->setFocus();
    QTest::keyClicks(txtClave, QStringLiteral("nueva"));
    grabar->click();
    QVERIFY(b.dialogos.cajas.isEmpty());
    const QByteArray nueva = lineaClave();
    QVERIFY(nueva.startsWith("claveBD=QVK1:"));
    QVERIFY(nueva != sellada);
    Configuracion leida;
    QVERIFY(!LeeArchivoConfiguracion(RutaArchivoConfiguracion(b.dir.path()), leida));
    QCOMPARE(leida.claveBD, QStringLiteral("nueva"));
    // Back to the class's folder for the tests that follow.
    qputenv("XDG_CONFIG_HOME", QFile::encodeName(m_xdg.path()));
}

void TstFrmPrincipal::muestraModalHastaDescargarse()
{
    // Hiding the window (the tray) does not end the program; unloading does.
    BancoVentana b;
    frmPrincipal& w = b.Crea();
    bool seguiaOculta = false;
    // Queued before MuestraModal(), which does not return until the window is unloaded; its event
    // loop runs both shots. The inner one gets its turn with the window hidden, so seguiaOculta
    // stays false if hiding ends the loop.
    QTimer::singleShot(0, &w, [&] {
        QVERIFY(w.isVisible());
        w.hide();
        QTimer::singleShot(0, &w, [&] {
            seguiaOculta = !w.isVisible();
            w.close();
        });
    });
    w.MuestraModal();
    QVERIFY(seguiaOculta);
    QVERIFY(!w.isVisible());
    QVERIFY(w.EstaDescargada());
}

void TstFrmPrincipal::botonesConImagenYAyuda()
{
    BancoVentana b;
    frmPrincipal& w = b.Crea();
    const QList<QPair<const char*, const char*>> botones = {
        {"cmdStart", "INICIAR COMUNICACION"},  {"cmdDetener", "DETENER COMUNICACION"},
        {"cmdGrabar", "GRABAR CONFIGURACION"}, {"cmdHelp", "AYUDA"},
        {"cmdSysTray", "OCULTAR APLICACION"},  {"cmdSalir", "SALIR"},
        {"cmdQuorvBuscar", "BUSCAR"},          {"cmdRelojes", "ADMINISTRAR REGISTRADORES"},
        {"cmdPersonas", "ABM PERSONAS"},       {"cmdPEN", "SETEAR ARHIVO ORIGEN"}};
    for (const auto& [nombre, ayuda] : botones) {
        auto* boton = w.findChild<QToolButton*>(QLatin1String(nombre));
        // Passing the name tells which button of the loop failed.
        QVERIFY2(boton, nombre);
        QCOMPARE(boton->toolTip(), QLatin1String(ayuda));
        QVERIFY2(!boton->icon().isNull(), nombre);
    }
}

void TstFrmPrincipal::primeraActivacionOcultaYMinimizaSinBandeja()
{
    BancoVentana b;
    // Non-zero means the first activation still has to hide the window. That activation sets it to
    // 0, which is why the later AlActivarse() changes nothing.
    b.estado.OcultarAlActivar = -1;
    frmPrincipal& w = b.Carga();
    w.show();
    // Activation arrives as an event from the window system, so it has to be waited for.
    QVERIFY(QTest::qWaitForWindowActive(&w));
    QCOMPARE(w.windowTitle(), QStringLiteral("Interfaz VELTRA - ZK. Version 3.2.0"));
    QVERIFY(w.EnBandeja());
    QCOMPARE(b.estado.OcultarAlActivar, qint16(0));
    // No tray here: the window is minimised, never hidden beyond reach.
    QVERIFY(w.isMinimized());
    QVERIFY(w.isVisible());
    w.MostrarDesdeBandeja();
    QVERIFY(!w.EnBandeja());
    QVERIFY(!w.isMinimized());
    // Later activations leave it where it is.
    w.AlActivarse();
    QVERIFY(!w.EnBandeja());
}

void TstFrmPrincipal::activacionReiniciaElTimerSoloEnAutomatico_data()
{
    QTest::addColumn<qint16>("automatico");
    QTest::addColumn<bool>("activo");
    QTest::newRow("automatico") << qint16(1) << true;
    QTest::newRow("manual") << qint16(0) << false;
}

void TstFrmPrincipal::activacionReiniciaElTimerSoloEnAutomatico()
{
    QFETCH(qint16, automatico);
    QFETCH(bool, activo);
    BancoVentana b;
    b.estado.cfg.Automatico = automatico;
    frmPrincipal& w = b.Carga();
    QCOMPARE(w.Timer1()->isActive(), activo); // the load starts it in automatic mode
    // Stopping leaves Automatico as it is, so the next activation starts the timer again in the
    // automatic row and leaves it stopped in the manual one.
    w.DetenerComunicacion();
    QVERIFY(!w.Timer1()->isActive());
    // e.g. the clock window closed over it
    w.AlActivarse();
    QCOMPARE(w.Timer1()->isActive(), activo);
}

void TstFrmPrincipal::iniciarYDetener()
{
    BancoVentana b;
    frmPrincipal& w = b.Carga();
    w.findChild<QToolButton*>(QStringLiteral("cmdStart"))->click();
    // The button starts the timer although the settings are in manual mode.
    QVERIFY(w.Timer1()->isActive());
    QCOMPARE(w.LblInfo(), QString()); // the next tick says INICIADO
    w.findChild<QToolButton*>(QStringLiteral("cmdDetener"))->click();
    QVERIFY(!w.Timer1()->isActive());
    QCOMPARE(w.LblInfo(), QStringLiteral("DETENIDO"));
}

void TstFrmPrincipal::menuDeLaBandeja()
{
    BancoVentana b;
    frmPrincipal& w = b.Carga();
    w.show();
    QMenu* menu = w.MnuOpciones();
    QStringList textos;
    for (QAction* a : menu->actions())
        textos << a->text();
    QCOMPARE(textos, (QStringList{QStringLiteral("Configurar"), QStringLiteral("Detener"), QStringLiteral("Iniciar"),
                                  QStringLiteral("Salir")}));

    // A press numbered 1 leaves the menu closed; 2 opens it.
    w.AlPulsarIcono(1);
    QVERIFY(!menu->isVisible());
    w.AlPulsarIcono(2);
    QVERIFY(menu->isVisible());
    menu->hide();

    auto accion = [&](const char* nombre) { return w.findChild<QAction*>(QLatin1String(nombre)); };
    accion("mnuIniciar")->trigger();
    QVERIFY(w.Timer1()->isActive());
    accion("mnuDetener")->trigger();
    QVERIFY(!w.Timer1()->isActive());
    QCOMPARE(w.LblInfo(), QStringLiteral("DETENIDO"));

    accion("mnuConfigurar")->trigger();
    QVERIFY(w.isVisible());
    QVERIFY(!w.findChild<QSystemTrayIcon*>()->isVisible());

    // The spy has to exist before the action runs, or the signal would go uncounted.
    QSignalSpy descargada(&w, &frmPrincipal::Descargada);
    accion("mnuSalir")->trigger();
    QCOMPARE(descargada.count(), 1);
    QVERIFY(!w.isVisible());
}

void TstFrmPrincipal::loQueLaCorridaUsaDeLaVentana()
{
    BancoVentana b;
    b.estado.cfg.tipoBDVX = 3;
    b.estado.cfg.AliasODBC = QStringLiteral("DSN=veltra");
    frmPrincipal& w = b.Carga();
    // From here the window is used through the interface that a run sees.
    VentanaCorrida& v = w;
    // The cast gives both sides the same pointer type, so this compares identity: the run must get
    // the bench's own object.
    QCOMPARE(&v.CZKEM1(), static_cast<ControlReloj*>(&b.czkem));
    QCOMPARE(v.TxtODBC(), QStringLiteral("DSN=veltra"));
    // TxtODBC() has to follow the box as it stands now, not the text it was loaded with.
    w.findChild<QLineEdit*>(QStringLiteral("txtODBC"))->setText(QStringLiteral("DSN=otra"));
    QCOMPARE(v.TxtODBC(), QStringLiteral("DSN=otra"));
    v.FijaLblInfo(QStringLiteral("Leyendo"));
    v.FijaLblLastDate(QStringLiteral("Ultima: 3"));
    QCOMPARE(v.LblInfo(), QStringLiteral("Leyendo"));
    QCOMPARE(v.LblLastDate(), QStringLiteral("Ultima: 3"));
    v.FijaTextoIcono(QStringLiteral("Ultima: 3 Leyendo"));
    QCOMPARE(w.findChild<QSystemTrayIcon*>()->toolTip(), QStringLiteral("Ultima: 3 Leyendo"));
    // Started by hand, because a load in manual mode leaves it stopped.
    w.Timer1()->start();
    v.DetenerComunicacion();
    QVERIFY(!w.Timer1()->isActive());
}

// Widgets need the full application object that this macro creates.
QTEST_MAIN(TstFrmPrincipal)
#include "tst_frmprincipal.moc"
