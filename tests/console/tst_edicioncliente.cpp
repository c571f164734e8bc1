#include "ArrancaPrograma.h"
#include "BancoVentana.h"
#include "CicloProgramadoCliente.h"
#include "DialogosGuion.h"
#include "comun/BaseLocal.h"
#include "configuracion/Configuracion.h"
#include "formPEN.h"
#include "frmPrincipal.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QProcess>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QToolButton>

// The client edition: the main program with a tick that never collects.
class TstEdicionCliente : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void elTickNoEjecutaNunca();
    void iniciarYDetener();
    void pen();
    void arrancaConSuTick();
    void elProgramaNoCorreNiSeCierra();

private:
    QTemporaryDir m_xdg;
};

namespace {

const QString Aviso = QStringLiteral("Este cliente no ejecuta comunicacion");

// A main window on the bench's pieces, with the client's tick.
struct BancoCliente
{
    BancoVentana b;
    CicloProgramadoCliente cliente;
    std::unique_ptr<frmPrincipal> ventana;

    frmPrincipal& Carga()
    {
        ventana = std::make_unique<frmPrincipal>(
            b.estado, ServiciosVentana{b.dialogos, b.reloj, b.elector, cliente, b.ventanas, b.czkem});
        ventana->EscribeProximoProceso(QStringLiteral("Proxima ejecucion: 09:00:00 - Hora actual: 10:00:00"));
        return *ventana;
    }
};

QString LblProximoProceso(frmPrincipal& w)
{
    return w.findChild<QLabel*>(QStringLiteral("lblProximoProceso"))->text();
}

// A program folder in which a main-edition run is due within seconds of
// start-up, writes the export file and ends the program.
void PreparaCarpeta(const QString& carpeta)
{
    DialogosGuion dialogos;
    Configuracion cfg = ConfiguracionPredeterminada();
    cfg.DirQuorvikBD = QDir(carpeta).filePath(QStringLiteral("quorvik.mdb"));
    QVERIFY(!CreaBaseLocalVacia(cfg.DirQuorvikBD));
    cfg.Automatico = 1;
    cfg.BorrarManual = 0;
    cfg.CerrarAlEjecutar = 1;
    cfg.LinkTXT = 1;
    cfg.DirTXT = QDir(carpeta).filePath(QStringLiteral("salida.txt"));
    QVERIFY(!GrabaConfiguracion(cfg, carpeta, dialogos));
    QVERIFY(dialogos.cajas.isEmpty());
}

bool HuboCorrida(const QString& carpeta)
{
    return QFile::exists(QDir(carpeta).filePath(QStringLiteral("quorvik.log")));
}

} // namespace

void TstEdicionCliente::initTestCase()
{
    qputenv("XDG_CONFIG_HOME", QFile::encodeName(m_xdg.path()));
}

// Automatico 1, CerrarAlEjecutar 1 and a next-run time long past: the main
// tick runs and ends the program; the client's only says so, tick after tick.
void TstEdicionCliente::elTickNoEjecutaNunca()
{
    BancoCliente c;
    c.b.estado.cfg.Automatico = 1;
    c.b.estado.cfg.CerrarAlEjecutar = 1;
    c.b.estado.ProximoProceso = QStringLiteral("09:00:00");
    c.b.estado.FechaProximoProceso = c.b.reloj.Ahora().date();
    frmPrincipal& w = c.Carga();
    QVERIFY(w.Timer1()->isActive()); // the load started it
    const QString proximo = LblProximoProceso(w);
    auto* salir = w.findChild<QToolButton*>(QStringLiteral("cmdSalir"));
    for (int i = 0; i < 3; ++i) {
        c.b.reloj.Avanza(3600);
        w.Timer1_Timer();
        QCOMPARE(w.LblInfo(), Aviso);
    }
    QCOMPARE(c.b.corridas, 0);
    QVERIFY(salir->isEnabled());
    QVERIFY(!w.EstaDescargada());
    QVERIFY(w.Timer1()->isActive());
    QCOMPARE(LblProximoProceso(w), proximo);
    QCOMPARE(c.b.estado.ProximoProceso, QStringLiteral("09:00:00"));

    // The same settings with the main program's tick: it ran and ended.
    frmPrincipal& principal = c.b.Carga();
    principal.Timer1_Timer();
    QCOMPARE(c.b.corridas, 1);
    QVERIFY(principal.EstaDescargada());
}

void TstEdicionCliente::iniciarYDetener()
{
    BancoCliente c;
    frmPrincipal& w = c.Carga();
    QVERIFY(!w.Timer1()->isActive());
    const QString proximo = LblProximoProceso(w);
    w.findChild<QToolButton*>(QStringLiteral("cmdStart"))->click();
    // Timer1 itself, not a call of ours, brings the notice.
    QTRY_COMPARE_WITH_TIMEOUT(w.LblInfo(), Aviso, 10000);
    QCOMPARE(LblProximoProceso(w), proximo);
    w.findChild<QToolButton*>(QStringLiteral("cmdDetener"))->click();
    QCOMPARE(w.LblInfo(), QStringLiteral("DETENIDO"));
    QVERIFY(!w.Timer1()->isActive());
    QCOMPARE(c.b.corridas, 0);
}

