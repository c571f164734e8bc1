/*
 * Checks the Veltra writer in three ways: the connection texts alone, the exact statements through
 * a DriverGrabador that records them, and real rows on Firebird and PostgreSQL. initTestCase
 * creates the tables on the servers that are present and notes them in m_hechos, which init uses
 * to reset the rows before a test and cleanupTestCase to drop the tables. A typical server test
 * fills a Llamada from CfgServidor, writes through Graba on one connection and reads the result
 * through another. The writer answers -1 for an inserted punch and 0 for a duplicate or a failure.
 */
#include "DriverGrabador.h"
#include "Servidores.h"
#include "comun/BaseLocal.h"
#include "comun/ConexionSql.h"
#include "comun/FuenteTiempo.h"
#include "comun/LogCorrida.h"
#include "configuracion/Configuracion.h"
#include "destinos/ConexionVeltra.h"
#include "destinos/DestinoVeltra.h"
#include "destinos/EntornoEscritura.h"
#include "destinos/Fichada.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QRegularExpression>
#include <QSet>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QTemporaryDir>
#include <QTest>
#include <QThread>
#include <atomic>
#include <memory>

namespace {

// The [F] prefix tells dated lines from plain ones, so a test can also check which of the two
// methods was called.
class LogMemoria final : public LogCorrida
{
public:
    QStringList lineas;
    void LineaFechada(const QString& t) override { lineas << QStringLiteral("[F]") + t; }
    void LineaSimple(const QString& t) override { lineas << t; }
};

// PostgreSQL tables live in a schema of their own, so nothing else in the
// shared test database is touched.
const QString EsquemaPg = QStringLiteral("quorvik_veltra_prueba");

// Gives the configuration as the result and the ODBC text through txtODBC. Any name other than
// firebird gets the PostgreSQL settings.
Configuracion CfgServidor(const QString& servidor, QString& txtODBC)
{
    Configuracion c;
    c.LinkVX = 1;
    // Five digits turn card "42" into "00042", the form stored in the persona rows of init.
    c.DigitosTarjeta = 5;
    // With 5 minutes, a punch at 20:10:18 is compared with rows from 20:05:18 on.
    c.MinutosDuplicado = 5;
    if (servidor == QLatin1String("firebird")) {
        const auto fb = Servidores::DatosFirebird();
        c.tipoBDVX = 0;
        // 0 makes the writer send dates day first, as in 07.12.2009; 1 makes it send them year
        // first, as in 2009.12.07.
        c.FormatoFecha = 0;
        c.DirVX = fb.host + QLatin1Char(':') + fb.base;
        c.userBD = fb.usuario;
        c.claveBD = fb.clave;
        // Kept and saved, but they must not matter.
        c.DriverODBC = QStringLiteral("Firebird/InterBase(r) driver");
        c.DirFBVX = QStringLiteral("C:\\Archivos\\fbclient.dll");
        // Firebird takes its address, user and password from the configuration, so a text left
        // over from an earlier call must not remain here.
        txtODBC.clear();
    } else {
        c.tipoBDVX = 3;
        c.FormatoFecha = 1;
        txtODBC = Servidores::DatosPostgres().TextoOdbc();
    }
    return c;
}

// Turns the servidor column into the macro of that server. Any text but firebird means PostgreSQL,
// so a test whose column may be empty has to check that before calling.
void RequiereServidor(const QString& servidor)
{
    if (servidor == QLatin1String("firebird"))
        QUORVIK_REQUIERE_FIREBIRD();
    else
        QUORVIK_REQUIERE_POSTGRES();
}

// Opens the run's connection the way the run does; PostgreSQL then gets the
// fixture schema and its month-first DateStyle, whatever the server's default.
Fallo AbreServidor(const QString& servidor, ConexionSql& conexion)
{
    QString txt;
    const Configuracion c = CfgServidor(servidor, txt);
    Fallo f = AbreConexionVeltra(c, txt, conexion);
    // Firebird needs no session settings, so it leaves here, as a failed open does.
    if (f || servidor != QLatin1String("postgres"))
        return f;
    QSqlQuery q(conexion.Db());
    // Both settings belong to the session, so they are repeated on every connection opened here.
    // Month-first is the awkward case on purpose of the check: text such as 07.12.2009, read with
    // this setting, would be 12 July, so a day-first date must reach the server with its order
    // made clear.
    if (!q.exec(QStringLiteral("set search_path to ") + EsquemaPg) ||
        !q.exec(QStringLiteral("set DateStyle to 'ISO, MDY'")))
        return FalloSql(q.lastError());
    return {};
}

void Cierra(ConexionSql& conexion)
{
    conexion.Cierra();
}

// Values are bound by position, so there must be as many as question marks, in the same order. On
// failure it prints the statement with the server's message and returns false, which lets cleanup
// carry on and lets a test stop.
bool Corre(QSqlDatabase& db, const QString& sql, const QVariantList& valores = {})
{
    QSqlQuery q(db);
    q.prepare(sql);
    for (qsizetype i = 0; i < valores.size(); ++i)
        q.bindValue(int(i), valores[i]);
    if (q.exec())
        return true;
    qWarning("%s: %s", qPrintable(sql), qPrintable(q.lastError().text()));
    return false;
}

// The order matters on PostgreSQL: drop the old schema, create it, point search_path at it, and
// then create the tables so that they fall inside it. Firebird has no such schema here; recreate
// table replaces a table left by an earlier run.
QStringList Esquema(const QString& servidor)
{
    const QString ts = QStringLiteral("timestamp");
    const bool fb = servidor == QLatin1String("firebird");
    const QString crea = fb ? QStringLiteral("recreate table ") : QStringLiteral("create table ");
    QStringList s;
    if (!fb)
        s << QStringLiteral("drop schema if exists ") + EsquemaPg + QStringLiteral(" cascade")
          << QStringLiteral("create schema ") + EsquemaPg << QStringLiteral("set search_path to ") + EsquemaPg;
    // The check constraint is what lets a test make the insert fail at will: card 66666 passes the
    // lookups and the counter update and is refused at the last statement.
    s << crea + QStringLiteral("registracion (id_reloj integer, comando varchar(5), fecha ") + ts +
             QStringLiteral(", tarjeta varchar(30), data varchar(10), id_consola integer, id_persona integer, "
                            "id_aceptado integer, constraint registracion_rechaza check (tarjeta <> '66666'))")
      << crea + QStringLiteral("persona (id_persona integer, tarjeta varchar(30), fecha_baja ") + ts + QLatin1Char(')')
      << crea + QStringLiteral("reloj (id_reloj integer, id_fabrica varchar(30))")
      << crea + QStringLiteral("ids_consola (id_consola integer)");
    return s;
}

QDateTime Momento(const char* texto)
{
    return QDateTime::fromString(QString::fromLatin1(texto), QStringLiteral("yyyy-MM-dd HH:mm:ss"));
}

// A null column reads as 0 or as empty text, so a row cannot show the difference between null and
// those values.
struct Fila
{
    int idReloj = 0;
    QString comando, fecha, tarjeta, data;
    int idConsola = 0, idPersona = 0, idAceptado = 0;
};

// The rows as the server itself renders the dates, so Qt's reading plays no part.
QList<Fila> Registraciones(QSqlDatabase& db, const QString& servidor)
{
    // Both forms give the same text, such as 2009-12-07 20:10:00, so one expected value serves
    // both servers. Firebird's cast adds fractions of a second, which the first 19 characters
    // leave out.
    const QString fecha = servidor == QLatin1String("firebird")
                              ? QStringLiteral("substring(cast(fecha as varchar(30)) from 1 for 19)")
                              : QStringLiteral("to_char(fecha, 'YYYY-MM-DD HH24:MI:SS')");
    QSqlQuery q(db);
    QList<Fila> filas;
    // Rows come back by counter number, which is the order in which the writer stored them.
    if (!q.exec(QStringLiteral("select id_reloj, comando, ") + fecha +
                QStringLiteral(", tarjeta, data, id_consola, id_persona, id_aceptado from registracion "
                               "order by id_consola"))) {
        qWarning("%s", qPrintable(q.lastError().text()));
        return filas;
    }
    while (q.next())
        filas << Fila{q.value(0).toInt(),    q.value(1).toString(), q.value(2).toString(), q.value(3).toString(),
                      q.value(4).toString(), q.value(5).toInt(),    q.value(6).toInt(),    q.value(7).toInt()};
    return filas;
}

// Returns -999 when the table cannot be read or is empty. The tests expect values from 41 up, so a
// failed read cannot pass for a good one.
int Contador(QSqlDatabase& db)
{
    QSqlQuery q(db);
    if (!q.exec(QStringLiteral("select id_consola from ids_consola")) || !q.next())
        return -999;
    return q.value(0).toInt();
}

// One writer call with its own entorno, as the run makes it.
struct Llamada
{
    // entorno is built from the four members above it, so it has to stay last. Tests change cfg
    // after construction and the writer, which is handed just entorno, follows those changes;
    // entorno must therefore go on seeing this same cfg.
    QTemporaryDir carpeta;
    LogMemoria log;
    // The fixed time is what vx.log shows at the start of its lines: 04/03/2026 05:06:07.
    RelojFijo reloj{QDateTime(QDate(2026, 3, 4), QTime(5, 6, 7))};
    Configuracion cfg;
    EntornoEscritura entorno{cfg, log, carpeta.path(), reloj};

