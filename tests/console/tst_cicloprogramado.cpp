#include "BancoVentana.h"
#include "EmuladorReloj.h"
#include "RegistradoresPrueba.h"
#include "comun/Formatos.h"
#include "configuracion/Configuracion.h"
#include "corrida/Corrida.h"
#include "corrida/DependenciasCorrida.h"
#include "corrida/FabricaConexiones.h"
#include "frmPrincipal.h"
#include "reloj/ProtocoloZk.h"

#include <QAction>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QToolButton>

// The main program's tick, with a settable clock and a recording run.
class TstCicloProgramado : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void debida_data();
    void debida();
    void inicioManualDaUnaSolaCorrida();
    void automaticoRepite();
    void sinSolapeMientrasLaCorridaBombeaEventos();
    void cerrarAlEjecutarSoloTrasUnTickQueCorrio();
    void salirDuranteUnaCorridaEsperaSuFin_data();
    void salirDuranteUnaCorridaEsperaSuFin();
    void detenerDuranteUnaCorrida();
    void salirDuranteLaCorridaReal();
    void laVentanaAtiendeDuranteUnaDescargaLenta();

private:
    // Removed together with the test object, so the settings folder named in the environment lasts
    // through all the tests.
    QTemporaryDir m_xdg;
};

namespace {

// Moments fall in March 2024; the time must be written with two digits per part to match the
// format.
QDateTime En(int dia, const char* hora)
{
    return QDateTime(QDate(2024, 3, dia), QTime::fromString(QLatin1String(hora), QStringLiteral("HH:mm:ss")));
}

// What the real run does at its end in manual mode.
void DetieneSiEsManual(BancoVentana& b, VentanaCorrida& v)
{
    // With any other value of Automatico the timer is left going, which is what lets the automatic
    // cycle repeat.
    if (b.estado.cfg.Automatico == 0)
        v.DetenerComunicacion();
}

} // namespace

// Set once before the first window is built, so configuration lookups through this variable land
// in the temporary folder.
void TstCicloProgramado::initTestCase()
{
    qputenv("XDG_CONFIG_HOME", QFile::encodeName(m_xdg.path()));
}

// The time is a text but the day is a real date, and the rows vary both, because whether a run is
// due depends on the pair.
void TstCicloProgramado::debida_data()
{
    QTest::addColumn<QDateTime>("ahora");
    QTest::addColumn<QString>("proximo");
    QTest::addColumn<QDate>("fecha");
    QTest::addColumn<bool>("corre");
    const QDate dia5(2024, 3, 5);
    const QDate dia6(2024, 3, 6);
    // One second short: the text "10:00:00" sorts before "10:00:01", so nothing runs. The next
    // row, with equal texts, is due.
    QTest::newRow("todavia no") << En(5, "10:00:00") << QStringLiteral("10:00:01") << dia5 << false;
    QTest::newRow("justo a la hora") << En(5, "10:00:01") << QStringLiteral("10:00:01") << dia5 << true;
    QTest::newRow("inicio tardio") << En(5, "12:30:00") << QStringLiteral("08:00:00") << dia5 << true;
    // 00:05:00 computed at 23:55:00: the text would already compare as due.
    QTest::newRow("pasada medianoche antes") << En(5, "23:59:59") << QStringLiteral("00:05:00") << dia6 << false;
    // The day now matches, so the texts decide: "00:04:59" is still before "00:05:00".
    QTest::newRow("pasada medianoche al otro dia") << En(6, "00:04:59") << QStringLiteral("00:05:00") << dia6 << false;
    QTest::newRow("pasada medianoche llega") << En(6, "00:05:00") << QStringLiteral("00:05:00") << dia6 << true;
    // A run due yesterday evening is due now, although 01:00 sorts before 23:00.
    QTest::newRow("dia atrasado") << En(6, "01:00:00") << QStringLiteral("23:00:00") << dia5 << true;
    // Within the day the times compare as texts: "8:00:00" sorts after "13:00:00".
    QTest::newRow("hora sin cero") << En(5, "13:00:00") << QStringLiteral("8:00:00") << dia5 << false;
}

