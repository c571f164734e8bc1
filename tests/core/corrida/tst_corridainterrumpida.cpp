#include "EmuladorReloj.h"
#include "RegistradoresPrueba.h"
#include "comun/BaseLocal.h"
#include "comun/Formatos.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QSet>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QTest>
#include <memory>
#include <vector>

using namespace RegistrosZk;

// The run killed outright at any point: whatever a clock no longer holds is
// already in the local table, the export file and the clock's own file.
class TstCorridaInterrumpida : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void nadaSePierde_data();
    void nadaSePierde();

private:
    static constexpr int kFichadas = 6;

    // The cards every store holds: the local table, the export file, the clock's file.
    QSet<QString> EnLocal() const;
    QSet<QString> EnArchivo(const QString& nombre) const;
    QSet<QString> EnReloj(int i);
    // Starts the run on the folder and the emulators' ports.
    void Arranca(QProcess& p);
    // How many lines of the run log contain the text so far.
    int Veces(const QString& texto) const;
    void CompruebaQueNadaFalta(const char* momento);
    // The local database as the run makes it, locked by another program until released.
    bool BloqueaBase(QSqlDatabase& otro);

    std::unique_ptr<QTemporaryDir> m_dir;
    std::vector<std::unique_ptr<EmuladorReloj>> m_emuladores;
    std::vector<QSet<QString>> m_originales;
    QStringList m_puertos;
};

void TstCorridaInterrumpida::init()
{
    m_dir = std::make_unique<QTemporaryDir>();
    m_emuladores.clear();
    m_originales.clear();
    m_puertos.clear();
    for (int r = 0; r < 2; ++r) {
        auto e = std::make_unique<EmuladorReloj>();
        QSet<QString> cartas;
        for (int i = 0; i < kFichadas; ++i) {
            const QString tarjeta = QString::number(1001 + 100 * r + i);
            e->AgregaFichada(FichadaDePrueba(tarjeta, QDateTime(QDate(2009, 12, 7), QTime(8, 15 + i, 42)), i % 2));
            cartas.insert(QStringLiteral("0") + tarjeta); // fitted to the five digits of DigitosTarjeta
        }
        // Every answer is slow, so the kill can land anywhere in the exchange.
        OpcionesEmulador o = e->Opciones();
        o.demoraMs = 15;
        e->Opciones(o);
        m_puertos << QString::number(e->EscuchaTcp());
        m_emuladores.push_back(std::move(e));
        m_originales.push_back(cartas);
    }
}

void TstCorridaInterrumpida::cleanup()
{
    m_emuladores.clear();
    m_dir.reset();
}

QSet<QString> TstCorridaInterrumpida::EnLocal() const
{
    QSet<QString> r;
    for (const QString& fila : FilasFichadas(m_dir->filePath(QStringLiteral("quorvik.mdb"))))
        r.insert(fila.section(QLatin1Char(' '), 2, 2));
    return r;
}

QSet<QString> TstCorridaInterrumpida::EnArchivo(const QString& nombre) const
{
    QSet<QString> r;
    for (const QString& linea : LineasArchivo(m_dir->filePath(nombre)))
        r.insert(linea.section(QLatin1Char(' '), 0, 0));
    return r;
}

QSet<QString> TstCorridaInterrumpida::EnReloj(int i)
{
    return m_emuladores[i]->Con([](DatosEmulador& d) {
        QSet<QString> r;
        for (const FichadaZk& f : d.fichadas)
            r.insert(QStringLiteral("0") + f.enrolamiento);
        return r;
    });
}

void TstCorridaInterrumpida::Arranca(QProcess& p)
{
    p.setProgram(QStringLiteral(QUORVIK_CORRIDA_HIJA));
    p.setArguments(QStringList{m_dir->path()} + m_puertos);
    p.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    p.start();
}

int TstCorridaInterrumpida::Veces(const QString& texto) const
{
    QFile f(m_dir->filePath(QStringLiteral("quorvik.log")));
    if (!f.open(QIODevice::ReadOnly))
        return 0;
    return int(Formatos::De1252(f.readAll()).split(QStringLiteral("\r\n")).filter(texto).size());
}

