#include "BancoCorrida.h"
#include "DialogosGuion.h"
#include "EmuladorReloj.h"
#include "LogMemoria.h"
#include "ProgramaEnCarpeta.h"
#include "RegistradoresPrueba.h"
#include "TablaParadox.h"
#include "VentanaInicioGuion.h"
#include "comun/BaseLocal.h"
#include "comun/FuenteTiempo.h"
#include "comun/RotaArchivo.h"
#include "configuracion/Configuracion.h"
#include "configuracion/EstadoInicio.h"
#include "configuracion/IniciaPrograma.h"
#include "configuracion/InstanciaUnica.h"
#include "destinos/DestinoVeltra.h"
#include "destinos/EntornoEscritura.h"
#include "destinos/Fichada.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QProcess>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QTest>
#include <sys/stat.h>

using namespace RegistrosZk;

// Under umask 022, every file the program makes in its folder, from its first
// start through a run to each destination, gives other accounts nothing; the
// group keeps what the umask leaves it. A file that was there keeps its mode.
// The real program runs to the export, the clock's own file and Orvo; the
// Veltra Control writer, which needs a server, writes its log in the test.
class TstModosArchivo : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void primerArranqueYCorrida();

private:
    mode_t m_mascaraPrevia = 0;
};

void TstModosArchivo::initTestCase()
{
    m_mascaraPrevia = ::umask(022);
}

void TstModosArchivo::cleanupTestCase()
{
    ::umask(m_mascaraPrevia);
}