// Gives one tick at a fixed moment. The tick is called directly, so the outcome depends on the
// row's values and not on real time passing.
void TstCicloProgramado::debida()
{
    QFETCH(QDateTime, ahora);
    QFETCH(QString, proximo);
    QFETCH(QDate, fecha);
    QFETCH(bool, corre);
    BancoVentana b;
    b.estado.cfg.Frecuencia = 10;
    b.estado.cfg.FrecuenciaTipo = 0;
    frmPrincipal& w = b.Carga();
    // The clock and the next-run pair are set after the load, so the tick sees the row's values
    // whatever loading left there.
    b.reloj.Fija(ahora);
    b.estado.ProximoProceso = proximo;
    b.estado.FechaProximoProceso = fecha;

    w.Timer1_Timer();

    QCOMPARE(b.corridas, corre ? 1 : 0);
    // The label says started whether or not this tick ran anything.
    QCOMPARE(w.LblInfo(), QStringLiteral("INICIADO"));
    // After a run the next one is ten (short) minutes on, on that moment's date.
    const QString siguiente = corre ? Formatos::HoraDelDia(ahora.addSecs(600)) : proximo;
    // The interval counts from the present moment, not from the missed time: the late start at
    // 12:30:00 gives 12:40:00, not 08:10:00. A tick that runs nothing leaves the stored time as it
    // was.
    QCOMPARE(b.estado.ProximoProceso, siguiente);
    if (corre)
        QCOMPARE(b.estado.FechaProximoProceso, ahora.addSecs(600).date());
    QCOMPARE(w.findChild<QLabel*>(QStringLiteral("lblProximoProceso"))->text(),
             QStringLiteral("Proxima ejecucion: ") + siguiente + QStringLiteral(" - Hora actual: ") +
                 Formatos::HoraDelDia(ahora));
    // The exit button is disabled during a run, so this shows that the tick enables it again
    // afterwards.
    QVERIFY(w.findChild<QToolButton*>(QStringLiteral("cmdSalir"))->isEnabled());
}

// In manual mode the load leaves the timer stopped, Start sets it going, and the run itself stops
// it, so one Start gives one run.
void TstCicloProgramado::inicioManualDaUnaSolaCorrida()
{
    BancoVentana b;
    b.estado.cfg.Automatico = 0;
    b.estado.ProximoProceso = QStringLiteral("09:00:00"); // already past
    b.estado.FechaProximoProceso = b.reloj.Ahora().date();
    // The hook runs inside the tick and holds the bench by reference.
    b.durante = [&](VentanaCorrida& v) { DetieneSiEsManual(b, v); };
    frmPrincipal& w = b.Carga();
    QVERIFY(!w.Timer1()->isActive());

    w.IniciarComunicacion();
    // Waiting here processes events, so the run comes from a real timeout of the timer and not
    // from a direct call.
    QTRY_COMPARE(b.corridas, 1);
    QVERIFY(!w.Timer1()->isActive());
    // The stop came from inside the run, and the rest of the tick must not write the started label
    // over it.
    QCOMPARE(w.LblInfo(), QStringLiteral("DETENIDO"));
    // The next time is worked out even though the timer is stopped: the bench clock reads 10:00:00
    // and ten minutes are added.
    QCOMPARE(b.estado.ProximoProceso, QStringLiteral("10:10:00"));
    QVERIFY(w.findChild<QLabel*>(QStringLiteral("lblProximoProceso"))
                ->text()
                .startsWith(QStringLiteral("Proxima ejecucion: 10:10:00 - Hora actual: ")));
    // Nothing more comes until the next Start.
    QTest::qWait(1500);
    QCOMPARE(b.corridas, 1);
}

