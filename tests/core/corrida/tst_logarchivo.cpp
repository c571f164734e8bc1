#include "comun/Fallo.h"
#include "comun/FuenteTiempo.h"
#include "corrida/LogArchivo.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>
#include <ctime>

namespace {

QStringList Pasos(std::initializer_list<const char*> pasos)
{
    QStringList r;
    for (const char* p : pasos)
        r.append(QString::fromLatin1(p));
    return r;
}

} // namespace

class TstLogArchivo : public QObject
{
    Q_OBJECT

private slots:
    void formasDeLinea();
    void agregaOCreaDeNuevo();
    void carpetaInexistente();
    void zonaDeLasLineasFechadas_data();
    void zonaDeLasLineasFechadas();
    void cleanup();

private:
    static QByteArray Lee(const QString& ruta)
    {
        QFile f(ruta);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }
};

void TstLogArchivo::formasDeLinea()
{
    QTemporaryDir dir;
    const QString ruta = dir.filePath(QStringLiteral("quorvik.log"));
    RelojFijo reloj(QDateTime(QDate(2009, 12, 7), QTime(0, 0, 5)));
    LogArchivo log(reloj);
    QVERIFY(!log.Abre(ruta, false));
    log.LineaFechada(QStringLiteral(" Apertura normal archivo log. "));
    log.LineaSimple(QString());
    log.LineaSimple(QStringLiteral("    - Se grabó año"));
    // Each line is on disk as soon as it is written, while the log is still open.
    QCOMPARE(Lee(ruta), QByteArray("07/12/2009 00:00:05 Apertura normal archivo log. \r\n\r\n"
                                   "    - Se grab\xf3 a\xf1o\r\n"));
    log.Cierra();
    log.LineaSimple(QStringLiteral("tras cerrar"));
    QVERIFY(!Lee(ruta).contains("tras cerrar"));
}

void TstLogArchivo::agregaOCreaDeNuevo()
{
    QTemporaryDir dir;
    const QString ruta = dir.filePath(QStringLiteral("quorvik.log"));
    QFile f(ruta);
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write("viejo\r\n");
    f.close();
    RelojFijo reloj(QDateTime(QDate(2009, 12, 7), QTime(20, 10, 18)));
    {
        LogArchivo log(reloj);
        QVERIFY(!log.Abre(ruta, false));
        log.LineaSimple(QStringLiteral("a"));
    }
    QCOMPARE(Lee(ruta), QByteArray("viejo\r\na\r\n"));
    {
        LogArchivo log(reloj);
        QVERIFY(!log.Abre(ruta, true));
        log.LineaSimple(QStringLiteral("b"));
    }
    QCOMPARE(Lee(ruta), QByteArray("b\r\n"));
}

void TstLogArchivo::carpetaInexistente()
{
    QTemporaryDir dir;
    RelojFijo reloj;
    LogArchivo log(reloj);
    const Fallo f = log.Abre(dir.filePath(QStringLiteral("no/hay/quorvik.log")), false);
    QCOMPARE(f.numero, ErrorEjecucion::FaltaCarpeta);
    QVERIFY(!log.Abierto());
    log.LineaSimple(QStringLiteral("nada")); // no crash, nothing written
}

void TstLogArchivo::cleanup()
{
    qunsetenv("TZ");
    tzset();
}

void TstLogArchivo::zonaDeLasLineasFechadas_data()
{
    // Each step: the zone the system has from then on, seconds past the row's
    // first instant, and the date and time its dated line shows.
    QTest::addColumn<QDateTime>("inicio");
    QTest::addColumn<QStringList>("pasos");
    const QDateTime verano(QDate(2024, 3, 31), QTime(0, 59, 30), Qt::UTC);
    const QDateTime junio(QDate(2024, 6, 1), QTime(12, 0, 0), Qt::UTC);
    // At 01:00 UTC Madrid's clocks go from 02:00 to 03:00.
    QTest::newRow("cambio de horario") << verano
                                       << Pasos({"Europe/Madrid|0|31/03/2024 01:59:30",
                                                 "Europe/Madrid|50|31/03/2024 02:00:20",
                                                 "Europe/Madrid|60|31/03/2024 03:00:30",
                                                 "Europe/Madrid|61|31/03/2024 03:00:31"});
    QTest::newRow("cambio de zona del sistema")
        << junio
        << Pasos({"America/Argentina/Buenos_Aires|0|01/06/2024 09:00:00", "Europe/Madrid|59|01/06/2024 09:00:59",
                  "Europe/Madrid|60|01/06/2024 14:01:00"});
    QTest::newRow("reloj atrasado") << junio
                                    << Pasos({"America/Argentina/Buenos_Aires|0|01/06/2024 09:00:00",
                                              "Europe/Madrid|-3600|01/06/2024 13:00:00"});
}

// The dated lines do not ask for the zone each time, yet a change of daylight
// saving time or of the system's zone shows within a minute.
void TstLogArchivo::zonaDeLasLineasFechadas()
{
    QFETCH(QDateTime, inicio);
    QFETCH(QStringList, pasos);
    QTemporaryDir dir;
    const QString ruta = dir.filePath(QStringLiteral("quorvik.log"));
    qint64 instante = 0;
    const RelojSistema reloj([&instante] { return instante; });
    LogArchivo log(reloj);
    QVERIFY(!log.Abre(ruta, false));
    QByteArray esperado;
    for (const QString& paso : pasos) {
        const QStringList p = paso.split(QLatin1Char('|'));
        qputenv("TZ", p[0].toUtf8());
        tzset();
        // A quarter of a second past: shown as its whole second.
        instante = inicio.toMSecsSinceEpoch() + p[1].toLongLong() * 1000 + 250;
        log.LineaFechada(QStringLiteral(" x"));
        esperado += p[2].toLatin1() + " x\r\n";
    }
    QCOMPARE(Lee(ruta), esperado);
}

QTEST_GUILESS_MAIN(TstLogArchivo)
#include "tst_logarchivo.moc"
