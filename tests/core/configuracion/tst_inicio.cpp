/*
 * Checks how the program starts and how it works out its next run, with a fixed clock and scripted
 * dialogs and window standing in for the real ones. The table-driven tests use moments whose
 * results can be worked out by hand. The start tests build a temporary program folder, put a
 * configuration file and sometimes a local database in it, call IniciaPrograma, and compare the
 * resulting EstadoInicio, the boxes shown and the calls the window received. A returned Fallo that
 * tests true means the start failed.
 */
#include "DialogosGuion.h"
#include "VentanaInicioGuion.h"
#include "comun/BaseLocal.h"
#include "comun/Fallo.h"
#include "comun/FuenteTiempo.h"
#include "configuracion/Configuracion.h"
#include "configuracion/EstadoInicio.h"
#include "configuracion/IniciaPrograma.h"
#include "configuracion/ProximaEjecucion.h"

#include <QFile>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QTest>

namespace {

// The text must fit the format exactly, with two digits for each part; otherwise fromString
// returns an invalid QDateTime instead of reporting an error.
QDateTime Momento(const char* fechaHora)
{
    return QDateTime::fromString(QLatin1String(fechaHora), QStringLiteral("yyyy-MM-dd HH:mm:ss"));
}

} // namespace

class TstInicio : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();

    void proximaEjecucion_data();
    void proximaEjecucion();

    void primeraEjecucion_data();
    void primeraEjecucion();
    void sinFilaEsperaQuinceSegundos();
    void creaElArchivoSoloSiFalta();
    void falloDelArranque_data();
    void falloDelArranque();

private:
    QTemporaryDir m_xdg;
};

void TstInicio::initTestCase()
{
    QVERIFY(m_xdg.isValid());
    // Set once before the tests run, so that code following the XDG variable finds an empty
    // temporary folder. The folder is a member because it has to outlive all of them.
    qputenv("XDG_CONFIG_HOME", QFile::encodeName(m_xdg.path()));
}

void TstInicio::proximaEjecucion_data()
{
    QTest::addColumn<int>("cantidad");
    QTest::addColumn<int>("tipo");
    QTest::addColumn<QDateTime>("ahora");
    QTest::addColumn<QString>("hora");
    QTest::addColumn<QDate>("fecha");

    const QDateTime diez = Momento("2024-03-10 10:00:00");
    const QDate dia(2024, 3, 10);
    // The row names give the wait before rounding: a minute counts as 59.9616 s, an hour as
    // 3594.24 s and a second as 0.999648 s. The wait is rounded to whole seconds, so 599.616
    // becomes 600 and gives 10:10:00, while 3594.24 becomes 3594 and gives 10:59:54.
    QTest::newRow("10 minutos: 599.616 s") << 10 << 0 << diez << "10:10:00" << dia;
    QTest::newRow("1 hora: 3594.24 s") << 1 << 2 << diez << "10:59:54" << dia;
    QTest::newRow("1 segundo: 0.999648 s") << 1 << 1 << diez << "10:00:01" << dia;
    QTest::newRow("cantidad 0") << 0 << 0 << diez << "10:00:00" << dia;
    // Tipo 5 gives the same 10:59:54 as tipo 2, so a tipo outside the usual ones is not rejected.
    QTest::newRow("tipo 5 cuenta en horas") << 1 << 5 << diez << "10:59:54" << dia;
    // Sixty minutes differ from one hour here: 60 x 59.9616 = 3597.696 s, rounded to 3598, against
    // 3594 in the hour row.
    QTest::newRow("60 minutos") << 60 << 0 << diez << "10:59:58" << dia;
    QTest::newRow("pasada la medianoche")
        << 10 << 0 << Momento("2024-03-10 23:54:59") << "00:04:59" << QDate(2024, 3, 11);
    // 30 x 0.999648 = 29.98944 s rounds to 30, and 2024 is a leap year, so the date goes from 29
    // February to 1 March.
    QTest::newRow("fin de mes") << 30 << 1 << Momento("2024-02-29 23:59:45") << "00:00:15" << QDate(2024, 3, 1);
    // 65000 x 0.999648 = 64977.12 s, which is 18:02:57, so the run falls on the next day. The
    // amount is also above 32767 and would not fit a qint16.
    QTest::newRow("65000 segundos") << 65000 << 1 << diez << "04:02:57" << QDate(2024, 3, 11);
}