void TstCicloProgramado::automaticoRepite()
{
    BancoVentana b;
    b.estado.cfg.Automatico = 1;
    b.estado.cfg.Frecuencia = 10;
    // Type 1 counts the frequency in seconds, where type 0 counts minutes.
    b.estado.cfg.FrecuenciaTipo = 1;
    b.durante = [&](VentanaCorrida& v) {
        DetieneSiEsManual(b, v);
        b.reloj.Avanza(2); // the run takes a while: the interval counts from its end
    };
    frmPrincipal& w = b.Carga();
    QVERIFY(w.Timer1()->isActive());
    b.estado.ProximoProceso = QStringLiteral("10:00:00");
    b.estado.FechaProximoProceso = b.reloj.Ahora().date();

    w.Timer1_Timer();
    QCOMPARE(b.corridas, 1);
    // The run starts at 10:00:00 and takes 2 seconds, then 10 are added; counting from the start
    // would give 10:00:10.
    QCOMPARE(b.estado.ProximoProceso, QStringLiteral("10:00:12"));
    // Nine ticks, from 10:00:03 to 10:00:11, all fall before the next time.
    for (int s = 0; s < 9; ++s) {
        b.reloj.Avanza(1);
        w.Timer1_Timer();
        QCOMPARE(b.corridas, 1);
        QCOMPARE(w.LblInfo(), QStringLiteral("INICIADO"));
    }
    b.reloj.Avanza(1); // 10:00:12
    w.Timer1_Timer();
    QCOMPARE(b.corridas, 2);
    // Starts at 10:00:12, ends at 10:00:14, plus 10 seconds.
    QCOMPARE(b.estado.ProximoProceso, QStringLiteral("10:00:24"));
    QVERIFY(w.Timer1()->isActive());
}

// A run that pumps events lets the timer fire inside the tick that is still working. Those nested
// ticks must not start a second run or touch the label or the exit button.
void TstCicloProgramado::sinSolapeMientrasLaCorridaBombeaEventos()
{
    BancoVentana b;
    b.estado.cfg.Automatico = 1;
    b.estado.cfg.Frecuencia = 0; // every tick would be due
    frmPrincipal& w = b.Carga();
    b.estado.ProximoProceso = QStringLiteral("09:00:00");
    b.estado.FechaProximoProceso = b.reloj.Ahora().date();
    // Counts real timeouts only; calling the tick directly does not emit this signal.
    QSignalSpy ticks(w.Timer1(), &QTimer::timeout);
    int ticksDurante = 0;
    b.durante = [&](VentanaCorrida& v) {
        v.FijaLblInfo(QStringLiteral("Leyendo registrador 1"));
        // The operator presses Start in the middle: the same timer re-enters now.
        w.findChild<QToolButton*>(QStringLiteral("cmdStart"))->click();
        const int antes = ticks.count();
        // The wait pumps events until two more timeouts arrive, so the checks below are made after
        // ticks have re-entered.
        QTRY_VERIFY_WITH_TIMEOUT(ticks.count() >= antes + 2, 10000);
        ticksDurante = ticks.count() - antes;
        QCOMPARE(b.corridas, 1);
        // A nested tick that went ahead would have replaced the run's progress text.
        QCOMPARE(v.LblInfo(), QStringLiteral("Leyendo registrador 1"));
        QVERIFY(!w.findChild<QToolButton*>(QStringLiteral("cmdSalir"))->isEnabled());
    };
    w.Timer1_Timer();
    // A failed check in the hook leaves only the hook, so this confirms from outside that it got
    // past the wait.
    QVERIFY(ticksDurante >= 2);
    QCOMPARE(b.corridas, 1);
    QVERIFY(!w.EjecucionEnCurso());
    // The hook expects a count of one, so it is cleared before the second run, which shows that
    // the block on overlapping runs was lifted.
    b.durante = {};
    w.Timer1_Timer();
    QCOMPARE(b.corridas, 2);
}

// The setting ends the program only after a tick that ran something; the first tick, five seconds
// early, must leave the window loaded.
void TstCicloProgramado::cerrarAlEjecutarSoloTrasUnTickQueCorrio()
{
    BancoVentana b;
    b.estado.cfg.CerrarAlEjecutar = 1;
    frmPrincipal& w = b.Carga();
    QSignalSpy descargada(&w, &frmPrincipal::Descargada);
    b.estado.ProximoProceso = QStringLiteral("10:00:05");
    b.estado.FechaProximoProceso = b.reloj.Ahora().date();

    w.Timer1_Timer();
    QCOMPARE(b.corridas, 0);
    QCOMPARE(descargada.count(), 0);

    b.reloj.Avanza(5);
    w.Timer1_Timer();
    QCOMPARE(b.corridas, 1);
    QCOMPARE(descargada.count(), 1);
    QVERIFY(w.EstaDescargada());
}