    // Returns the lines of vx.log without their line ends, or an empty list when the file cannot
    // be opened, as when logging is off.
    QStringList LineasVx() const
    {
        QFile f(QDir(carpeta.path()).filePath(QStringLiteral("vx.log")));
        if (!f.open(QIODevice::ReadOnly))
            return {};
        QStringList l = QString::fromLatin1(f.readAll()).split(QStringLiteral("\r\n"));
        // The file ends in a line break, so the split leaves an empty last piece. Without removing
        // it, last() would not be the last logged line.
        if (!l.isEmpty() && l.last().isEmpty())
            l.removeLast();
        return l;
    }
};

} // namespace

class TstDestinoVeltra : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void init();

    void conexionPorTipo_data();
    void conexionPorTipo();
    void textoParaQodbc_data();
    void textoParaQodbc();
    void sinSecretos();
    void sentenciasSinServidor_data();
    void sentenciasSinServidor();

    void fallosCortanLaLlamada_data();
    void fallosCortanLaLlamada();
    void abreConDsn_data();
    void abreConDsn();
    void falloDeConexion_data();
    void falloDeConexion();
    void faltaTablaYFaltaCampo_data();
    void faltaTablaYFaltaCampo();

    void inserta_data();
    void inserta();
    void personaYReloj_data();
    void personaYReloj();
    void ventanaDeDuplicados_data();
    void ventanaDeDuplicados();
    void mismaFichadaDosVeces_data();
    void mismaFichadaDosVeces();
    void tarjetaEsDato_data();
    void tarjetaEsDato();
    void insertRechazadoDejaContador_data();
    void insertRechazadoDejaContador();
    void dosEscritoresNoCompartenNumero_data();
    void dosEscritoresNoCompartenNumero();
    void logVx_data();
    void logVx();
    void logVxNoSeAbre();
    void corridaPreparaUnaVez();
    void sesionSeVaAntesQueLaConexion_data();
    void sesionSeVaAntesQueLaConexion();
    void corridaSobreElServidor_data();
    void corridaSobreElServidor();

private:
    // Adds the servidor column, which has to be called first because the rows give the server as
    // their first value.
    void ServidoresData();
    // Punch f through a fresh connection; returns the writer's flag.
    qint16 Graba(const QString& servidor, Fichada& f, Llamada& l);
    QStringList m_hechos; // servers whose schema this test made
};

void TstDestinoVeltra::initTestCase()
{
    qputenv("ODBCINI", QByteArray()); // set per test where a DSN is needed
    for (const QString& s : {QStringLiteral("firebird"), QStringLiteral("postgres")}) {
        // A server that is not there is passed over and stays out of m_hechos, so init and
        // cleanupTestCase do not try to reach it.
        if (s == QLatin1String("firebird") ? !Servidores::HayFirebird() : !Servidores::HayPostgres())
            continue;
        ConexionSql conexion;
        QSqlDatabase& db = conexion.Db();
        const Fallo f = AbreServidor(s, conexion);
        // The schema does not exist yet on PostgreSQL; search_path to a missing schema is accepted.
        QVERIFY2(!f, qPrintable(TextoFallo(f)));
        for (const QString& sql : Esquema(s))
            QVERIFY2(Corre(db, sql), qPrintable(sql));
        Cierra(conexion);
        // Reached once all the statements have passed, since QVERIFY2 leaves the method on the
        // first failure. A server in the list therefore has its tables complete.
        m_hechos << s;
    }
}

void TstDestinoVeltra::cleanupTestCase()
{
    for (const QString& s : std::as_const(m_hechos)) {
        ConexionSql conexion;
        QSqlDatabase& db = conexion.Db();
        // A server that no longer answers is skipped, so that the others are still cleaned.
        if (AbreServidor(s, conexion))
            continue;
        // Firebird's tables are dropped one at a time; on PostgreSQL dropping the schema takes its
        // tables along.
        if (s == QLatin1String("firebird")) {
            for (const char* t : {"registracion", "persona", "reloj", "ids_consola"})
                Corre(db, QStringLiteral("drop table ") + QLatin1String(t));
        } else {
            Corre(db, QStringLiteral("drop schema ") + EsquemaPg + QStringLiteral(" cascade"));
        }
        Cierra(conexion);
    }
}

// Every case starts from the same rows: two active persons (one above 32767),
// one who left, two clocks and the counter at 41.
void TstDestinoVeltra::init()
{
    for (const QString& s : std::as_const(m_hechos)) {
        ConexionSql conexion;
        QSqlDatabase& db = conexion.Db();
        QVERIFY(!AbreServidor(s, conexion));
        for (const char* t : {"registracion", "persona", "reloj", "ids_consola"})
            QVERIFY(Corre(db, QStringLiteral("delete from ") + QLatin1String(t)));
        const QString p = QStringLiteral("insert into persona (id_persona, tarjeta, fecha_baja) values (?, ?, ?)");
        // A null that carries the date type, so the driver binds a null timestamp. A null
        // fecha_baja is what makes a person active for the writer's lookup.
        QVERIFY(Corre(db, p, {70001, QStringLiteral("00042"), QVariant(QMetaType(QMetaType::QDateTime))}));
        // This person left before the December 2009 punches, so card 77 is in the table but must
        // not be matched.
        QVERIFY(Corre(db, p, {9, QStringLiteral("00077"), Momento("2009-01-01 00:00:00")}));
        // Card "1" gives the quoted text of tarjetaEsDato a row it would match if it were pasted
        // into the statement.
        QVERIFY(Corre(db, p, {3, QStringLiteral("1"), QVariant(QMetaType(QMetaType::QDateTime))}));
        // The clock "3" that Punch uses by default maps to id_reloj 5, and "4" in the next row to
        // 6.
        QVERIFY(Corre(db, QStringLiteral("insert into reloj (id_reloj, id_fabrica) values (5, '3')")));
        QVERIFY(Corre(db, QStringLiteral("insert into reloj (id_reloj, id_fabrica) values (6, '4')")));
        // The counter holds the last number used, so the first punch stored in a test takes 42.
        QVERIFY(Corre(db, QStringLiteral("insert into ids_consola (id_consola) values (41)")));
        Cierra(conexion);
    }
}

void TstDestinoVeltra::ServidoresData()
{
    QTest::addColumn<QString>("servidor");
}

// The connection is opened with the settings of CfgServidor, not with l.cfg. A test that changes
// l.cfg changes how the writer works and leaves the connection as it was.
qint16 TstDestinoVeltra::Graba(const QString& servidor, Fichada& f, Llamada& l)
{
    ConexionSql conexion;
    QSqlDatabase& db = conexion.Db();
    const Fallo fa = AbreServidor(servidor, conexion);
    if (fa) {
        qWarning("%s", qPrintable(TextoFallo(fa)));
        // 99 is neither of the writer's answers, so the comparison in the caller fails when the
        // server could not be opened.
        return 99;
    }
    // The writer ends its own transaction, so closing straight after it loses nothing and the test
    // can read the result through another connection.
    const qint16 r = GrabaVeltraControl(f, db, l.entorno);
    Cierra(conexion);
    return r;
}

// Cuts the date and the minute out of the full text by position: "07/12/2009 20:10:18" gives fecha
// "07/12/2009" and hora "20:10". The text must have two-digit days, months and hours; the seconds
// may be left out.
Fichada Punch(const char* fechaHora, const char* tarjeta, const char* reloj = "3")
{
    Fichada f;
    f.fechaHora = QString::fromLatin1(fechaHora);
    f.fecha = f.fechaHora.left(10);
    f.hora = f.fechaHora.mid(11, 5);
    f.tarjeta = QString::fromLatin1(tarjeta);
    f.registrador = QString::fromLatin1(reloj);
    f.evento = QStringLiteral("0");
    return f;
}

// ---------------------------------------------------------------- no server

