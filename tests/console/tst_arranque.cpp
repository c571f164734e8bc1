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

QTEST_GUILESS_MAIN(TstArranque)
#include "tst_arranque.moc"
