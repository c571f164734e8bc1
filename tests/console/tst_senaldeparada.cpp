#include "EmuladorReloj.h"
#include "ProgramaEnCarpeta.h"
#include "RegistradoresPrueba.h"
#include "comun/Formatos.h"
#include "reloj/ProtocoloZk.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>
#include <memory>

using namespace RegistrosZk;

// The real program, copied into a folder of its own, stopped by a signal in
// the middle of a slow read of an emulated clock: the clock is let go at once,
// nothing is cleared, the log says why, and the next start runs as always.
class TstSenalDeParada : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void detenidoEnMediaLectura();

private:
    // Enough punches for a read of several slow chunks.
    static constexpr int kFichadas = 20000;

    void Arranca(QProcess& p);
    QList<quint16> Ordenes()
    {
        return m_emulador->Con([](DatosEmulador& d) { return d.ordenes; });
    }
    int Quedan()
    {
        return m_emulador->Con([](DatosEmulador& d) { return int(d.fichadas.size()); });
    }
    QStringList LineasLog() const;

    std::unique_ptr<QTemporaryDir> m_dir;
    std::unique_ptr<EmuladorReloj> m_emulador;
    QString m_programa;
};

void TstSenalDeParada::init()
{
    m_dir = std::make_unique<QTemporaryDir>();
    m_emulador = std::make_unique<EmuladorReloj>();
    m_emulador->AgregaFichadas(kFichadas);
    OpcionesEmulador o = m_emulador->Opciones();
    o.troceado = true;
    o.demoraMs = 100;
    m_emulador->Opciones(o);
    const quint16 puerto = m_emulador->EscuchaTcp();
    QVERIFY(puerto != 0);
    m_programa = ProgramaEnCarpeta::Prepara(m_dir->path(), QStringLiteral(QUORVIK_EXE), puerto);
    QVERIFY(!m_programa.isEmpty());
}

void TstSenalDeParada::cleanup()
{
    m_emulador.reset();
    m_dir.reset();
}

void TstSenalDeParada::Arranca(QProcess& p)
{
    ProgramaEnCarpeta::Arranca(p, m_programa, m_dir->path());
}

QStringList TstSenalDeParada::LineasLog() const
{
    QFile f(m_dir->filePath(QStringLiteral("quorvik.log")));
    if (!f.open(QIODevice::ReadOnly))
        return {};
    QStringList lineas = Formatos::De1252(f.readAll()).split(QStringLiteral("\r\n"));
    while (!lineas.isEmpty() && lineas.last().isEmpty())
        lineas.removeLast();
    return lineas;
}

void TstSenalDeParada::detenidoEnMediaLectura()
{
    QProcess corrida;
    Arranca(corrida);
    QVERIFY(corrida.waitForStarted());
    // The bulk read is under way once the first chunk is asked for.
    QVERIFY2(QTest::qWaitFor([&] { return Ordenes().contains(ProtocoloZk::CmdLeeBuffer); }, 120000),
             "la lectura no empezo");
    const qsizetype antes = Ordenes().size();
    QElapsedTimer reloj;
    reloj.start();
    corrida.terminate(); // SIGTERM
    // The clock is enabled again and left within two seconds, long before its own timeout.
    const bool soltado = QTest::qWaitFor(
        [&] {
            const QList<quint16> despues = Ordenes().mid(antes);
            const qsizetype habilita = despues.indexOf(ProtocoloZk::CmdHabilita);
            return habilita >= 0 && despues.indexOf(ProtocoloZk::CmdSale, habilita) > habilita;
        },
        2000);
    const qint64 ms = reloj.elapsed();
    QVERIFY2(soltado, qPrintable(QStringLiteral("el reloj no se solto en %1 ms").arg(ms)));
    QVERIFY(m_emulador->Con([](DatosEmulador& d) { return d.habilitado; }));
    QVERIFY2(corrida.waitForFinished(60000), "el programa no termino");
    QCOMPARE(corrida.exitStatus(), QProcess::NormalExit);
    QCOMPARE(corrida.exitCode(), 0);
    // Nothing read was cleared.
    QVERIFY(!Ordenes().contains(ProtocoloZk::CmdBorraFichadas));
    QCOMPARE(Quedan(), kFichadas);
    const QStringList log = LineasLog();
    QVERIFY(!log.isEmpty());
    QVERIFY2(log.last().endsWith(QLatin1String("= Proceso detenido por la senal SIGTERM")), qPrintable(log.last()));

    // The next start runs as always: it reads everything, stores it and clears the clock.
    OpcionesEmulador o = m_emulador->Opciones();
    o.demoraMs = 0;
    m_emulador->Opciones(o);
    QProcess siguiente;
    Arranca(siguiente);
    QVERIFY(siguiente.waitForStarted());
    QVERIFY2(siguiente.waitForFinished(300000), "el siguiente no llego a terminar su corrida");
    QCOMPARE(siguiente.exitStatus(), QProcess::NormalExit);
    QCOMPARE(siguiente.exitCode(), 0);
    QCOMPARE(Quedan(), 0);
    QCOMPARE(LineasArchivo(m_dir->filePath(QStringLiteral("fichadas.txt"))).size(), kFichadas);
    QCOMPARE(FilasFichadas(m_dir->filePath(QStringLiteral("quorvik.mdb"))).size(), kFichadas);
    QVERIFY(LineasLog().contains(QStringLiteral("    - Borrado de registraciones exitoso")));
}

QTEST_GUILESS_MAIN(TstSenalDeParada)
#include "tst_senaldeparada.moc"