void TstDestinoVeltra::conexionPorTipo_data()
{
    QTest::addColumn<int>("tipo");
    QTest::addColumn<QString>("txtODBC");
    QTest::addColumn<QString>("usuario"); // userBD
    QTest::addColumn<QString>("clave");   // claveBD
    QTest::addColumn<QString>("driver");
    QTest::addColumn<QString>("baseDatos");
    QTest::addColumn<QString>("usuarioDriver");
    QTest::addColumn<QString>("claveDriver");

    // Firebird uses Qt's own driver with host and path as the database name, and the ODBC text is
    // ignored even when it is filled in.
    QTest::newRow("firebird") << 0 << "DSN=ignorado"
                              << "sysdba"
                              << "s3creta"
                              << "QIBASE"
                              << "db1:/datos/veltra.fdb"
                              << "sysdba"
                              << "s3creta";
    // For MS-SQL the user and password go inside the text, so the separate driver fields stay
    // empty.
    QTest::newRow("mssql") << 1 << "ignorado"
                           << "sa"
                           << "s3creta"
                           << "QODBC"
                           << "Driver={FreeTDS};Server=sqlsrv\\VELTRA;Database=veltra;UID=sa;PWD=s3creta;"
                           << ""
                           << "";
    // A comma in the server name separates the port, which becomes its own Port= item. The
    // password holds a semicolon and a closing brace, so it is wrapped in braces with the inner
    // one doubled: a;b}c becomes {a;b}}c}.
    QTest::newRow("mssql puerto y clave con ;") << 1 << ""
                                                << "sa"
                                                << "a;b}c"
                                                << "QODBC"
                                                << "Driver={FreeTDS};Server=10.0.0.5;Port=1433;Database=veltra;"
                                                   "UID=sa;PWD={a;b}}c};"
                                                << ""
                                                << "";
    // For a data source the DSN= is taken off, since QODBC puts it back itself, and the user and
    // password travel in the driver's own fields.
    QTest::newRow("oracle dsn") << 2 << "DSN=VELTRA"
                                << "vx"
                                << "s3creta"
                                << "QODBC"
                                << "VELTRA"
                                << "vx"
                                << "s3creta";
    // A full driver text passes unchanged. The password goes in the separate field but has to be
    // braced, p=w as {p=w}, because of its equals sign.
    QTest::newRow("oracle sin dsn") << 2 << "Driver={Oracle 19};Dbq=//ora:1521/VX;"
                                    << "vx"
                                    << "p=w"
                                    << "QODBC"
                                    << "Driver={Oracle 19};Dbq=//ora:1521/VX;"
                                    << "vx"
                                    << "{p=w}";
    // For PostgreSQL the text is the sole source of user and password; userBD and claveBD are set
    // here and must not appear in the result.
    QTest::newRow("postgres texto solo") << 3 << "Driver={PostgreSQL Unicode};Server=pg;Uid=u;Pwd=p;"
                                         << "vx"
                                         << "s3creta"
                                         << "QODBC"
                                         << "Driver={PostgreSQL Unicode};Server=pg;Uid=u;Pwd=p;"
                                         << ""
                                         << "";
    // Spaces around the text and the DSN= are removed together, leaving the bare name.
    QTest::newRow("postgres DSN=x") << 3 << " DSN=veltra "
                                    << "vx"
                                    << "s3creta"
                                    << "QODBC"
                                    << "veltra"
                                    << ""
                                    << "";
    // For the connection, a type without a case of its own behaves like Oracle. The statements
    // treat such a type differently, with no date conversion and no lock, as sentenciasSinServidor
    // shows.
    QTest::newRow("otro valor como oracle") << 7 << "veltra"
                                            << "vx"
                                            << "s3creta"
                                            << "QODBC"
                                            << "veltra"
                                            << "vx"
                                            << "s3creta";
}

void TstDestinoVeltra::conexionPorTipo()
{
    QFETCH(int, tipo);
    QFETCH(QString, txtODBC);
    QFETCH(QString, usuario);
    QFETCH(QString, clave);
    Configuracion c;
    c.tipoBDVX = qint16(tipo);
    c.DirVX = tipo == 0 ? QStringLiteral("db1:/datos/veltra.fdb") : QStringLiteral("veltra");
    // The row's tag chooses the server name: a tag containing "puerto" gets the form with a port.
    // Renaming that row would change what it tests.
    c.DirFBVX = QString::fromUtf8(QTest::currentDataTag()).contains(QLatin1String("puerto"))
                    ? QStringLiteral("10.0.0.5,1433")
                    : QStringLiteral("sqlsrv\\VELTRA");
    // Set for every type, though none of the expected texts contains it: the saved driver name
    // must have no effect.
    c.DriverODBC = QStringLiteral("Firebird/InterBase(r) driver");
    c.userBD = usuario;
    c.claveBD = clave;
    const ConexionVeltra r = ArmaConexionVeltra(c, txtODBC);
    // QTEST compares with the named column of the current row, so these names must match those of
    // the _data slot.
    QTEST(r.driver, "driver");
    QTEST(r.baseDatos, "baseDatos");
    QTEST(r.usuario, "usuarioDriver");
    QTEST(r.clave, "claveDriver");
}

void TstDestinoVeltra::textoParaQodbc_data()
{
    QTest::addColumn<QString>("escrito");
    QTest::addColumn<QString>("aQodbc");
    // What QODBC then sends is "DSN=" + aQodbc unless aQodbc has DRIVER=/SERVER=/.dsn.
    QTest::newRow("nombre") << "veltra"
                            << "veltra";
    QTest::newRow("DSN=x") << "DSN=veltra"
                           << "veltra";
    // The key is recognised in lower case and with spaces around the equals sign, and what follows
    // the name is kept.
    QTest::newRow("dsn = x con mas") << "dsn = veltra;UID=vx;PWD=p"
                                     << "veltra;UID=vx;PWD=p";
    // The name has to come first, because QODBC puts DSN= in front of the whole text. The item is
    // moved and the final semicolon goes.
    QTest::newRow("DSN no primero") << "UID=vx;DSN=veltra;"
                                    << "veltra;UID=vx";
    QTest::newRow("sin dsn") << "Driver={PostgreSQL Unicode};Server=h;"
                             << "Driver={PostgreSQL Unicode};Server=h;";
    // With Server= present QODBC sends the text as it stands, so here the DSN= must remain in it.
    QTest::newRow("DSN y Server") << "DSN=veltra;Server=h"
                                  << "DSN=veltra;Server=h";
    QTest::newRow("archivo dsn") << "FILEDSN=/etc/veltra.dsn"
                                 << "FILEDSN=/etc/veltra.dsn";
    // The second DSN= lies inside a braced password. It is part of the value, and splitting there
    // would break both the name and the password.
    QTest::newRow("llaves") << "DSN=veltra;PWD={a;DSN=b}"
                            << "veltra;PWD={a;DSN=b}";
}

void TstDestinoVeltra::textoParaQodbc()
{
    QFETCH(QString, escrito);
    QTEST(TextoParaQodbc(escrito), "aQodbc");
}

void TstDestinoVeltra::sinSecretos()
{
    ConexionVeltra c;
    c.baseDatos = QStringLiteral("Driver={FreeTDS};Server=h;UID=sa;PWD=s3creta;");
    c.clave = QStringLiteral("s3creta");
    // The message carries secrets in three forms: the whole connection text, the password in other
    // letter case, and a PWD= whose value is not the configured one. All must go while the opening
    // words stay.
    const QString m = SinSecretos(QStringLiteral("no conecta con Driver={FreeTDS};Server=h;UID=sa;PWD=s3creta; "
                                                 "(clave S3CRETA) PWD=otra;"),
                                  c);
    QVERIFY(!m.contains(QLatin1String("s3creta"), Qt::CaseInsensitive));
    QVERIFY(!m.contains(QLatin1String("otra")));
    QVERIFY(m.startsWith(QLatin1String("no conecta con ")));

    // A quoted password with a brace in it, echoed in another form than the text.
    c.baseDatos = QStringLiteral("Driver={FreeTDS};Server=h;UID=sa;PWD={ab}}cd;ef};");
    // With no password to search for, the masking has to rely on the shape of the PWD= item.
    c.clave.clear();
    const QString llaves = SinSecretos(QStringLiteral("[FreeTDS] Server=h; PWD={ab}}cd;ef}; UID=sa"), c);
    // The doubled brace does not end the value, nor does the semicolon inside it. Stopping at
    // either would leave cd or ef in the message, so the whole braced value becomes ***.
    QCOMPARE(llaves, QStringLiteral("[FreeTDS] Server=h; PWD=***; UID=sa"));
}

// MS-SQL and Oracle have no server here: the statements and their values,
// through a driver that records them.
void TstDestinoVeltra::sentenciasSinServidor_data()
{
    QTest::addColumn<int>("tipo");
    QTest::addColumn<int>("formato");
    QTest::addColumn<QString>("fecha"); // the date form, "?" for the bound text
    QTest::addColumn<QString>("inicio");
    QTest::addColumn<QString>("fin");
    QTest::addColumn<QString>("bloqueo");
    // Style 102 is the year-first form with dots, so MS-SQL does not fall back on its language
    // settings to read the date.
    const QString convierte = QStringLiteral("convert(smalldatetime, ?, 102)");
    const QString toDate = QStringLiteral("to_date(?, 'YYYY.MM.DD HH24:MI:SS')");
    // The window for a punch at 20:10:18 starts five minutes earlier with its seconds kept,
    // 20:05:18, and ends at the minute itself, 20:10.
    QTest::newRow("mssql 1") << 1 << 1 << convierte << "2009.12.07 20:05:18"
                             << "2009.12.07 20:10"
                             << " with (updlock, holdlock)";
    // Day-first text does not fit style 102, so it is bound without the conversion.
    QTest::newRow("mssql 0") << 1 << 0 << "?"
                             << "07.12.2009 20:05:18"
                             << "07.12.2009 20:10"
                             << " with (updlock, holdlock)";
    QTest::newRow("oracle 1") << 2 << 1 << toDate << "2009.12.07 20:05:18"
                              << "2009.12.07 20:10"
                              << " for update";
    // Year-first mask whatever FormatoFecha says; the day-first text goes to it unchanged.
    QTest::newRow("oracle 0") << 2 << 0 << toDate << "07.12.2009 20:05:18"
                              << "07.12.2009 20:10"
                              << " for update";
    // A type with no case of its own gets the bare text as its date and no lock on the counter.
    QTest::newRow("otro valor") << 9 << 1 << "?"
                                << "2009.12.07 20:05:18"
                                << "2009.12.07 20:10"
                                << "";
}

