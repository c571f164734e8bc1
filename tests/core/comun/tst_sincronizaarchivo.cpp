#include "comun/Fallo.h"
#include "comun/SincronizaArchivo.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTest>

// What the system holds of a file taken down to the disk, for the file the
// run keeps open and for one named by its path.
class TstSincronizaArchivo : public QObject
{
    Q_OBJECT

private slots:
    void sincronizaLlevaAlDisco();
};

void TstSincronizaArchivo::sincronizaLlevaAlDisco()
{
    QTemporaryDir dir;
    const QByteArray linea("00042 07/12/2009 20:10 01 20\r\n");
    // The export file open for appending, as the run leaves it, its line
    // flushed to the system; a clock's own file written and closed.
    QFile exportacion(dir.filePath(QStringLiteral("export.txt")));
    QVERIFY(exportacion.open(QIODevice::WriteOnly | QIODevice::Append));
    QCOMPARE(exportacion.write(linea), qint64(linea.size()));
    QVERIFY(exportacion.flush());
    const QString rutaReloj = dir.filePath(QStringLiteral("Reg-1.vlt"));
    QFile reloj(rutaReloj);
    QVERIFY(reloj.open(QIODevice::WriteOnly | QIODevice::Append));
    QCOMPARE(reloj.write(linea), qint64(linea.size()));
    reloj.close();

    QVERIFY(!SincronizaArchivo(exportacion));
    QVERIFY(!SincronizaArchivo(rutaReloj));
    QCOMPARE(SincronizaArchivo(dir.filePath(QStringLiteral("no/existe.vlt"))).numero, ErrorEjecucion::FaltaCarpeta);
    QVERIFY(SincronizaArchivo(dir.filePath(QStringLiteral("falta.vlt"))));
}

QTEST_GUILESS_MAIN(TstSincronizaArchivo)
#include "tst_sincronizaarchivo.moc"
