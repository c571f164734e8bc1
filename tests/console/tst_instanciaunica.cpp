#include "DialogosGuion.h"
#include "EmuladorReloj.h"
#include "ProgramaEnCarpeta.h"
#include "RegistradoresPrueba.h"
#include "comun/BaseLocal.h"
#include "configuracion/Configuracion.h"
#include "configuracion/InstanciaUnica.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QSet>
#include <QTemporaryDir>
#include <QTest>
#include <fcntl.h>
#include <memory>
#include <sys/file.h>
#include <unistd.h>

using namespace RegistrosZk;

// The real program, copied into a folder of its own, reading an emulated clock:
// only one program may run on a folder, and a killed one never keeps the next out.
class TstInstanciaUnica : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void unaPorCarpeta();
    void dosALaVezEntreganUnaVez();
    void cerrojoDeUnoMatadoNoImpideElSiguiente();

private:
    static constexpr int kFichadas = 5;

    void Arranca(QProcess& p);
    // Whether some program holds the folder's lock, asked the way the program asks.
    bool CerrojoTomado() const;
    int Quedan()
    {
        return m_emulador->Con([](DatosEmulador& d) { return int(d.fichadas.size()); });
    }
    void CompruebaUnaVez();

    std::unique_ptr<QTemporaryDir> m_dir;
    std::unique_ptr<EmuladorReloj> m_emulador;
    QString m_programa;
};

void TstInstanciaUnica::init()
{
    m_dir = std::make_unique<QTemporaryDir>();
    m_emulador = std::make_unique<EmuladorReloj>();
    for (int i = 0; i < kFichadas; ++i)
        m_emulador->AgregaFichada(
            FichadaDePrueba(QString::number(1001 + i), QDateTime(QDate(2009, 12, 7), QTime(8, 15 + i, 42)), i % 2));
    const quint16 puerto = m_emulador->EscuchaTcp();
    QVERIFY(puerto != 0);
    // One automatic run, 15 seconds after start, then the program closes.
    m_programa = ProgramaEnCarpeta::Prepara(m_dir->path(), QStringLiteral(QUORVIK_EXE), puerto);
    QVERIFY(!m_programa.isEmpty());
}

void TstInstanciaUnica::cleanup()
{
    m_emulador.reset();
    m_dir.reset();
}

void TstInstanciaUnica::Arranca(QProcess& p)
{
    ProgramaEnCarpeta::Arranca(p, m_programa, m_dir->path());
}

bool TstInstanciaUnica::CerrojoTomado() const
{
    const QByteArray ruta = QFile::encodeName(m_dir->filePath(InstanciaUnica::NombreArchivo()));
    const int fd = ::open(ruta.constData(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return false;
    const bool tomado = ::flock(fd, LOCK_EX | LOCK_NB) != 0;
    ::close(fd);
    return tomado;
}

void TstInstanciaUnica::CompruebaUnaVez()
{
    const QStringList exportadas = LineasArchivo(m_dir->filePath(QStringLiteral("fichadas.txt")));
    const QStringList locales = FilasFichadas(m_dir->filePath(QStringLiteral("quorvik.mdb")));
    QCOMPARE(exportadas.size(), kFichadas);
    QCOMPARE(QSet<QString>(exportadas.begin(), exportadas.end()).size(), kFichadas);
    QCOMPARE(locales.size(), kFichadas);
    QCOMPARE(QSet<QString>(locales.begin(), locales.end()).size(), kFichadas);
    QCOMPARE(Quedan(), 0);
}

void TstInstanciaUnica::unaPorCarpeta()
{
    DialogosGuion dialogos;
    auto primera = TomaInstanciaUnica(m_dir->path(), dialogos);
    QVERIFY(primera);
    QVERIFY(dialogos.cajas.isEmpty());
    QVERIFY(!TomaInstanciaUnica(m_dir->path(), dialogos));
    QCOMPARE(dialogos.cajas.size(), 1);
    QVERIFY2(dialogos.cajas[0].texto.startsWith(QStringLiteral("El programa ya se esta ejecutando en la carpeta ")),
             qPrintable(dialogos.cajas[0].texto));
    QCOMPARE(dialogos.cajas[0].icono, Dialogos::Icono::Advertencia);
    primera.reset();
    QVERIFY(TomaInstanciaUnica(m_dir->path(), dialogos));
    QCOMPARE(dialogos.cajas.size(), 1);

    // A folder where no lock can be made says why, and refuses too.
    QVERIFY(!TomaInstanciaUnica(m_dir->filePath(QStringLiteral("no/existe")), dialogos));
    QCOMPARE(dialogos.cajas.size(), 2);
    QVERIFY(dialogos.cajas[1].texto.contains(QStringLiteral("Error: 76 ")));
}

void TstInstanciaUnica::dosALaVezEntreganUnaVez()
{
    // Slow answers keep a run going for seconds, so two programs that both
    // ran would both be in the middle of one.
    OpcionesEmulador o = m_emulador->Opciones();
    o.demoraMs = 200;
    m_emulador->Opciones(o);
    QProcess a, b;
    Arranca(a);
    Arranca(b);
    QVERIFY(a.waitForStarted());
    QVERIFY(b.waitForStarted());
    // The one that runs closes after its run; the other waits at its box.
    const bool termino =
        QTest::qWaitFor([&] { return a.state() == QProcess::NotRunning || b.state() == QProcess::NotRunning; }, 120000);
    QVERIFY2(termino, "ninguno llego a terminar su corrida");
    QProcess& corrio = a.state() == QProcess::NotRunning ? a : b;
    QProcess& rechazado = &corrio == &a ? b : a;
    QCOMPARE(corrio.exitStatus(), QProcess::NormalExit);
    QCOMPARE(corrio.exitCode(), 0);
    QVERIFY(rechazado.state() == QProcess::Running);
    rechazado.kill();
    rechazado.waitForFinished();

    CompruebaUnaVez();
    QFile log(m_dir->filePath(QStringLiteral("quorvik.log")));
    QVERIFY(log.open(QIODevice::ReadOnly));
    QCOMPARE(log.readAll().count("= Comienza proceso"), 1);
}

void TstInstanciaUnica::cerrojoDeUnoMatadoNoImpideElSiguiente()
{
    QProcess muerto;
    Arranca(muerto);
    QVERIFY(muerto.waitForStarted());
    QVERIFY(QTest::qWaitFor([&] { return CerrojoTomado(); }, 30000));
    muerto.kill(); // SIGKILL: nothing of the program runs after it
    muerto.waitForFinished();
    QCOMPARE(muerto.exitStatus(), QProcess::CrashExit);
    QVERIFY(QFile::exists(m_dir->filePath(InstanciaUnica::NombreArchivo())));
    QCOMPARE(Quedan(), kFichadas);

    QProcess siguiente;
    Arranca(siguiente);
    QVERIFY(siguiente.waitForStarted());
    QVERIFY2(QTest::qWaitFor([&] { return siguiente.state() == QProcess::NotRunning; }, 120000),
             "el siguiente no llego a terminar su corrida");
    QCOMPARE(siguiente.exitStatus(), QProcess::NormalExit);
    QCOMPARE(siguiente.exitCode(), 0);
    CompruebaUnaVez();
}

QTEST_GUILESS_MAIN(TstInstanciaUnica)
#include "tst_instanciaunica.moc"