void TstDestinoVeltra::sentenciasSinServidor()
{
    QFETCH(int, tipo);
    QFETCH(int, formato);
    QFETCH(QString, fecha);
    QFETCH(QString, inicio);
    QFETCH(QString, fin);
    QFETCH(QString, bloqueo);

    // addDatabase takes ownership of the driver, so the test does not delete it; the pointer is
    // good until the connection is removed.
    auto* driver = new DriverGrabador;
    // Each answer is a piece of statement text, the column names and the rows. The two spaces in
    // "from  ids_consola" are those of the writer's own statement and must stay for it to match.
    // Nothing answers for registracion, so no duplicate is found.
    driver->respuestas = {
        {QStringLiteral("from persona"),
         {QStringLiteral("ID_PERSONA"), QStringLiteral("TARJETA")},
         {{70001, QStringLiteral("00042")}}},
        {QStringLiteral("from reloj"),
         {QStringLiteral("ID_RELOJ"), QStringLiteral("ID_FABRICA")},
         {{5, QStringLiteral("3")}}},
        {QStringLiteral("from  ids_consola"), {QStringLiteral("ID_CONSOLA")}, {{41}}},
    };
    const QString nombre = QStringLiteral("grabador");
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(driver, nombre);
        QVERIFY(db.open());
        Llamada l;
        l.cfg.tipoBDVX = qint16(tipo);
        l.cfg.FormatoFecha = qint16(formato);
        l.cfg.DigitosTarjeta = 5;
        l.cfg.MinutosDuplicado = 5;
        Fichada f = Punch("07/12/2009 20:10:18", "42");
        QCOMPARE(GrabaVeltraControl(f, db, l.entorno), qint16(-1));
        // The writer changes the caller's Fichada: the padded card stays in it.
        QCOMPARE(f.tarjeta, QStringLiteral("00042"));

        const QString dup = QStringLiteral("select * from registracion where id_reloj = ? and fecha >= ") + fecha +
                            QStringLiteral(" and fecha <= ") + fecha + QStringLiteral(" and tarjeta = ?");
        const QString ins = QStringLiteral("insert into registracion (id_reloj, comando, fecha, tarjeta, data, "
                                           "id_consola, id_persona, id_aceptado) values (?, '20', ") +
                            fecha + QStringLiteral(", ?, 'OK_data', ?, ?, 0)");
        // The transaction opens before the lookups, and the counter is read under a lock before it
        // is updated. Both the update and the insert come before the commit, so a number is taken
        // only together with its row.
        const QStringList esperadas = {QStringLiteral("BEGIN"),
                                       QStringLiteral("select * from persona where tarjeta = ? and fecha_baja is null"),
                                       QStringLiteral("select * from reloj where id_fabrica = ?"),
                                       dup,
                                       QStringLiteral("select * from  ids_consola") + bloqueo,
                                       QStringLiteral("UPDATE ids_consola set id_consola = ?"),
                                       ins,
                                       QStringLiteral("COMMIT")};
        QCOMPARE(driver->Sentencias(), esperadas);
        const auto& e = driver->ejecuciones;
        // Entry 0 is the BEGIN, so the indexes here follow the positions in esperadas.
        QCOMPARE(e[1].valores, QVariantList{QStringLiteral("00042")});
        QCOMPARE(e[2].valores, QVariantList{QStringLiteral("3")});
        QCOMPARE(e[3].valores, (QVariantList{5, inicio, fin, QStringLiteral("00042")}));
        QVERIFY(e[4].valores.isEmpty());
        // The counter answered 41, so the new value is 42, and the insert below carries the same
        // number.
        QCOMPARE(e[5].valores, QVariantList{42});
        // The stored date is the end of the window, cut to the minute, and not the punch's
        // 20:10:18.
        QCOMPARE(e[6].valores, (QVariantList{5, fin, QStringLiteral("00042"), 42, 70001}));

        // A duplicate: rolled back, no counter statement.
        driver->ejecuciones.clear();
        // Any row found in registracion makes the punch a duplicate. The recorded statements were
        // cleared first, so the checks below see this call alone.
        driver->respuestas.prepend({QStringLiteral("from registracion"), {QStringLiteral("ID_RELOJ")}, {{5}}});
        Fichada g = Punch("07/12/2009 20:10:18", "42");
        QCOMPARE(GrabaVeltraControl(g, db, l.entorno), qint16(0));
        QCOMPARE(driver->Sentencias().last(), QStringLiteral("ROLLBACK"));
        QVERIFY(!driver->Sentencias().join(QLatin1Char('|')).contains(QLatin1String("ids_consola")));
        // The connection is closed and db goes out of scope before removeDatabase, which needs
        // that no handle is left.
        db.close();
    }
    QSqlDatabase::removeDatabase(nombre);
}

void TstDestinoVeltra::fallosCortanLaLlamada_data()
{
    QTest::addColumn<QVariantList>("persona");  // id_persona of the one row, or no row
    QTest::addColumn<QVariantList>("contador"); // id_consola of the one row, or no row
    // A person row that exists but has no id is a failure; having no row at all is not, as the
    // next two cases get past that lookup and stop at the counter.
    QTest::newRow("persona sin id") << QVariantList{QVariant()} << QVariantList{41};
    QTest::newRow("ids_consola vacia") << QVariantList{} << QVariantList{};
    QTest::newRow("id_consola nulo") << QVariantList{} << QVariantList{QVariant()};
}

// Each stops the call before the insert, rolls back, and logs its number.
void TstDestinoVeltra::fallosCortanLaLlamada()
{
    QFETCH(QVariantList, persona);
    QFETCH(QVariantList, contador);
    auto* driver = new DriverGrabador;
    // Turns a list of values into rows of one column, so an empty list means the lookup finds
    // nothing.
    auto filas = [](const QVariantList& v) {
        QList<QVariantList> r;
        for (const QVariant& x : v)
            r << QVariantList{x};
        return r;
    };
    // The column names are in lower case here and in upper case in sentenciasSinServidor, so the
    // writer has to read them without regard to case. The clock has no answer, which does not stop
    // the call.
    driver->respuestas = {{QStringLiteral("from persona"), {QStringLiteral("id_persona")}, filas(persona)},
                          {QStringLiteral("from  ids_consola"), {QStringLiteral("id_consola")}, filas(contador)}};
    const QString nombre = QStringLiteral("grabador-fallos");
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(driver, nombre);
        QVERIFY(db.open());
        Llamada l;
        l.cfg.tipoBDVX = 2;
        l.cfg.FormatoFecha = 1;
        // Turned on because the number of the failure is looked for in vx.log.
        l.cfg.debugVX = 1;
        Fichada f = Punch("07/12/2009 20:10:18", "42");
        QCOMPARE(GrabaVeltraControl(f, db, l.entorno), qint16(0));
        const QStringList s = driver->Sentencias();
        QCOMPARE(s.last(), QStringLiteral("ROLLBACK"));
        QVERIFY(!s.join(QLatin1Char('|')).contains(QLatin1String("insert into")));
        // The counter must not move either: the failure is found before the UPDATE, not repaired
        // after it.
        QVERIFY(!s.join(QLatin1Char('|')).contains(QLatin1String("UPDATE")));
        // The last line has to be the failure, a negative number followed by its text, so the
        // rollback adds no line after it.
        QVERIFY(l.LineasVx().last().contains(QRegularExpression(QStringLiteral(" > -\\d+ \\S"))));
        db.close();
    }
    QSqlDatabase::removeDatabase(nombre);
}

// ------------------------------------------------------------- connections

void TstDestinoVeltra::abreConDsn_data()
{
    QTest::addColumn<QString>("texto");
    QTest::newRow("nombre") << "QuorvikVeltraPrueba";
    QTest::newRow("DSN=x") << "DSN=QuorvikVeltraPrueba";
    QTest::newRow("DSN=x;mas") << "DSN=QuorvikVeltraPrueba;ReadOnly=0";
}

// A data source of unixODBC's user file, typed both ways in txtODBC.
void TstDestinoVeltra::abreConDsn()
{
    QUORVIK_REQUIERE_POSTGRES();
    QFETCH(QString, texto);
    const auto pg = Servidores::DatosPostgres();
    QTemporaryDir dir;
    const QString ini = dir.filePath(QStringLiteral("odbc.ini"));
    QFile f(ini);
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write(QStringLiteral("[QuorvikVeltraPrueba]\nDriver=PostgreSQL Unicode\nServername=%1\nPort=%2\nDatabase=%3\n"
                           "Username=%4\nPassword=%5\n")
                .arg(pg.host)
                .arg(pg.puerto)
                .arg(pg.base, pg.usuario, pg.clave)
                .toUtf8());
    // Closing flushes the text to disk; the driver manager reads the file by its path when the
    // connection opens.
    f.close();
    qputenv("ODBCINI", QFile::encodeName(ini));
    // Just the type is set: the user and password have to come from the data source in the file.
    Configuracion c;
    c.tipoBDVX = 3;
    ConexionSql conexion;
    QSqlDatabase& db = conexion.Db();
    const Fallo fa = AbreConexionVeltra(c, texto, conexion);
    // Removed straight after the open and before the first check, since a failing check leaves the
    // method and the variable would then reach later tests.
    qunsetenv("ODBCINI");
    QVERIFY2(!fa, qPrintable(TextoFallo(fa)));
    QVERIFY(db.isOpen());
    QSqlQuery q(db);
    QVERIFY(q.exec(QStringLiteral("select 1")));
    // Releases the statement before the connection closes under it.
    q = QSqlQuery();
    Cierra(conexion);
}

