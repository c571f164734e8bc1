#include "BaseLocal.h"
#include "Configuracion.h"
#include "DialogosGuion.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

// The real executables, copied into a folder of their own, which then is their
// program folder.
class TstArranque : public QObject
{
    Q_OBJECT

private slots:
    void falloSinMensajeYCodigoDistintoDeCero_data();
    void falloSinMensajeYCodigoDistintoDeCero();
    void corridaDetenidaDejaRastro();
};

void TstArranque::falloSinMensajeYCodigoDistintoDeCero_data()
{
    QTest::addColumn<QString>("programa");
    QTest::addColumn<QByteArray>("contenido"); // Quorvik.dat; empty: a folder of that name
    for (const char* exe : {QUORVIK_EXE, QUORVIKW_EXE}) {
        const QString nombre = QFileInfo(QString::fromLocal8Bit(exe)).fileName();
        QTest::addRow("%s linea sin igual", qPrintable(nombre))
            << QString::fromLocal8Bit(exe) << QByteArray("Origen\r\n");
        QTest::addRow("%s bandera no numerica", qPrintable(nombre))
            << QString::fromLocal8Bit(exe) << QByteArray("Frecuencia=5\r\nAutomatico=si\r\n");
        QTest::addRow("%s archivo ilegible", qPrintable(nombre)) << QString::fromLocal8Bit(exe) << QByteArray();
    }
}

void TstArranque::falloSinMensajeYCodigoDistintoDeCero()
{
    QFETCH(QString, programa);
    QFETCH(QByteArray, contenido);
    QTemporaryDir dir;
    const QString copia = dir.filePath(QFileInfo(programa).fileName());
    QVERIFY(QFile::copy(programa, copia));
    const QString dat = dir.filePath(QStringLiteral("Quorvik.dat"));
    if (contenido.isEmpty()) {
        QVERIFY(QDir(dir.path()).mkdir(QStringLiteral("Quorvik.dat")));
    } else {
        QFile f(dat);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(contenido);
    }

    QProcess p;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    env.insert(QStringLiteral("XDG_CONFIG_HOME"), dir.filePath(QStringLiteral("config")));
    p.setProcessEnvironment(env);
    p.setWorkingDirectory(QDir::tempPath()); // the program folder is the executable's, not this
    p.start(copia, {});
    QVERIFY(p.waitForStarted());
    // A box would wait for an answer forever; the program must end by itself.
    QVERIFY2(p.waitForFinished(60000), "el programa quedo esperando");
    QCOMPARE(p.exitStatus(), QProcess::NormalExit);
    QVERIFY(p.exitCode() != 0);
    if (!contenido.isEmpty()) {
        QFile f(dat);
        QVERIFY(f.open(QIODevice::ReadOnly));
        QCOMPARE(f.readAll(), contenido); // a bad file is never replaced by start-up
    }
}

// The ATT2000 origin with a data source that does not exist, in the real
// program: the run stops as always, and its log says why and that it stopped.
void TstArranque::corridaDetenidaDejaRastro()
{
    QTemporaryDir dir;
    const QString programa = QString::fromLocal8Bit(QUORVIK_EXE);
    const QString copia = dir.filePath(QFileInfo(programa).fileName());
    QVERIFY(QFile::copy(programa, copia));
    Configuracion cfg = ConfiguracionPredeterminada();
    cfg.DirQuorvikBD = dir.filePath(QStringLiteral("quorvik.mdb"));
    QVERIFY(!CreaBaseLocalVacia(cfg.DirQuorvikBD));
    cfg.Automatico = 1;
    cfg.CerrarAlEjecutar = 1;
    cfg.Origen = 1;
    cfg.LinkTXT = 1;
    cfg.DirTXT = dir.filePath(QStringLiteral("salida.txt"));
    DialogosGuion dialogos;
    QVERIFY(!GrabaConfiguracion(cfg, dir.path(), dialogos));

    // A driver manager of the test's own, which knows no "Quorvik" data source.
    QVERIFY(QDir(dir.path()).mkdir(QStringLiteral("odbc")));
    QProcess p;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    env.insert(QStringLiteral("XDG_CONFIG_HOME"), dir.filePath(QStringLiteral("config")));
    env.insert(QStringLiteral("ODBCSYSINI"), dir.filePath(QStringLiteral("odbc")));
    env.insert(QStringLiteral("ODBCINI"), dir.filePath(QStringLiteral("odbc/odbc.ini")));
    p.setProcessEnvironment(env);
    p.setWorkingDirectory(QDir::tempPath());
    p.start(copia, {});
    QVERIFY(p.waitForStarted());
    QVERIFY2(p.waitForFinished(120000), "el programa no corrio");
    QCOMPARE(p.exitStatus(), QProcess::NormalExit);
    QCOMPARE(p.exitCode(), 0);

    QFile log(dir.filePath(QStringLiteral("quorvik.log")));
    QVERIFY(log.open(QIODevice::ReadOnly));
    const QStringList lineas = QString::fromLatin1(log.readAll()).split(QStringLiteral("\r\n"));
    const qsizetype desde = lineas.indexOf(QStringLiteral("  > Desde BD. Primer LogId= 1"));
    QVERIFY2(desde > 0, qPrintable(lineas.join(QLatin1Char('\n'))));
    QVERIFY2(lineas.value(desde + 1).startsWith(QLatin1String("Error: -2147467259. ")) &&
                 lineas.value(desde + 1).contains(QLatin1String("not found")),
             qPrintable(lineas.value(desde + 1)));
    QVERIFY2(lineas.value(desde + 2).endsWith(QLatin1String("= Proceso detenido por el error anterior")),
             qPrintable(lineas.value(desde + 2)));
    QCOMPARE(lineas.value(desde + 3), QString()); // the end of the file
    QCOMPARE(lineas.size(), desde + 4);
}

QTEST_GUILESS_MAIN(TstArranque)
#include "tst_arranque.moc"