void TstInicio::proximaEjecucion()
{
    QFETCH(int, cantidad);
    QFETCH(int, tipo);
    QFETCH(QDateTime, ahora);
    QFETCH(QString, hora);
    QFETCH(QDate, fecha);
    Configuracion cfg;
    cfg.FrecuenciaTipo = qint16(tipo);
    const RelojFijo reloj(ahora);
    const ProximaVez p = ProximaEjecucion(cantidad, cfg, reloj);
    QCOMPARE(p.hora, hora);
    QCOMPARE(p.fecha, fecha);
}

void TstInicio::primeraEjecucion_data()
{
    QTest::addColumn<QString>("inicio"); // com_inicio
    QTest::addColumn<QDateTime>("ahora");
    QTest::addColumn<QString>("proximo");
    QTest::addColumn<QDate>("fecha");

    const QDate dia(2024, 3, 10);
    // While the current time is earlier than com_inicio, the first run is at com_inicio; from that
    // same second on, it is 15 seconds from now.
    QTest::newRow("antes del inicio") << "08:00:00" << Momento("2024-03-10 07:59:59") << "08:00:00" << dia;
    QTest::newRow("en el inicio") << "08:00:00" << Momento("2024-03-10 08:00:00") << "08:00:15" << dia;
    QTest::newRow("despues del inicio") << "08:00:00" << Momento("2024-03-10 13:20:00") << "13:20:15" << dia;
    QTest::newRow("inicio vacio") << "" << Momento("2024-03-10 07:00:00") << "07:00:15" << dia;
    // Compared as text, "13:00:00" comes before "8:00:00" because '1' sorts before '8'. The start
    // therefore still counts as ahead, at five hours past it, and keeps today's date.
    QTest::newRow("sin cero inicial se compara como texto")
        << "8:00:00" << Momento("2024-03-10 13:00:00") << "8:00:00" << dia;
    QTest::newRow("cerca de medianoche") << "00:00:00" << Momento("2024-03-10 23:59:50") << "00:00:05"
                                         << QDate(2024, 3, 11);
}

void TstInicio::primeraEjecucion()
{
    QFETCH(QString, inicio);
    QFETCH(QDateTime, ahora);
    QFETCH(QString, proximo);
    QFETCH(QDate, fecha);

    QTemporaryDir dir;
    const QString base = dir.filePath(QStringLiteral("quorvik.mdb"));
    QVERIFY(!CreaBaseLocalVacia(base));
    {
        // The inner block closes the connection and its query before IniciaPrograma opens the same
        // database.
        ConexionLocal c(base);
        QVERIFY(!c.Abre());
        QSqlQuery q(c.Db());
        q.prepare(QStringLiteral("update cfgcomunicacion set com_inicio = ?"));
        q.addBindValue(inicio);
        QVERIFY(q.exec());
    }
    QFile f(RutaArchivoConfiguracion(dir.path()));
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write("DirQuorvikBD=" + QFile::encodeName(base) + "\r\n");
    f.close();

    EstadoInicio e;
    DialogosGuion d;
    VentanaInicioGuion v;
    const RelojFijo reloj(ahora);
    QVERIFY(!IniciaPrograma(dir.path(), e, d, v, reloj));
    QVERIFY(d.cajas.isEmpty());
    QCOMPARE(e.carpetaPrograma, dir.path());
    QCOMPARE(e.NombreDSN, QStringLiteral("Quorvik"));
    QCOMPARE(e.OcultarAlActivar, qint16(-1));
    QCOMPARE(e.cfg.InicioComunicacion, inicio);
    QCOMPARE(e.ProximoProceso, proximo);
    QCOMPARE(e.FechaProximoProceso, fecha);
    // The exact list also fixes the order: the label is filled in before the modal window opens.
    const QStringList esperado{QStringLiteral("lblProximoProceso=Proxima ejecucion: ") + proximo +
                                   QStringLiteral(". Hora actual: ") + ahora.toString(QStringLiteral("HH:mm:ss")),
                               QStringLiteral("MuestraModal")};
    QCOMPARE(v.llamadas, esperado);
}

void TstInicio::sinFilaEsperaQuinceSegundos()
{
    // First start: no file, the default path names no database and the
    // operator declines the search. The row is not read, com_inicio stays empty.
    QTemporaryDir dir;
    EstadoInicio e;
    DialogosGuion d;
    d.Responde(Dialogos::Respuesta::No);
    VentanaInicioGuion v;
    const RelojFijo reloj(Momento("2024-03-10 07:59:59"));
    QVERIFY(!IniciaPrograma(dir.path(), e, d, v, reloj));
    QCOMPARE(d.cajas.size(), 1);
    QVERIFY(e.cfg.InicioComunicacion.isEmpty());
    QCOMPARE(e.cfg.Frecuencia, 10);
    // An empty com_inicio is never later than the current time, so 07:59:59 plus 15 seconds gives
    // 08:00:14.
    QCOMPARE(e.ProximoProceso, QStringLiteral("08:00:14"));
    QCOMPARE(v.llamadas.last(), QStringLiteral("MuestraModal"));
}

