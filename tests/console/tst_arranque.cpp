#include "ArrancaPrograma.h"
#include "CicloProgramado.h"
#include "CicloProgramadoCliente.h"
#include "DialogosGuion.h"
#include "comun/BaseLocal.h"
#include "configuracion/Configuracion.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QMessageBox>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

// Start-up of both editions: the real executables, copied into a folder of
// their own, which then is their program folder, and the same start in process.
class TstArranque : public QObject
{
    Q_OBJECT

private slots:
    void falloDelArchivoEsperaEnUnaCaja_data();
    void falloDelArchivoEsperaEnUnaCaja();
    void falloDelArchivoAvisaYTermina_data();
    void falloDelArchivoAvisaYTermina();
    void corridaDetenidaDejaRastro();
};

void TstArranque::falloDelArchivoEsperaEnUnaCaja_data()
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

// The real executables: a settings file that can't be read no longer ends the
// program in silence. It waits on its box (the box and the end are checked in
// process below), and the bad file is left as it was.
void TstArranque::falloDelArchivoEsperaEnUnaCaja()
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
    QVERIFY(!p.waitForFinished(3000));
    QCOMPARE(p.state(), QProcess::Running);
    p.kill();
    p.waitForFinished();
    if (!contenido.isEmpty()) {
        QFile f(dat);
        QVERIFY(f.open(QIODevice::ReadOnly));
        QCOMPARE(f.readAll(), contenido); // a bad file is never replaced by start-up
    } else {
        QVERIFY(QFileInfo(dat).isDir());
    }
}

void TstArranque::falloDelArchivoAvisaYTermina_data()
{
    QTest::addColumn<bool>("cliente");
    QTest::addColumn<QByteArray>("contenido"); // empty: a folder named Quorvik.dat
    QTest::addColumn<QString>("linea");        // empty: the box names no line
    for (const bool cliente : {false, true}) {
        const char* nombre = cliente ? "Quorvikw" : "quorvik";
        QTest::addRow("%s linea sin igual", nombre) << cliente << QByteArray("Origen\r\n") << "Linea 1: Origen";
        QTest::addRow("%s bandera fuera de 16 bits", nombre)
            << cliente << QByteArray("Frecuencia=5\r\nAutomatico=65536\r\n") << "Linea 2: Automatico=65536";
        QTest::addRow("%s archivo ilegible", nombre) << cliente << QByteArray() << "";
    }
}

// The program's own start-up, either edition: the box comes up over the
// hidden main window, names the file, the line and the reason, and once it is
// answered the program ends with code 1.
void TstArranque::falloDelArchivoAvisaYTermina()
{
    QFETCH(bool, cliente);
    QFETCH(QByteArray, contenido);
    QFETCH(QString, linea);
    QTemporaryDir dir;
    const QString dat = dir.filePath(QStringLiteral("Quorvik.dat"));
    if (contenido.isEmpty()) {
        QVERIFY(QDir(dir.path()).mkdir(QStringLiteral("Quorvik.dat")));
    } else {
        QFile f(dat);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(contenido);
    }

    QStringList vistas;
    QTimer sondeo;
    sondeo.setInterval(50);
    connect(&sondeo, &QTimer::timeout, this, [&] {
        if (auto* caja = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
            vistas << caja->text();
            caja->button(QMessageBox::Ok)->click();
        }
    });
    sondeo.start();
    CreaCiclo ciclo;
    if (cliente)
        ciclo = [](const ProgramaEnMarcha&) -> std::unique_ptr<CicloTimer> {
            return std::make_unique<CicloProgramadoCliente>();
        };
    else
        ciclo = [](const ProgramaEnMarcha& p) -> std::unique_ptr<CicloTimer> {
            return std::make_unique<CicloProgramado>(p.estado, p.tiempo, [](VentanaCorrida&) {});
        };
    const int codigo =
        ArrancaPrograma(dir.path(), cliente ? QStringLiteral("Quorvikw") : QStringLiteral("quorvik"), ciclo);
    sondeo.stop();

    QCOMPARE(codigo, 1);
    QCOMPARE(vistas.size(), 1);
    const QString& texto = vistas.at(0);
    QVERIFY2(texto.startsWith(QStringLiteral("No se puede leer el archivo de configuracion ") + dat),
             qPrintable(texto));
    QCOMPARE(texto.contains(QLatin1String("\nLinea ")), !linea.isEmpty());
    if (!linea.isEmpty())
        QVERIFY2(texto.contains(QLatin1Char('\n') + linea + QStringLiteral("\nMotivo: ")), qPrintable(texto));
    else
        QVERIFY2(texto.contains(QLatin1String("\nMotivo: 53 ")), qPrintable(texto));
    QVERIFY(texto.endsWith(QLatin1String("\nEl programa se cerrara.")));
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

QTEST_MAIN(TstArranque)
#include "tst_arranque.moc"