void TstDestinoVeltra::falloDeConexion_data()
{
    QTest::addColumn<QString>("servidor");
    QTest::addColumn<QString>("caso");
    QTest::addColumn<int>("numero");
    QTest::newRow("postgres clave") << "postgres"
                                    << "clave" << int(Fallo::LoginRechazado);
    QTest::newRow("postgres dsn desconocido") << "postgres"
                                              << "dsn" << int(Fallo::Generico);
    QTest::newRow("postgres driver desconocido") << "postgres"
                                                 << "driver" << int(Fallo::Generico);
    QTest::newRow("firebird clave") << "firebird"
                                    << "clave" << int(Fallo::LoginRechazado);
    QTest::newRow("firebird archivo") << "firebird"
                                      << "archivo" << int(Fallo::Generico);
    // Needs no server, so its name is empty and the test skips the server requirement.
    QTest::newRow("mssql sin servidor") << ""
                                        << "mssql" << int(Fallo::Generico);
}

void TstDestinoVeltra::falloDeConexion()
{
    QFETCH(QString, servidor);
    QFETCH(QString, caso);
    if (!servidor.isEmpty())
        RequiereServidor(servidor);
    // A value distinctive enough that finding it in the error text can mean nothing but a leaked
    // password.
    const QString clave = QStringLiteral("ClaveMala_7731");
    Configuracion c;
    QString txt;
    if (!servidor.isEmpty())
        c = CfgServidor(servidor, txt);
    if (servidor == QLatin1String("postgres")) {
        const auto pg = Servidores::DatosPostgres();
        // Replaces the password inside the ready-made text, which works as long as that text
        // spells the key as Pwd=.
        if (caso == QLatin1String("clave"))
            txt.replace(QLatin1String("Pwd=") + pg.clave, QLatin1String("Pwd=") + clave);
        else if (caso == QLatin1String("dsn"))
            txt = QStringLiteral("DSN=NoExisteVeltra;PWD=") + clave;
        else
            txt = QStringLiteral("Driver={No Hay Tal};PWD=") + clave + QLatin1Char(';');
    } else if (servidor == QLatin1String("firebird")) {
        if (caso == QLatin1String("clave"))
            c.claveBD = clave;
        else
            c.DirVX = Servidores::DatosFirebird().host + QStringLiteral(":/no/hay/veltra.fdb");
    } else {
        // MS-SQL with a port where no server is expected, so the open fails without one being
        // installed.
        c.tipoBDVX = 1;
        c.DirFBVX = QStringLiteral("127.0.0.1,1");
        c.DirVX = QStringLiteral("veltra");
        c.userBD = QStringLiteral("sa");
        c.claveBD = clave;
    }
    ConexionSql conexion;
    QSqlDatabase& db = conexion.Db();
    const Fallo f = AbreConexionVeltra(c, txt, conexion);
    QTEST(int(f.numero), "numero");
    QVERIFY(!db.isOpen());
    QVERIFY(!f.descripcion.isEmpty());
    QVERIFY2(!f.descripcion.contains(clave, Qt::CaseInsensitive), qPrintable(f.descripcion));
    // Not even the key may appear: the driver's message must not carry the connection text along.
    QVERIFY2(!f.descripcion.contains(QLatin1String("PWD="), Qt::CaseInsensitive), qPrintable(f.descripcion));
    // The path of the database file is kept out of the description as well.
    if (servidor == QLatin1String("firebird") && caso == QLatin1String("archivo"))
        QVERIFY2(!f.descripcion.contains(QLatin1String("/no/hay/veltra.fdb")), qPrintable(f.descripcion));
    // A failed open has to take its name out of Qt's list at once, while conexion is still alive.
    QCOMPARE(QSqlDatabase::connectionNames().filter(QStringLiteral("veltra")), QStringList());
}

void TstDestinoVeltra::faltaTablaYFaltaCampo_data()
{
    ServidoresData();
    QTest::addColumn<QString>("sql");
    QTest::addColumn<int>("numero");
    // Both servers word these errors differently, and FalloSql has to bring them to the same
    // numbers. The insert row checks that a missing field is recognised outside a select too.
    for (const char* s : {"firebird", "postgres"}) {
        const QString n = QString::fromLatin1(s);
        QTest::addRow("%s tabla", s) << n << "select * from no_hay_tal" << int(Fallo::FaltaTabla);
        QTest::addRow("%s campo", s) << n << "select no_hay_tal from persona" << int(Fallo::FaltaCampo);
        QTest::addRow("%s campo insert", s)
            << n << "insert into persona (no_hay_tal) values (1)" << int(Fallo::FaltaCampo);
        QTest::addRow("%s sintaxis", s) << n << "selec 1" << int(Fallo::SentenciaRechazada);
    }
}

void TstDestinoVeltra::faltaTablaYFaltaCampo()
{
    QFETCH(QString, servidor);
    QFETCH(QString, sql);
    QFETCH(int, numero);
    RequiereServidor(servidor);
    ConexionSql conexion;
    QSqlDatabase& db = conexion.Db();
    QVERIFY(!AbreServidor(servidor, conexion));
    {
        // The block destroys the failed query before the connection is closed.
        QSqlQuery q(db);
        QVERIFY(!q.exec(sql));
        const Fallo f = FalloSql(q.lastError());
        QVERIFY2(f.numero == numero, qPrintable(TextoFallo(f)));
    }
    Cierra(conexion);
}

// ------------------------------------------------------------ real servers

void TstDestinoVeltra::inserta_data()
{
    ServidoresData();
    QTest::addColumn<int>("formato");
    // Firebird 1 and PostgreSQL 0 are the orders the settings panel never picks.
    for (const char* s : {"firebird", "postgres"})
        for (int formato : {0, 1})
            QTest::addRow("%s FormatoFecha %d", s, formato) << QString::fromLatin1(s) << formato;
}

void TstDestinoVeltra::inserta()
{
    QFETCH(QString, servidor);
    QFETCH(int, formato);
    RequiereServidor(servidor);
    Llamada l;
    QString txt;
    l.cfg = CfgServidor(servidor, txt);
    // Changes the date order for the writer alone; the server session keeps its own.
    l.cfg.FormatoFecha = qint16(formato);
    Fichada f = Punch("07/12/2009 20:10:18", "42");
    QCOMPARE(Graba(servidor, f, l), qint16(-1));
    QCOMPARE(f.tarjeta, QStringLiteral("00042")); // left fitted for the writers after this one

    ConexionSql conexion;
    QSqlDatabase& db = conexion.Db();
    QVERIFY(!AbreServidor(servidor, conexion));
    const QList<Fila> filas = Registraciones(db, servidor);
    QCOMPARE(filas.size(), 1);
    const Fila& r = filas[0];
    QCOMPARE(r.idReloj, 5);
    QCOMPARE(r.comando, QStringLiteral("20"));
    // The same result is expected for all four rows. On PostgreSQL with FormatoFecha 0 the session
    // reads month first, so a date sent without its order would come back as 12 July.
    QCOMPARE(r.fecha, QStringLiteral("2009-12-07 20:10:00")); // cut to the minute, 7 December
    QCOMPARE(r.tarjeta, QStringLiteral("00042"));
    QCOMPARE(r.data, QStringLiteral("OK_data"));
    QCOMPARE(r.idConsola, 42);
    QCOMPARE(r.idPersona, 70001);
    QCOMPARE(r.idAceptado, 0);
    // The counter ends at the number the row carries, which shows that update and insert were
    // committed together.
    QCOMPARE(Contador(db), 42);
    Cierra(conexion);
    QVERIFY(l.log.lineas.isEmpty());
}

void TstDestinoVeltra::personaYReloj_data()
{
    ServidoresData();
    QTest::addColumn<QString>("tarjeta");
    QTest::addColumn<QString>("reloj");
    QTest::addColumn<int>("idPersona");
    QTest::addColumn<int>("idReloj");
    for (const char* s : {"firebird", "postgres"}) {
        const QString n = QString::fromLatin1(s);
        // A card nobody has does not stop the punch: it is stored with -1 as the person.
        QTest::addRow("%s tarjeta desconocida", s) << n << "555"
                                                   << "3" << -1 << 5;
        // Card 77 belongs to person 9, who has left, so it is stored like an unknown one and not
        // with 9.
        QTest::addRow("%s persona de baja", s) << n << "77"
                                               << "3" << -1 << 5;
        // An unknown clock is stored with -2, which keeps it apart from the -1 of an unknown
        // person.
        QTest::addRow("%s reloj desconocido", s) << n << "42"
                                                 << "99" << 70001 << -2;
        QTest::addRow("%s otro reloj", s) << n << "42"
                                          << "4" << 70001 << 6;
    }
}