void TstCorridaInterrumpida::CompruebaQueNadaFalta(const char* momento)
{
    const QSet<QString> local = EnLocal();
    const QSet<QString> exportadas = EnArchivo(QStringLiteral("fichadas.txt"));
    for (int i = 0; i < int(m_emuladores.size()); ++i) {
        const QSet<QString> propias = EnArchivo(QStringLiteral("Reg-%1.vlt").arg(i + 1));
        const QSet<QString> fuera = m_originales[size_t(i)] - EnReloj(i);
        for (const QString& tarjeta : fuera) {
            const QByteArray donde =
                QByteArray(momento) + ": reloj " + QByteArray::number(i + 1) + ", tarjeta " + tarjeta.toLatin1();
            QVERIFY2(local.contains(tarjeta), donde + " no esta en fichadas");
            QVERIFY2(exportadas.contains(tarjeta), donde + " no esta en el archivo de exportacion");
            QVERIFY2(propias.contains(tarjeta), donde + " no esta en el archivo del reloj");
        }
    }
}

bool TstCorridaInterrumpida::BloqueaBase(QSqlDatabase& otro)
{
    const QString base = m_dir->filePath(QStringLiteral("quorvik.mdb"));
    if (CreaBaseLocalVacia(base))
        return false;
    for (int i = 0; i < int(m_puertos.size()); ++i) {
        Registrador r = RegistradorDePrueba(i + 1, quint16(m_puertos[i].toUInt()));
        r.rel_archivo = m_dir->filePath(QStringLiteral("Reg-%1.vlt").arg(i + 1));
        if (AgregaRegistrador(base, r))
            return false;
    }
    otro = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("otro-programa"));
    otro.setDatabaseName(base);
    if (!otro.open())
        return false;
    QSqlQuery q(otro);
    return q.exec(QStringLiteral("begin immediate"));
}

void TstCorridaInterrumpida::nadaSePierde_data()
{
    QTest::addColumn<QString>("linea");  // the run is killed once its log shows this text
    QTest::addColumn<int>("vez");        // for the n-th time
    QTest::addColumn<bool>("bloqueada"); // another program holds the local database meanwhile
    QTest::newRow("descargando el primero") << QStringLiteral(" >> Se recibe un registro del reloj") << 3 << false;
    QTest::newRow("tras la ultima fichada del primero")
        << QStringLiteral(" >> fin ciclo descarga de fichadas") << 1 << false;
    QTest::newRow("con los resultados del primero") << QStringLiteral("    - Resultados: ") << 1 << false;
    QTest::newRow("borrado el primero") << QStringLiteral("Borrado de registraciones exitoso") << 1 << false;
    QTest::newRow("conectando el segundo") << QStringLiteral("  > Registrador: R2") << 1 << false;
    QTest::newRow("descargando el segundo") << QStringLiteral(" >> Se recibe un registro del reloj") << 9 << false;
    QTest::newRow("con los resultados del segundo") << QStringLiteral("    - Resultados: ") << 2 << false;
    QTest::newRow("al terminar") << QStringLiteral("Fin del proceso") << 1 << false;
    // The local store refused a punch; the delete rule has not run yet.
    QTest::newRow("fallo la base local") << QStringLiteral(">>>> ") << 1 << true;
}

void TstCorridaInterrumpida::nadaSePierde()
{
    QFETCH(QString, linea);
    QFETCH(int, vez);
    QFETCH(bool, bloqueada);

    QSqlDatabase otro;
    if (bloqueada)
        QVERIFY2(BloqueaBase(otro), qPrintable(otro.lastError().text()));
    QProcess corrida;
    Arranca(corrida);
    QVERIFY2(corrida.waitForStarted(), qPrintable(corrida.errorString()));
    const bool llego =
        QTest::qWaitFor([&] { return Veces(linea) >= vez || corrida.state() == QProcess::NotRunning; }, 60000);
    corrida.kill();
    corrida.waitForFinished();
    if (otro.isValid()) {
        otro.close();
        otro = QSqlDatabase();
        QSqlDatabase::removeDatabase(QStringLiteral("otro-programa"));
    }
    QVERIFY2(llego, "la corrida no llego al punto de la prueba");
    CompruebaQueNadaFalta("tras matar la corrida");
    if (QTest::currentTestFailed())
        return;

    // The next run picks up what the killed one left on the clocks.
    QProcess siguiente;
    Arranca(siguiente);
    QVERIFY(siguiente.waitForFinished(120000));
    QCOMPARE(siguiente.exitStatus(), QProcess::NormalExit);
    QCOMPARE(siguiente.exitCode(), 0);
    for (int i = 0; i < int(m_emuladores.size()); ++i)
        QVERIFY(EnReloj(i).isEmpty());
    CompruebaQueNadaFalta("tras la corrida siguiente");
}

QTEST_GUILESS_MAIN(TstCorridaInterrumpida)
#include "tst_corridainterrumpida.moc"