// Accepting a PEN file starts the timer and brings the notice; nothing reads it.
void TstEdicionCliente::pen()
{
    BancoCliente c;
    QTemporaryDir dir;
    const QString pen = dir.filePath(QStringLiteral("pen.dat"));
    {
        QFile f(pen);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write("1\t2024-03-05 09:00:00\t1\t0\r\n");
    }
    c.b.estado.cfg.Origen = 2;
    frmPrincipal& w = c.Carga();
    formPEN f(c.b.estado.cfg, c.b.dialogos, c.b.elector, w, &w);
    f.findChild<QLineEdit*>(QStringLiteral("txtArchivoPen"))->setText(pen);
    f.findChild<QPushButton*>(QStringLiteral("cmdAceptarPen"))->click();
    QVERIFY(w.Timer1()->isActive());
    c.b.reloj.Avanza(5);
    w.Timer1_Timer();
    QCOMPARE(w.LblInfo(), Aviso);
    QCOMPARE(c.b.corridas, 0);
    QVERIFY(!HuboCorrida(c.b.dir.path()));
}

// The program's own start-up on a temporary program folder, with the client's
// tick: the notice comes with the first ticks and no run ever starts.
void TstEdicionCliente::arrancaConSuTick()
{
    QTemporaryDir dir;
    PreparaCarpeta(dir.path());
    QString visto;
    QTimer sondeo;
    sondeo.setInterval(100);
    int vueltas = 0;
    connect(&sondeo, &QTimer::timeout, this, [&] {
        frmPrincipal* w = nullptr;
        for (QWidget* t : QApplication::topLevelWidgets())
            if (auto* p = qobject_cast<frmPrincipal*>(t))
                w = p;
        if (!w)
            return;
        visto = w->LblInfo();
        // Give up after a minute, so a wrong tick fails instead of hanging.
        if (visto == Aviso || ++vueltas > 600)
            w->SalirDelPrograma();
    });
    sondeo.start();
    const int codigo = ArrancaPrograma(dir.path(), QStringLiteral("Quorvikw"),
                                       [](const ProgramaEnMarcha&) -> std::unique_ptr<CicloTimer> {
                                           return std::make_unique<CicloProgramadoCliente>();
                                       });
    sondeo.stop();
    QCOMPARE(codigo, 0);
    QCOMPARE(visto, Aviso);
    QVERIFY(!HuboCorrida(dir.path()));
    QVERIFY(!QFile::exists(dir.filePath(QStringLiteral("salida.txt"))));
}

// The real executables, each copied into a prepared folder of its own. The
// main one runs within seconds and ends itself; by then the client's run would
// have been due too, and it has neither run nor ended.
void TstEdicionCliente::elProgramaNoCorreNiSeCierra()
{
    QTemporaryDir dirCliente, dirPrincipal;
    PreparaCarpeta(dirCliente.path());
    PreparaCarpeta(dirPrincipal.path());
    const auto copia = [](const char* exe, const QTemporaryDir& d) {
        const QString origen = QString::fromLocal8Bit(exe);
        const QString destino = d.filePath(QFileInfo(origen).fileName());
        return QFile::copy(origen, destino) ? destino : QString();
    };
    const QString cliente = copia(QUORVIKW_EXE, dirCliente);
    const QString principal = copia(QUORVIK_EXE, dirPrincipal);
    QVERIFY(!cliente.isEmpty() && !principal.isEmpty());

    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    env.insert(QStringLiteral("XDG_CONFIG_HOME"), m_xdg.path());
    QProcess pc, pp;
    for (QProcess* p : {&pc, &pp}) {
        p->setProcessEnvironment(env);
        p->setWorkingDirectory(QDir::tempPath());
    }
    // The client first, so its next-run time comes no later than the main one's.
    pc.start(cliente, {});
    QVERIFY(pc.waitForStarted());
    pp.start(principal, {});
    QVERIFY(pp.waitForStarted());

    QVERIFY2(pp.waitForFinished(120000), "el programa principal no corrio");
    QCOMPARE(pp.exitStatus(), QProcess::NormalExit);
    QCOMPARE(pp.exitCode(), 0);
    QVERIFY(HuboCorrida(dirPrincipal.path()));
    // A few more ticks of the client past its own next-run time.
    QVERIFY(!pc.waitForFinished(3000));
    QCOMPARE(pc.state(), QProcess::Running);
    QVERIFY(!HuboCorrida(dirCliente.path()));
    QVERIFY(!QFile::exists(dirCliente.filePath(QStringLiteral("salida.txt"))));
    QCOMPARE(pc.readAllStandardError().contains("Quorvikw:"), false);
    pc.kill();
    pc.waitForFinished();
}

QTEST_MAIN(TstEdicionCliente)
#include "tst_edicioncliente.moc"