void TstDestinoVeltra::personaYReloj()
{
    QFETCH(QString, servidor);
    QFETCH(QString, tarjeta);
    QFETCH(QString, reloj);
    RequiereServidor(servidor);
    Llamada l;
    QString txt;
    l.cfg = CfgServidor(servidor, txt);
    // The temporary byte arrays live until the end of this statement, long enough for Punch to
    // copy the texts.
    Fichada f = Punch("07/12/2009 20:10:18", tarjeta.toLatin1().constData(), reloj.toLatin1().constData());
    QCOMPARE(Graba(servidor, f, l), qint16(-1));
    ConexionSql conexion;
    QSqlDatabase& db = conexion.Db();
    QVERIFY(!AbreServidor(servidor, conexion));
    const QList<Fila> filas = Registraciones(db, servidor);
    QCOMPARE(filas.size(), 1);
    QTEST(filas[0].idPersona, "idPersona");
    QTEST(filas[0].idReloj, "idReloj");
    QCOMPARE(filas[0].idConsola, 42);
    Cierra(conexion);
}

void TstDestinoVeltra::ventanaDeDuplicados_data()
{
    ServidoresData();
    QTest::addColumn<QString>("existente"); // a row already in registracion
    QTest::addColumn<int>("relojExistente");
    QTest::addColumn<QString>("tarjetaExistente");
    QTest::addColumn<int>("minutos");
    QTest::addColumn<QString>("fichada");
    QTest::addColumn<bool>("duplicada");
    for (const char* s : {"firebird", "postgres"}) {
        const QString n = QString::fromLatin1(s);
        // With 0 minutes the start keeps its seconds and lies after the end.
        QTest::addRow("%s 0 min con segundos", s)
            << n << "2009-12-07 20:10:00" << 5 << "00042" << 0 << "07/12/2009 20:10:18" << false;
        // With the seconds at 00, start and end are both 20:10:00, and the row at that exact time
        // counts as a duplicate.
        QTest::addRow("%s 0 min segundos 00", s)
            << n << "2009-12-07 20:10:00" << 5 << "00042" << 0 << "07/12/2009 20:10:00" << true;
        // The start is 20:05:00 and belongs to the window.
        QTest::addRow("%s 5 min borde", s)
            << n << "2009-12-07 20:05:00" << 5 << "00042" << 5 << "07/12/2009 20:10:00" << true;
        // The punch's seconds move the start to 20:05:18, which leaves the row at 20:05:00 outside
        // by 18 seconds.
        QTest::addRow("%s 5 min antes del inicio", s)
            << n << "2009-12-07 20:05:00" << 5 << "00042" << 5 << "07/12/2009 20:10:18" << false;
        // The end is cut to 20:10:00, so a row at 20:10:30 lies after it although the punch itself
        // is at 20:10:45.
        QTest::addRow("%s 5 min despues del fin", s)
            << n << "2009-12-07 20:10:30" << 5 << "00042" << 5 << "07/12/2009 20:10:45" << false;
        // Five minutes before 00:02 is 23:57 of the day before, so the subtraction has to work on
        // the whole date and time. The row at 23:58 is inside.
        QTest::addRow("%s 5 min medianoche", s)
            << n << "2009-12-07 23:58:00" << 5 << "00042" << 5 << "08/12/2009 00:02:00" << true;
        // The start is 30 November 23:56:30, so the row at 23:57:00 is inside.
        QTest::addRow("%s 5 min fin de mes", s)
            << n << "2009-11-30 23:57:00" << 5 << "00042" << 5 << "01/12/2009 00:01:30" << true;
        // The start is 31 December 23:56:00, one minute after the row, which is therefore outside.
        QTest::addRow("%s 5 min fin de anio fuera", s)
            << n << "2009-12-31 23:55:00" << 5 << "00042" << 5 << "01/01/2010 00:01:00" << false;
        // Same card and time, but the row belongs to clock 6 and the punch to clock 5. Both clock
        // and card must agree for a duplicate.
        QTest::addRow("%s otro reloj", s)
            << n << "2009-12-07 20:08:00" << 6 << "00042" << 5 << "07/12/2009 20:10:00" << false;
        QTest::addRow("%s otra tarjeta", s)
            << n << "2009-12-07 20:08:00" << 5 << "00043" << 5 << "07/12/2009 20:10:00" << false;
    }
}

void TstDestinoVeltra::ventanaDeDuplicados()
{
    QFETCH(QString, servidor);
    QFETCH(QString, existente);
    QFETCH(int, relojExistente);
    QFETCH(QString, tarjetaExistente);
    QFETCH(int, minutos);
    QFETCH(QString, fichada);
    QFETCH(bool, duplicada);
    RequiereServidor(servidor);
    {
        ConexionSql conexion;
        QSqlDatabase& db = conexion.Db();
        QVERIFY(!AbreServidor(servidor, conexion));
        // The row is put in directly with number 7 and the counter is left at 41, so any move of
        // the counter comes from the writer.
        QVERIFY(Corre(db,
                      QStringLiteral("insert into registracion (id_reloj, comando, fecha, tarjeta, data, id_consola, "
                                     "id_persona, id_aceptado) values (?, '20', ?, ?, 'OK_data', 7, 70001, 0)"),
                      {relojExistente, Momento(existente.toLatin1().constData()), tarjetaExistente}));
        Cierra(conexion);
    }
    Llamada l;
    QString txt;
    l.cfg = CfgServidor(servidor, txt);
    l.cfg.MinutosDuplicado = qint16(minutos);
    Fichada f = Punch(fichada.toLatin1().constData(), "42");
    QCOMPARE(Graba(servidor, f, l), duplicada ? qint16(0) : qint16(-1));
    ConexionSql conexion;
    QSqlDatabase& db = conexion.Db();
    QVERIFY(!AbreServidor(servidor, conexion));
    QCOMPARE(Registraciones(db, servidor).size(), duplicada ? 1 : 2);
    // A duplicate must not use up a number: the counter stays at 41.
    QCOMPARE(Contador(db), duplicada ? 41 : 42);
    Cierra(conexion);
}

void TstDestinoVeltra::mismaFichadaDosVeces_data()
{
    ServidoresData();
    QTest::addColumn<int>("minutos");
    QTest::addColumn<QString>("fichada");
    QTest::addColumn<int>("filas");
    for (const char* s : {"firebird", "postgres"}) {
        const QString n = QString::fromLatin1(s);
        // The first punch is stored as 20:10:00. The second one's window runs from 20:10:18 to
        // 20:10:00, which holds nothing, so it is stored again.
        QTest::addRow("%s 0 min con segundos", s) << n << 0 << "07/12/2009 20:10:18" << 2;
        // Without seconds the window is the single instant 20:10:00, where the first row lies.
        QTest::addRow("%s 0 min sin segundos", s) << n << 0 << "07/12/2009 20:10" << 1;
        // The window starts at 20:09:18, so the stored 20:10:00 is inside it.
        QTest::addRow("%s 1 min", s) << n << 1 << "07/12/2009 20:10:18" << 1;
    }
}

void TstDestinoVeltra::mismaFichadaDosVeces()
{
    QFETCH(QString, servidor);
    QFETCH(int, minutos);
    QFETCH(QString, fichada);
    QFETCH(int, filas);
    RequiereServidor(servidor);
    Llamada l;
    QString txt;
    l.cfg = CfgServidor(servidor, txt);
    l.cfg.MinutosDuplicado = qint16(minutos);
    Fichada f = Punch(fichada.toLatin1().constData(), "42");
    QCOMPARE(Graba(servidor, f, l), qint16(-1));
    // A new Fichada, since the first call has already changed the card in f to its padded form.
    Fichada g = Punch(fichada.toLatin1().constData(), "42");
    QCOMPARE(Graba(servidor, g, l), filas == 2 ? qint16(-1) : qint16(0));
    ConexionSql conexion;
    QSqlDatabase& db = conexion.Db();
    QVERIFY(!AbreServidor(servidor, conexion));
    QCOMPARE(Registraciones(db, servidor).size(), filas);
    // One number per stored row: 42 after one row, 43 after two.
    QCOMPARE(Contador(db), 41 + filas);
    Cierra(conexion);
}

void TstDestinoVeltra::tarjetaEsDato_data()
{
    ServidoresData();
    for (const char* s : {"firebird", "postgres"})
        QTest::newRow(s) << QString::fromLatin1(s);
}

void TstDestinoVeltra::tarjetaEsDato()
{
    QFETCH(QString, servidor);
    RequiereServidor(servidor);
    Llamada l;
    QString txt;
    l.cfg = CfgServidor(servidor, txt);
    l.cfg.DigitosTarjeta = 20; // left as it is
    // Pasted between quotes, either text would make its condition true for all the rows of the
    // table. Bound as values they match no person and no clock, hence the -1 and -2 below.
    Fichada f = Punch("07/12/2009 20:10:18", "1' or '1'='1", "3' or '1'='1");
    QCOMPARE(Graba(servidor, f, l), qint16(-1));
    ConexionSql conexion;
    QSqlDatabase& db = conexion.Db();
    QVERIFY(!AbreServidor(servidor, conexion));
    const QList<Fila> filas = Registraciones(db, servidor);
    QCOMPARE(filas.size(), 1);
    QCOMPARE(filas[0].tarjeta, QStringLiteral("1' or '1'='1"));
    QCOMPARE(filas[0].idPersona, -1);
    QCOMPARE(filas[0].idReloj, -2);
    Cierra(conexion);
}

void TstDestinoVeltra::insertRechazadoDejaContador_data()
{
    ServidoresData();
    for (const char* s : {"firebird", "postgres"})
        QTest::newRow(s) << QString::fromLatin1(s);
}