void TstCicloProgramado::salirDuranteUnaCorridaEsperaSuFin_data()
{
    QTest::addColumn<QString>("como");
    QTest::newRow("menu Salir") << QStringLiteral("mnuSalir");
    QTest::newRow("cierre de la ventana") << QStringLiteral("close");
}

// An exit requested while a run is on is held back until the run has finished, by either route.
void TstCicloProgramado::salirDuranteUnaCorridaEsperaSuFin()
{
    QFETCH(QString, como);
    BancoVentana b;
    frmPrincipal& w = b.Carga();
    w.show();
    QSignalSpy descargada(&w, &frmPrincipal::Descargada);
    b.estado.ProximoProceso = QStringLiteral("09:00:00");
    b.estado.FechaProximoProceso = b.reloj.Ahora().date();
    QStringList pasos;
    b.durante = [&](VentanaCorrida& v) {
        pasos << QStringLiteral("borra el reloj");
        // Events pumped mid-run deliver the operator's exit.
        if (como == QLatin1String("close"))
            QMetaObject::invokeMethod(
                &w, [&] { w.close(); }, Qt::QueuedConnection);
        else
            QMetaObject::invokeMethod(
                &w, [&] { w.findChild<QAction*>(QStringLiteral("mnuSalir"))->trigger(); }, Qt::QueuedConnection);
        // The queued exit is delivered during this wait, as an operator's click would be, with the
        // tick still on the stack.
        QTest::qWait(50);
        pasos << (descargada.count() == 0 && !w.EstaDescargada() ? QStringLiteral("sigue") : QStringLiteral("cortada"));
        v.FijaLblInfo(QStringLiteral("Grabando fichadas"));
        pasos << QStringLiteral("cierra destinos");
    };
    w.Timer1_Timer();
    QCOMPARE(pasos, (QStringList{QStringLiteral("borra el reloj"), QStringLiteral("sigue"),
                                 QStringLiteral("cierra destinos")}));
    // No events are processed after the tick returns, so the unload happened within it, and just
    // once.
    QCOMPARE(descargada.count(), 1);
    QVERIFY(w.EstaDescargada());
    QVERIFY(!w.Timer1()->isActive());
}

// Stopping mid-run halts the timer and changes the label at once, but the run in progress still
// goes on to its end.
void TstCicloProgramado::detenerDuranteUnaCorrida()
{
    BancoVentana b;
    b.estado.cfg.Automatico = 1;
    frmPrincipal& w = b.Carga();
    b.estado.ProximoProceso = QStringLiteral("09:00:00");
    b.estado.FechaProximoProceso = b.reloj.Ahora().date();
    bool terminoLaCorrida = false;
    b.durante = [&](VentanaCorrida&) {
        w.findChild<QToolButton*>(QStringLiteral("cmdDetener"))->click();
        QCOMPARE(w.LblInfo(), QStringLiteral("DETENIDO"));
        QTest::qWait(20);
        terminoLaCorrida = true;
    };
    w.Timer1_Timer();
    QVERIFY(terminoLaCorrida);
    QVERIFY(!w.Timer1()->isActive());
}

