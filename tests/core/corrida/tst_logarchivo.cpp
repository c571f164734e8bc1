#include "comun/FuenteTiempo.h"
#include "comun/Numeros.h"
#include "corrida/LogArchivo.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

class TstLogArchivo : public QObject
{
    Q_OBJECT

private slots:
    void formasDeLinea();
    void agregaOCreaDeNuevo();
    void carpetaInexistente();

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

QTEST_GUILESS_MAIN(TstLogArchivo)
#include "tst_logarchivo.moc"