// The fixture's check constraint refuses card 66666 after the counter moved.
void TstDestinoVeltra::insertRechazadoDejaContador()
{
    QFETCH(QString, servidor);
    RequiereServidor(servidor);
    Llamada l;
    QString txt;
    l.cfg = CfgServidor(servidor, txt);
    l.cfg.debugVX = 1;
    Fichada f = Punch("07/12/2009 20:10:18", "66666");
    QCOMPARE(Graba(servidor, f, l), qint16(0));
    const QStringList vx = l.LineasVx();
    // Protects the index of the line before the last.
    QVERIFY(vx.size() >= 2);
    // The refused insert and its error have to be the last two lines, so the failure is logged
    // right after the statement that caused it.
    QVERIFY(vx[vx.size() - 2].contains(QLatin1String("> insert into registracion")));
    QVERIFY2(vx.last().contains(QStringLiteral(" > ") + QString::number(Fallo::SentenciaRechazada) + QLatin1Char(' ')),
             qPrintable(vx.last()));

    ConexionSql conexion;
    QSqlDatabase& db = conexion.Db();
    QVERIFY(!AbreServidor(servidor, conexion));
    // The update to 42 had been executed, and the rollback undid it together with the refused
    // insert.
    QCOMPARE(Contador(db), 41);
    QCOMPARE(Registraciones(db, servidor).size(), 0);
    Cierra(conexion);

    // The next punch takes the number the refused one did not use.
    Fichada g = Punch("07/12/2009 20:10:18", "42");
    QCOMPARE(Graba(servidor, g, l), qint16(-1));
    // db refers to the object inside conexion, so after this second open it serves the new
    // connection.
    QVERIFY(!AbreServidor(servidor, conexion));
    QCOMPARE(Contador(db), 42);
    Cierra(conexion);
}

void TstDestinoVeltra::dosEscritoresNoCompartenNumero_data()
{
    ServidoresData();
    for (const char* s : {"firebird", "postgres"})
        QTest::newRow(s) << QString::fromLatin1(s);
}

// Another program holds the counter row while this writer reads it: the
// writer must wait and take the number after the other's, not the same one.
void TstDestinoVeltra::dosEscritoresNoCompartenNumero()
{
    QFETCH(QString, servidor);
    RequiereServidor(servidor);
    const bool fb = servidor == QLatin1String("firebird");
    ConexionSql conexionOtro;
    QSqlDatabase& otro = conexionOtro.Db();
    QVERIFY(!AbreServidor(servidor, conexionOtro));
    // The update stays uncommitted, which keeps the counter row locked until the commit further
    // down.
    QVERIFY(otro.transaction());
    QVERIFY(Corre(otro, QStringLiteral("update ids_consola set id_consola = 50")));

    // Atomic because the other thread writes it; 99 is neither of the writer's answers. vxEscritor
    // can be a plain list, as it is read after wait() has returned.
    std::atomic<int> resultado{99};
    QStringList vxEscritor;
    // The thread builds its own Llamada, and Graba opens its own connection in it, because Qt
    // allows a connection to be used just in the thread that created it.
    QThread* escritor = QThread::create([&] {
        Llamada l;
        QString txt;
        l.cfg = CfgServidor(servidor, txt);
        l.cfg.debugVX = 1;
        Fichada f = Punch("07/12/2009 20:10:18", "42");
        resultado = Graba(servidor, f, l);
        vxEscritor = l.LineasVx();
    });
    escritor->start();

    // Wait until the writer is blocked on the counter row.
    ConexionSql conexionMira;
    // A third connection does the watching, so that otro keeps its transaction untouched.
    QSqlDatabase& mira = conexionMira.Db();
    QVERIFY(!AbreServidor(servidor, conexionMira));
    // Both queries leave out the watching session itself and look for the text of the writer's
    // locked select. A change to that statement or its lock clause has to be repeated here, or the
    // wait will not be noticed.
    const QString espera =
        fb ? QStringLiteral("select count(*) from mon$statements where mon$state = 1 and mon$attachment_id <> "
                            "current_connection and mon$sql_text containing 'ids_consola with lock'")
           : QStringLiteral("select count(*) from pg_stat_activity where wait_event_type = 'Lock' and pid <> "
                            "pg_backend_pid() and query like '%ids_consola for update%'");
    bool bloqueado = false;
    QElapsedTimer t;
    t.start();
    // Ends when the writer is seen waiting, when it has finished without waiting, or after 30
    // seconds, so a missing lock makes the test fail and not hang.
    while (!bloqueado && !escritor->isFinished() && t.elapsed() < 30000) {
        QSqlQuery q(mira);
        bloqueado = q.exec(espera) && q.next() && q.value(0).toInt() > 0;
        if (!bloqueado)
            QThread::msleep(50);
    }
    Cierra(conexionMira);
    // The commit frees the row and lets the writer go on. The check of bloqueado comes after
    // wait(), because leaving the method earlier would destroy variables the thread still uses.
    QVERIFY(otro.commit());
    escritor->wait();
    delete escritor;
    QVERIFY2(bloqueado, "el escritor no espero por el contador");
    QVERIFY2(resultado.load() == -1, qPrintable(vxEscritor.join(QLatin1Char('\n'))));
    const QList<Fila> filas = Registraciones(otro, servidor);
    QCOMPARE(filas.size(), 1);
    // The writer must see the committed 50 and take 51. Had it read the counter before the commit,
    // it would have taken 42.
    QCOMPARE(filas[0].idConsola, 51);
    QCOMPARE(Contador(otro), 51);
    Cierra(conexionOtro);
}

void TstDestinoVeltra::logVx_data()
{
    ServidoresData();
    QTest::addColumn<QString>("inicio");
    QTest::addColumn<QString>("fin");
    QTest::addColumn<QString>("bloqueo");
    QTest::newRow("firebird") << "firebird"
                              << "07.12.2009 20:05:18"
                              << "07.12.2009 20:10"
                              << " with lock";
    QTest::newRow("postgres") << "postgres"
                              << "2009.12.07 20:05:18"
                              << "2009.12.07 20:10"
                              << " for update";
}

void TstDestinoVeltra::logVx()
{
    QFETCH(QString, servidor);
    QFETCH(QString, inicio);
    QFETCH(QString, fin);
    QFETCH(QString, bloqueo);
    RequiereServidor(servidor);
    Llamada l;
    QString txt;
    l.cfg = CfgServidor(servidor, txt);

    // Off: no file at all.
    Fichada f0 = Punch("07/12/2009 20:10:18", "77");
    QCOMPARE(Graba(servidor, f0, l), qint16(-1));
    QVERIFY(!QFile::exists(QDir(l.carpeta.path()).filePath(QStringLiteral("vx.log"))));

    l.cfg.debugVX = 1;
    Fichada f = Punch("07/12/2009 20:10:18", "42");
    QCOMPARE(Graba(servidor, f, l), qint16(-1));
    Fichada g = Punch("07/12/2009 20:10:18", "42");
    // The same punch falls inside its own window and is logged as a duplicate.
    QCOMPARE(Graba(servidor, g, l), qint16(0));

    // The date and time come from the fixed clock of Llamada.
    const QString p = QStringLiteral("04/03/2026 05:06:07 > ");
    const QString persona = p + QStringLiteral("select * from persona where tarjeta = '00042' and fecha_baja is null");
    const QString reloj = p + QStringLiteral("select * from reloj where id_fabrica = '3'");
    const QString dup = p + QStringLiteral("select * from registracion where id_reloj = 5 and fecha >= '") + inicio +
                        QStringLiteral("' and fecha <= '") + fin + QStringLiteral("' and tarjeta = '00042'");
    // The log shows the values in place of the question marks, texts and dates in quotes and
    // numbers without. The number is 43 because the unlogged call took 42. The second punch stops
    // after its three lookups, so it has no counter or insert lines.
    const QStringList esperadas = {
        persona,
        reloj,
        dup,
        p + QStringLiteral("select * from  ids_consola") + bloqueo,
        p + QStringLiteral("UPDATE ids_consola set id_consola = 43"),
        p +
            QStringLiteral("insert into registracion (id_reloj, comando, fecha, tarjeta, data, id_consola, id_persona, "
                           "id_aceptado) values (5, '20', '") +
            fin + QStringLiteral("', '00042', 'OK_data', 43, 70001, 0)"),
        persona,
        reloj,
        dup,
        p + QStringLiteral("No se graba, registro duplicado"),
    };
    QCOMPARE(l.LineasVx(), esperadas);

    QFile archivo(QDir(l.carpeta.path()).filePath(QStringLiteral("vx.log")));
    QVERIFY(archivo.open(QIODevice::ReadOnly));
    // Reads the raw file and not LineasVx, so the search for the password covers all of its bytes.
    const QByteArray todo = archivo.readAll();
    const QString clave =
        servidor == QLatin1String("firebird") ? Servidores::DatosFirebird().clave : Servidores::DatosPostgres().clave;
    QVERIFY(!todo.contains(clave.toUtf8()));
    QVERIFY(!todo.contains("Pwd="));
}