void TstInicio::creaElArchivoSoloSiFalta()
{
    QTemporaryDir dir;
    const QString ruta = RutaArchivoConfiguracion(dir.path());
    const RelojFijo reloj(Momento("2024-03-10 10:00:00"));
    {
        EstadoInicio e;
        DialogosGuion d;
        VentanaInicioGuion v;
        QVERIFY(!IniciaPrograma(dir.path(), e, d, v, reloj));
        QVERIFY(QFile::exists(ruta));
        QCOMPARE(e.cfg.claveBD, QStringLiteral("quillbark"));
    }
    QFile f(ruta);
    QVERIFY(f.open(QIODevice::WriteOnly));
    // A file with a single key: what it leaves out must not be filled in from the defaults that a
    // missing file brings.
    f.write("DigitosTarjeta=9\r\n");
    f.close();
    EstadoInicio e;
    DialogosGuion d;
    VentanaInicioGuion v;
    QVERIFY(!IniciaPrograma(dir.path(), e, d, v, reloj));
    QCOMPARE(e.cfg.DigitosTarjeta, qint16(9));
    QVERIFY(e.cfg.claveBD.isEmpty());
    QVERIFY(f.open(QIODevice::ReadOnly));
    // Byte for byte the same, so starting the program did not rewrite a file that was already
    // there.
    QCOMPARE(f.readAll(), QByteArray("DigitosTarjeta=9\r\n"));
}

void TstInicio::falloDelArranque_data()
{
    QTest::addColumn<QByteArray>("contenido"); // Quorvik.dat; empty: the folder is gone
    QTest::addColumn<bool>("otraRutaMala");
    QTest::addColumn<int>("numero");
    QTest::addColumn<int>("cajas"); // a file that can't be read is shown before the end
    QTest::newRow("linea sin igual") << QByteArray("Origen\r\n") << false << 9 << 1;
    // 70000 does not fit a qint16, whose largest value is 32767.
    QTest::newRow("bandera fuera de rango") << QByteArray("LinkVX=70000\r\n") << false << 6 << 1;
    QTest::newRow("carpeta que no existe") << QByteArray() << false << int(ErrorEjecucion::FaltaCarpeta) << 0;
    QTest::newRow("la ruta elegida tampoco abre")
        << QByteArray("DirQuorvikBD=App.Path\r\n") << true << int(Fallo::Generico) << 1;
}

void TstInicio::falloDelArranque()
{
    QFETCH(QByteArray, contenido);
    QFETCH(bool, otraRutaMala);
    QFETCH(int, numero);
    QFETCH(int, cajas);
    QTemporaryDir dir;
    QString carpeta = dir.path();
    if (contenido.isEmpty()) {
        carpeta = dir.filePath(QStringLiteral("no-existe"));
    } else {
        QFile f(RutaArchivoConfiguracion(carpeta));
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(contenido);
    }
    EstadoInicio e;
    DialogosGuion d;
    if (otraRutaMala) {
        d.Responde(Dialogos::Respuesta::Si);
        d.EligeRuta(dir.filePath(QStringLiteral("Quorvik.dat"))); // a file, but no database
    }
    VentanaInicioGuion v;
    const RelojFijo reloj(Momento("2024-03-10 10:00:00"));
    const Fallo f = IniciaPrograma(carpeta, e, d, v, reloj);
    QCOMPARE(f.numero, numero);
    // Nothing more happens: no next-run label, no window.
    for (const QString& l : v.llamadas)
        QVERIFY2(l.startsWith(QLatin1String("txtDirQuorvik=")), qPrintable(l));
    QCOMPARE(d.cajas.size(), cajas);
    // In the otraRutaMala row the one box is the question about the database, so only the other
    // rows are checked for the name of the file that could not be read.
    if (!otraRutaMala && cajas > 0)
        QVERIFY(d.cajas.at(0).texto.contains(QLatin1String("Quorvik.dat")));
}

// The class has Q_OBJECT inside a .cpp file, so its generated .moc must be included after the
// class or the test does not link.
QTEST_GUILESS_MAIN(TstInicio)
#include "tst_inicio.moc"