void TstModosArchivo::primerArranqueYCorrida()
{
    QTemporaryDir dir;
    QTemporaryDir orvo; // the other product's table and INI, outside the program folder
    const QString carpeta = dir.path();
    qputenv("XDG_CONFIG_HOME", QFile::encodeName(dir.filePath(QStringLiteral("config"))));

    // The first start: Quorvik.dat and the password's secret made by
    // start-up, and the folder's lock.
    {
        EstadoInicio e;
        DialogosGuion d;
        d.Responde(Dialogos::Respuesta::No);
        VentanaInicioGuion v;
        const RelojFijo reloj(QDateTime(QDate(2024, 3, 10), QTime(10, 0)));
        QVERIFY(!IniciaPrograma(carpeta, e, d, v, reloj));
        QVERIFY(TomaInstanciaUnica(carpeta, d));
    }
    const QString dat = RutaArchivoConfiguracion(carpeta);
    QCOMPARE(ModoDe(dat), mode_t(0640));

    // The build's empty database and a run of the real program to every
    // destination it writes in its folder, the clock's own file among them.
    EmuladorReloj emulador;
    for (int i = 0; i < 3; ++i)
        emulador.AgregaFichada(
            FichadaDePrueba(QString::number(1001 + i), QDateTime(QDate(2009, 12, 7), QTime(8, 15 + i, 42)), 0));
    const quint16 puerto = emulador.EscuchaTcp();
    QVERIFY(puerto != 0);
    const QString programa = ProgramaEnCarpeta::Prepara(carpeta, QStringLiteral(QUORVIK_EXE), puerto);
    QVERIFY(!programa.isEmpty());
    QCOMPARE(ModoDe(dat), mode_t(0640));
    Configuracion cfg;
    QVERIFY(!LeeArchivoConfiguracion(dat, cfg));
    {
        ConexionLocal c(cfg.DirQuorvikBD);
        QVERIFY(!c.Abre());
        QSqlQuery q(c.Db());
        q.prepare(QStringLiteral("update registradores set rel_archivo = ?"));
        q.addBindValue(dir.filePath(QStringLiteral("reloj1.txt")));
        QVERIFY(q.exec());
    }
    cfg.LinkORVO = 1;
    cfg.debugORVO = 1;
    cfg.DirORVO = orvo.path();
    cfg.DirINIorvo = orvo.filePath(QStringLiteral("orvo.ini"));
    QCOMPARE(TablaParadox::Crea(orvo.filePath(QStringLiteral("registra.db")), TablaParadox::Registra8()), QString());
    EscribeArchivo(cfg.DirINIorvo, "[Orvo]\r\nUltimaLectura=01/01/2009 00:00\r\n");
    DialogosGuion dialogos;
    QVERIFY(!GrabaConfiguracion(cfg, carpeta, dialogos));
    QVERIFY(dialogos.cajas.isEmpty());
    // The operator closed Quorvik.dat further; the run's rewrite keeps that.
    QVERIFY(::chmod(QFile::encodeName(dat).constData(), 0600) == 0);
    // A full export from an earlier run, which the run moves aside.
    EscribeArchivo(cfg.DirTXT, QByteArray(300001, 'x'));
    QVERIFY(::chmod(QFile::encodeName(cfg.DirTXT).constData(), 0640) == 0);

    QProcess p;
    ProgramaEnCarpeta::Arranca(p, programa, carpeta);
    QVERIFY(p.waitForStarted());
    QVERIFY2(p.waitForFinished(120000), "el programa no termino su corrida");
    QCOMPARE(p.exitStatus(), QProcess::NormalExit);
    QCOMPARE(p.exitCode(), 0);
    QCOMPARE(LineasArchivo(cfg.DirTXT).size(), 3);

    // The local database open the program's way, with its -wal and -shm files.
    ConexionLocal c(cfg.DirQuorvikBD);
    QVERIFY(!c.Abre());
    QSqlQuery q(c.Db());
    QVERIFY(q.exec(QStringLiteral("select count(*) from fichadas")));
    QVERIFY(q.next());
    QCOMPARE(q.value(0).toInt(), 3);

    // vx.log, which the Veltra Control writer opens for each punch when its
    // debug is on, before it reaches the server.
    {
        Configuracion vx = cfg;
        vx.debugVX = 1;
        LogMemoria log;
        const RelojFijo reloj(QDateTime(QDate(2009, 12, 7), QTime(9, 0)));
        EntornoEscritura e{vx, log, carpeta, reloj};
        Fichada f = ArmaFichada(QStringLiteral("2009-12-07 08:15:42"), QStringLiteral("1001"), QStringLiteral("1"),
                                QStringLiteral("0"), 5);
        QSqlDatabase sinServidor;
        QCOMPARE(GrabaVeltraControl(f, sinServidor, e), qint16(0));
    }

    QStringList vistos;
    QDirIterator it(carpeta, QDir::Files | QDir::Hidden | QDir::System, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString ruta = it.next();
        const QString nombre = QDir(carpeta).relativeFilePath(ruta);
        if (nombre == QLatin1String("quorvik") || nombre.startsWith(QLatin1String("runtime/")))
            continue; // the executable and the session's runtime folder, the test's
        vistos << nombre;
        const mode_t modo = ModoDe(ruta);
        QVERIFY2(modo == 0640 || modo == 0600, qPrintable(nombre + QStringLiteral(": %1").arg(modo, 0, 8)));
    }
    const QString rotada = QFileInfo(CopiaRotada(cfg.DirTXT, QDate::currentDate(), 1)).fileName();
    for (const QString& esperado :
         {QStringLiteral("Quorvik.dat"), QStringLiteral("quorvik.mdb"), QStringLiteral("quorvik.mdb-wal"),
          QStringLiteral("quorvik.mdb-shm"), QStringLiteral("quorvik.log"), QStringLiteral("vx.log"),
          QStringLiteral("orvo.log"), QStringLiteral("fichadas.txt"), rotada, QStringLiteral("reloj1.txt"),
          InstanciaUnica::NombreArchivo()})
        QVERIFY2(vistos.contains(esperado), qPrintable(esperado + QStringLiteral(" no esta: ") + vistos.join(u' ')));
    QVERIFY2(!vistos.filter(QStringLiteral("config/quorvik/")).isEmpty(), qPrintable(vistos.join(u' ')));
    QCOMPARE(ModoDe(dat), mode_t(0600));
}

QTEST_GUILESS_MAIN(TstModosArchivo)
#include "tst_modosarchivo.moc"