// When vx.log cannot be opened nothing is looked up, and the run's log says why.
void TstDestinoVeltra::logVxNoSeAbre()
{
    auto* driver = new DriverGrabador;
    const QString nombre = QStringLiteral("grabador-sin-log");
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(driver, nombre);
        QVERIFY(db.open());
        Llamada l;
        // Points to a folder that does not exist, so vx.log cannot be created there.
        l.entorno.carpetaPrograma = QDir(l.carpeta.path()).filePath(QStringLiteral("no/hay"));
        l.cfg.debugVX = 1;
        l.cfg.tipoBDVX = 3;
        l.cfg.DigitosTarjeta = 5;
        Fichada f = Punch("07/12/2009 20:10:18", "42");
        QCOMPARE(GrabaVeltraControl(f, db, l.entorno), qint16(0));
        // Not even a BEGIN was sent, so there is no transaction left to undo.
        QVERIFY(driver->ejecuciones.isEmpty());
        QCOMPARE(l.log.lineas.size(), 1);
        // The line starts with Error: and not with [F], so it was written through LineaSimple.
        QVERIFY2(l.log.lineas[0].startsWith(QLatin1String("Error: 76. ")), qPrintable(l.log.lineas[0]));
        db.close();
    }
    QSqlDatabase::removeDatabase(nombre);
}

// The run writes every punch through one connection: each statement is
// prepared once, and each punch is still a transaction of its own.
void TstDestinoVeltra::corridaPreparaUnaVez()
{
    auto* driver = new DriverGrabador;
    // No answer is given for registracion, so the three punches at the same time are all stored.
    // The counter always answers 41, which is enough here because what matters is how often a
    // statement is prepared.
    driver->respuestas = {
        {QStringLiteral("from reloj"), {QStringLiteral("ID_RELOJ")}, {{5}}},
        {QStringLiteral("from  ids_consola"), {QStringLiteral("ID_CONSOLA")}, {{41}}},
    };
    const QString nombre = QStringLiteral("grabador-corrida");
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(driver, nombre);
        QVERIFY(db.open());
        Llamada l;
        l.cfg.tipoBDVX = 3;
        l.cfg.FormatoFecha = 1;
        l.cfg.DigitosTarjeta = 5;
        l.cfg.MinutosDuplicado = 5;
        {
            SesionVeltra sesion(db);
            for (const char* tarjeta : {"42", "43", "44"}) {
                Fichada f = Punch("07/12/2009 20:10:18", tarjeta);
                QCOMPARE(sesion.Graba(f, l.entorno), qint16(-1));
            }
            // The six are the person, clock and duplicate lookups, the counter's select and
            // update, and the insert.
            QCOMPARE(driver->preparadas.size(), 6);
            // A set drops repeats, so the same size means that no text was prepared twice.
            QCOMPARE(QSet<QString>(driver->preparadas.begin(), driver->preparadas.end()).size(), 6);
            const QStringList s = driver->Sentencias();
            QCOMPARE(s.count(QStringLiteral("BEGIN")), 3);
            QCOMPARE(s.count(QStringLiteral("COMMIT")), 3);
            // Eight entries per punch: BEGIN, the six statements and COMMIT.
            QCOMPARE(s.size(), 3 * 8);
        }
        // Let go of with its session: a new one prepares its own.
        {
            SesionVeltra sesion(db);
            Fichada g = Punch("07/12/2009 20:10:18", "45");
            QCOMPARE(sesion.Graba(g, l.entorno), qint16(-1));
            // Six from the first session plus six from this one: prepared statements are not
            // passed on between sessions, even on the same connection.
            QCOMPARE(driver->preparadas.size(), 12);
        }
        db.close();
    }
    QSqlDatabase::removeDatabase(nombre);
}

void TstDestinoVeltra::sesionSeVaAntesQueLaConexion_data()
{
    QTest::addColumn<QString>("camino");
    QTest::newRow("cierre") << QStringLiteral("cierre");
    QTest::newRow("otra apertura") << QStringLiteral("otra apertura");
    QTest::newRow("fin del alcance") << QStringLiteral("fin del alcance");
}

// The run's statements live with its Veltra connection: whichever way the
// connection closes, none of them is left alive on it.
void TstDestinoVeltra::sesionSeVaAntesQueLaConexion()
{
    QFETCH(QString, camino);
    const QString grabador = QStringLiteral("QUORVIK_GRABADOR");
    // The slot runs once per row, and the driver needs registering just the first time. Qt takes
    // ownership of the creator.
    if (!QSqlDatabase::isDriverAvailable(grabador))
        QSqlDatabase::registerSqlDriver(grabador, new QSqlDriverCreator<DriverGrabador>);
    const ConexionSql::Datos datos = ConexionSql::Datos::DeControlador(grabador, QStringLiteral("sesion"));
    Llamada l;
    l.cfg.tipoBDVX = 3;
    l.cfg.FormatoFecha = 1;
    l.cfg.DigitosTarjeta = 5;
    // Kept outside the block and shared with the driver, so the counts can still be read once the
    // connection and its driver are gone.
    std::shared_ptr<QList<int>> vivasAlCerrar;
    {
        VeltraDeLaCorrida veltra;
        ConexionSql& conexion = veltra.ParaAbrir();
        QVERIFY(conexion.Abre(QStringLiteral("sesion-veltra"), datos));
        // The cast holds because the connection was opened with the driver registered above. The
        // pointer must not be used after the connection closes.
        auto* driver = static_cast<DriverGrabador*>(conexion.Db().driver());
        driver->respuestas = {{QStringLiteral("from  ids_consola"), {QStringLiteral("ID_CONSOLA")}, {{41}}}};
        vivasAlCerrar = driver->vivasAlCerrar;
        Fichada f = Punch("07/12/2009 20:10:18", "42");
        QCOMPARE(veltra.Sesion().Graba(f, l.entorno), qint16(-1));
        // After one punch the session keeps its six statements alive, so there is something to
        // release when the connection closes.
        QCOMPARE(*driver->vivas, 6);
        // The third way has no branch: there the end of the block destroys veltra while it is
        // still open.
        if (camino == QLatin1String("cierre")) {
            veltra.Cierra();
            QVERIFY(!veltra.Abierta());
        } else if (camino == QLatin1String("otra apertura")) {
            // Opens again under the same name without a call to Cierra, so ParaAbrir and Abre have
            // to let go of the old session and connection themselves.
            QVERIFY(veltra.ParaAbrir().Abre(QStringLiteral("sesion-veltra"), datos));
        }
    }
    // An empty list would mean that no close was recorded, and first() needs at least one entry.
    QVERIFY(!vivasAlCerrar->isEmpty());
    // Zero statements were alive at the first close, so the session was released before its
    // connection and not after it.
    QCOMPARE(vivasAlCerrar->first(), 0);
}

void TstDestinoVeltra::corridaSobreElServidor_data()
{
    ServidoresData();
    QTest::newRow("firebird") << QStringLiteral("firebird");
    QTest::newRow("postgres") << QStringLiteral("postgres");
}

// Several punches through the run's one connection, a duplicate and a refused
// insert among them: what follows a failure is written as the first one was.
void TstDestinoVeltra::corridaSobreElServidor()
{
    QFETCH(QString, servidor);
    RequiereServidor(servidor);
    Llamada l;
    QString txt;
    l.cfg = CfgServidor(servidor, txt);
    ConexionSql conexion;
    QSqlDatabase& db = conexion.Db();
    QVERIFY(!AbreServidor(servidor, conexion));
    struct Caso
    {
        const char* fechaHora;
        const char* tarjeta;
        qint16 esperado;
    };
    // The second punch looks from 20:07:00 to 20:12 and finds the first, stored at 20:10:00. The
    // last looks from 20:25:00 to 20:30 and finds nothing.
    const Caso casos[] = {{"07/12/2009 20:10:18", "42", -1},
                          {"07/12/2009 20:12:00", "42", 0},    // inside the window of the first
                          {"07/12/2009 20:13:00", "66666", 0}, // refused by the table
                          {"07/12/2009 20:14:00", "77", -1},
                          {"07/12/2009 20:30:00", "42", -1}};
    {
        // The block ends the session and its statements before the same connection is used to read
        // the rows.
        SesionVeltra sesion(db);
        for (const Caso& c : casos) {
            Fichada f = Punch(c.fechaHora, c.tarjeta);
            QCOMPARE(sesion.Graba(f, l.entorno), c.esperado);
        }
    }
    const QList<Fila> filas = Registraciones(db, servidor);
    // Five punches leave three rows, numbered 42, 43 and 44 without a gap: the duplicate never
    // took a number and the refused insert gave its own back.
    QCOMPARE(filas.size(), 3);
    QCOMPARE(filas[0].tarjeta, QStringLiteral("00042"));
    QCOMPARE(filas[0].idConsola, 42);
    QCOMPARE(filas[0].idPersona, 70001);
    QCOMPARE(filas[0].fecha, QStringLiteral("2009-12-07 20:10:00"));
    QCOMPARE(filas[1].tarjeta, QStringLiteral("00077"));
    QCOMPARE(filas[1].idConsola, 43);
    QCOMPARE(filas[1].idPersona, -1);
    QCOMPARE(filas[2].tarjeta, QStringLiteral("00042"));
    QCOMPARE(filas[2].idConsola, 44);
    QCOMPARE(filas[2].fecha, QStringLiteral("2009-12-07 20:30:00"));
    QCOMPARE(Contador(db), 44);
    Cierra(conexion);
}

QTEST_GUILESS_MAIN(TstDestinoVeltra)
#include "tst_destinoveltra.moc"