void TstCicloProgramado::salirDuranteLaCorridaReal()
{
    // The program's own run over a PEN file into the export file; its closing
    // wait pumps events, and the operator closes the window then.
    BancoVentana b;
    QVERIFY(!CreaConfiguracion(b.dir.path()));
    const QString pen = QDir(b.dir.path()).filePath(QStringLiteral("fichadas.pen"));
    const QString exporta = QDir(b.dir.path()).filePath(QStringLiteral("exporta.txt"));
    {
        QFile f(pen);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write("3\t2009-12-07 20:10:18\t1\t0\r\n");
    }
    b.estado.cfg.Origen = 2;
    b.estado.cfg.ArchivoPen = pen;
    b.estado.cfg.LinkTXT = 1;
    b.estado.cfg.DirTXT = exporta;
    FabricaConexionesReal fabrica;
    bool corridaTerminada = false;
    b.durante = [&](VentanaCorrida& v) {
        QTimer::singleShot(200, b.ventana.get(), [&] { b.ventana->close(); });
        DependenciasCorrida dep =
            DependenciasDelPrograma(b.estado, b.estado.Registradores, v, b.dialogos, b.reloj, fabrica);
        EjecutaComunicacion(dep);
        corridaTerminada = true;
    };
    frmPrincipal& w = b.Carga();
    w.show();
    QStringList alDescargar;
    connect(&w, &frmPrincipal::Descargada, this, [&] {
        QFile f(exporta);
        alDescargar << (corridaTerminada ? QStringLiteral("terminada") : QStringLiteral("cortada"));
        alDescargar << (f.open(QIODevice::ReadOnly) && f.readAll().contains("07/12/2009")
                            ? QStringLiteral("exportada")
                            : QStringLiteral("sin exportar"));
        Configuracion guardada;
        LeeArchivoConfiguracion(RutaArchivoConfiguracion(b.dir.path()), guardada);
        const bool grabada =
            guardada.LastDate == b.estado.cfg.LastDate && guardada.LastDate != ConfiguracionPredeterminada().LastDate;
        alDescargar << (grabada ? QStringLiteral("configuracion grabada") : QStringLiteral("sin grabar"));
    });
    b.estado.ProximoProceso = QStringLiteral("09:00:00");
    b.estado.FechaProximoProceso = b.reloj.Ahora().date();

    w.Timer1_Timer();

    QCOMPARE(b.corridas, 1);
    QCOMPARE(alDescargar, (QStringList{QStringLiteral("terminada"), QStringLiteral("exportada"),
                                       QStringLiteral("configuracion grabada")}));
    QVERIFY(w.EstaDescargada());
    QCOMPARE(w.LblInfo(), QStringLiteral("DETENIDO"));
}

void TstCicloProgramado::laVentanaAtiendeDuranteUnaDescargaLenta()
{
    // The program's own run reads an emulated clock whose one bulk answer, all
    // of its punches before the first one is handed on, comes slowly.
    BancoVentana b;
    QVERIFY(!CreaConfiguracion(b.dir.path()));
    EmuladorReloj emulador;
    const quint16 puerto = emulador.EscuchaTcp();
    const int n = 1000; // 40 kB at 40 kB/s
    emulador.AgregaFichadas(n);
    emulador.Con([](DatosEmulador& d) {
        d.opciones.goteoMs = 25;
        d.opciones.goteoBytes = 1024;
        d.opciones.ordenFalla = ProtocoloZk::CmdPreparaBuffer;
    });
    QVERIFY(!AgregaRegistrador(b.Base(), RegistradorDePrueba(1, puerto)));
    b.estado.cfg.Origen = 0;
    b.estado.cfg.LinkTXT = 1;
    b.estado.cfg.DirTXT = QDir(b.dir.path()).filePath(QStringLiteral("exporta.txt"));
    b.czkem.FijaRed(ControlZk::Red::Tcp);
    FabricaConexionesReal fabrica;
    b.durante = [&](VentanaCorrida& v) {
        DependenciasCorrida dep =
            DependenciasDelPrograma(b.estado, b.estado.Registradores, v, b.dialogos, b.reloj, fabrica);
        EjecutaComunicacion(dep);
    };
    frmPrincipal& w = b.Carga();
    w.show();
    // A timer of the window, counted while the clock is sending the transfer.
    int ticsDurante = 0;
    QTimer tic(&w);
    connect(&tic, &QTimer::timeout, this, [&] {
        if (emulador.Con([](DatosEmulador& d) { return d.ordenes.value(d.ordenes.size() - 1); }) ==
            ProtocoloZk::CmdPreparaBuffer)
            ++ticsDurante;
    });
    tic.start(20);
    b.estado.ProximoProceso = QStringLiteral("09:00:00");
    b.estado.FechaProximoProceso = b.reloj.Ahora().date();

    w.Timer1_Timer();

    QCOMPARE(b.corridas, 1);
    QVERIFY2(ticsDurante >= 5, qPrintable(QString::number(ticsDurante)));
    QCOMPARE(FilasFichadas(b.Base()).size(), n);
}

QTEST_MAIN(TstCicloProgramado)
#include "tst_cicloprogramado.moc"
