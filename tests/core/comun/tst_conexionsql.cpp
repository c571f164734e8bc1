/*
 * Checks that a ConexionSql leaves no name behind in QSqlDatabase's list of connections, whether
 * it is closed, destroyed, reopened or fails to open. Most tests copy connectionNames() before
 * they start and compare the list with that copy at the end, so a leaked name shows up whatever it
 * is called. The last test runs the same comparison on openers that work through a configuration
 * or a path. Successful opens use in-memory SQLite, so they need neither files nor a server.
 */
#include "BasePrueba.h"
#include "comun/BaseLocal.h"
#include "comun/ConexionSql.h"
#include "configuracion/Configuracion.h"
#include "destinos/DestinoQ73.h"
#include "destinos/DestinoVeltra.h"

#include <QDir>
#include <QFile>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QTest>
#include <functional>
#include <stdexcept>

class TstConexionSql : public QObject
{
    Q_OBJECT

private slots:
    void abreYCierraEnCadaCamino_data();
    void abreYCierraEnCadaCamino();
    void nombresUnicos();
    void aperturaFallidaNoDejaConexion_data();
    void aperturaFallidaNoDejaConexion();
    void abrirDeNuevoSueltaLaAnterior();
    void abridoresQueFallanNoDejanConexion_data();
    void abridoresQueFallanNoDejanConexion();
};

namespace {

// SQLite gives each connection to ":memory:" a private, empty database that vanishes when the
// connection closes. nombresUnicos depends on that separation.
ConexionSql::Datos SqliteEnMemoria()
{
    return ConexionSql::Datos::Sqlite(QStringLiteral(":memory:"));
}

// How the holder lets go of an open connection.
enum class Salida
{
    FinDeAlcance,
    Cierra,
    CierraDosVeces,
    Excepcion
};

// Opens a connection, proves that it works and leaves in the way asked for. The name goes out
// through nombre before the exit, because the caller has to look it up after c is gone. A failed
// QVERIFY returns from this helper alone, so the caller still runs its own checks.
void Usa(Salida salida, QString& nombre)
{
    ConexionSql c;
    QVERIFY(c.Abre(QStringLiteral("prueba"), SqliteEnMemoria()));
    nombre = c.Nombre();
    QVERIFY(QSqlDatabase::contains(nombre));
    {
        // The inner block destroys the query before any close. A QSqlQuery that is still alive
        // would keep using the connection while it is being removed, and Qt warns about that.
        QSqlQuery q(c.Db());
        QVERIFY(q.exec(QStringLiteral("select 1")));
    }
    switch (salida) {
    case Salida::FinDeAlcance:
        break;
    // Closes once here and falls into the next case for the second close, so the checks below run
    // after two calls and show that the repeat does no harm.
    case Salida::CierraDosVeces:
        c.Cierra();
        [[fallthrough]];
    case Salida::Cierra:
        c.Cierra();
        QVERIFY(!c.Abierta());
        QVERIFY(!c.Db().isValid());
        // A closed holder forgets its name, which is why the lookup in the next check uses the
        // copy saved in nombre.
        QVERIFY(c.Nombre().isEmpty());
        QVERIFY(!QSqlDatabase::contains(nombre));
        break;
    case Salida::Excepcion:
        // Thrown with c still open: stack unwinding runs its destructor, and nothing else on this
        // path could drop the connection.
        throw std::runtime_error("fallo a mitad de camino");
    }
}

} // namespace

void TstConexionSql::abreYCierraEnCadaCamino_data()
{
    QTest::addColumn<int>("salida");
    // The enum travels through the table as an int and is cast back in the test, so it needs no
    // metatype declaration.
    QTest::newRow("fin del alcance") << int(Salida::FinDeAlcance);
    QTest::newRow("Cierra") << int(Salida::Cierra);
    QTest::newRow("Cierra dos veces") << int(Salida::CierraDosVeces);
    QTest::newRow("excepcion") << int(Salida::Excepcion);
}

void TstConexionSql::abreYCierraEnCadaCamino()
{
    QFETCH(int, salida);
    const QStringList antes = QSqlDatabase::connectionNames();
    QString nombre;
    try {
        Usa(Salida(salida), nombre);
    } catch (const std::runtime_error&) {
        // The excepcion row alone may arrive here. A runtime_error in another row fails this
        // comparison instead of being swallowed.
        QCOMPARE(Salida(salida), Salida::Excepcion);
    }
    // An empty name would mean that Usa never got past the open, and the lookup below would then
    // pass without proving anything.
    QVERIFY(!nombre.isEmpty());
    QVERIFY(!QSqlDatabase::contains(nombre));
    QCOMPARE(QSqlDatabase::connectionNames(), antes);
}

void TstConexionSql::nombresUnicos()
{
    ConexionSql a, b, c;
    QVERIFY(a.Abre(QStringLiteral("local"), SqliteEnMemoria()));
    // Same label as a, so the difference between the two names has to come from what follows the
    // "quorvik-local-" prefix.
    QVERIFY(b.Abre(QStringLiteral("local"), SqliteEnMemoria()));
    QVERIFY(c.Abre(QStringLiteral("veltra"), SqliteEnMemoria()));
    QVERIFY(a.Nombre().startsWith(QLatin1String("quorvik-local-")));
    QVERIFY(c.Nombre().startsWith(QLatin1String("quorvik-veltra-")));
    // removeDuplicates returns how many entries it took out; 0 means the three names differ.
    QCOMPARE(QStringList({a.Nombre(), b.Nombre(), c.Nombre()}).removeDuplicates(), 0);
    // Each name is its own connection: a table made on one is not seen on another.
    QSqlQuery qa(a.Db());
    QVERIFY(qa.exec(QStringLiteral("create table t (x integer)")));
    QSqlQuery qb(b.Db());
    QVERIFY(!qb.exec(QStringLiteral("select * from t")));
}

void TstConexionSql::aperturaFallidaNoDejaConexion_data()
{
    QTest::addColumn<QString>("driver");
    QTest::addColumn<QString>("base");
    // False for the row whose driver does not exist. It decides whether the row may be skipped and
    // whether an SQL error is expected.
    QTest::addColumn<bool>("conControlador");
    QTest::newRow("controlador que no existe") << "QNOHAYTAL"
                                               << "x" << false;
    // mode=rw tells SQLite to open an existing file and not to create one, so the missing path has
    // to fail.
    QTest::newRow("sqlite sin archivo") << "QSQLITE"
                                        << "file:/no/hay/tal/base.mdb?mode=rw" << true;
    QTest::newRow("odbc sin fuente de datos") << "QODBC"
                                              << "QuorvikNoHayTalFuente" << true;
}

void TstConexionSql::aperturaFallidaNoDejaConexion()
{
    QFETCH(QString, driver);
    QFETCH(QString, base);
    QFETCH(bool, conControlador);
    // A missing plugin skips the rows that need a real driver. The row with the invented driver
    // has conControlador false and runs everywhere.
    if (conControlador && !QSqlDatabase::isDriverAvailable(driver))
        QSKIP("falta el controlador de QtSql");
    const QStringList antes = QSqlDatabase::connectionNames();
    ConexionSql c;
    ConexionSql::Datos d = ConexionSql::Datos::DeControlador(driver, base);
    // Without this option SQLite would take the whole "file:...?mode=rw" text as a plain file
    // name.
    if (driver == QLatin1String("QSQLITE"))
        d.opciones = QStringLiteral("QSQLITE_OPEN_URI");
    QVERIFY(!c.Abre(QStringLiteral("prueba"), d));
    QCOMPARE(c.ConControlador(), conControlador);
    QVERIFY(!c.Abierta());
    QVERIFY(!c.Db().isValid());
    QVERIFY(c.Nombre().isEmpty());
    // By now the connection is gone and its name is empty, yet the driver's error must still be
    // readable from c.
    if (conControlador)
        QVERIFY(c.Error().isValid());
    QCOMPARE(QSqlDatabase::connectionNames(), antes);
}

void TstConexionSql::abrirDeNuevoSueltaLaAnterior()
{
    const QStringList antes = QSqlDatabase::connectionNames();
    ConexionSql c;
    QVERIFY(c.Abre(QStringLiteral("prueba"), SqliteEnMemoria()));
    // Copied because the second Abre gives c another name.
    const QString primera = c.Nombre();
    QVERIFY(c.Abre(QStringLiteral("prueba"), SqliteEnMemoria()));
    QVERIFY(!QSqlDatabase::contains(primera));
    QVERIFY(QSqlDatabase::contains(c.Nombre()));
    // A second open that fails takes the first connection down with it.
    QVERIFY(!c.Abre(QStringLiteral("prueba"),
                    ConexionSql::Datos::DeControlador(QStringLiteral("QNOHAYTAL"), QStringLiteral("x"))));
    // c is still in scope, so the match comes from the failed Abre and not from the destructor.
    QCOMPARE(QSqlDatabase::connectionNames(), antes);
}

// The program's own openers, each on a path that fails after or before the
// driver opened: nothing of theirs stays registered.
void TstConexionSql::abridoresQueFallanNoDejanConexion_data()
{
    QTest::addColumn<QString>("abridor");
    // A keyword, not a path: empty leaves the file missing, "carpeta" makes a directory and
    // "texto" a file that is no database. The veltra branch does not use it.
    QTest::addColumn<QString>("archivo");
    QTest::newRow("local sin archivo") << "local"
                                       << "";
    QTest::newRow("local en una carpeta") << "local"
                                          << "carpeta";
    QTest::newRow("local que no es base") << "local"
                                          << "texto";
    QTest::newRow("q73 sin archivo") << "q73"
                                     << "";
    QTest::newRow("q73 que no es base") << "q73"
                                        << "texto";
    QTest::newRow("veltra sin fuente de datos") << "veltra"
                                                << "";
}

void TstConexionSql::abridoresQueFallanNoDejanConexion()
{
    QFETCH(QString, abridor);
    QFETCH(QString, archivo);
    QTemporaryDir dir;
    QString ruta = dir.filePath(QStringLiteral("no-esta.mdb"));
    if (archivo == QLatin1String("carpeta")) {
        ruta = dir.filePath(QStringLiteral("carpeta"));
        QVERIFY(QDir().mkdir(ruta));
    } else if (archivo == QLatin1String("texto")) {
        ruta = dir.filePath(QStringLiteral("texto.mdb"));
        QFile f(ruta);
        QVERIFY(f.open(QIODevice::WriteOnly));
        // The file is closed when f leaves this block, so its 4096 bytes are on disk before an
        // opener reads them.
        f.write(QByteArray(4096, 'x'));
    }
    const QStringList antes = QSqlDatabase::connectionNames();
    Fallo f;
    if (abridor == QLatin1String("local")) {
        ConexionLocal c(ruta);
        f = c.Abre();
        QVERIFY(!c.Abierta());
        // Each branch compares the list while its connection object is still alive; the comparison
        // at the end repeats it after the destructor has run.
        QCOMPARE(QSqlDatabase::connectionNames(), antes);
    } else if (abridor == QLatin1String("q73")) {
        Configuracion cfg;
        cfg.DirQ73 = ruta;
        ConexionSql c;
        f = AbreConexionQ73(cfg, c);
        QVERIFY(!c.Abierta());
        QCOMPARE(QSqlDatabase::connectionNames(), antes);
    } else {
        Configuracion cfg;
        cfg.tipoBDVX = 3;
        ConexionSql c;
        f = AbreConexionVeltra(cfg, QStringLiteral("DSN=QuorvikNoHayTalFuente"), c);
        QVERIFY(!c.Abierta());
        QCOMPARE(QSqlDatabase::connectionNames(), antes);
    }
    // Whatever the opener and the cause, the failure is reported under the same general number.
    QCOMPARE(f.numero, Fallo::Generico);
    QCOMPARE(QSqlDatabase::connectionNames(), antes);
}

// Runs the tests under a QCoreApplication, which QtSql needs to load its driver plugins, without
// requiring a display.
QTEST_GUILESS_MAIN(TstConexionSql)
#include "tst_conexionsql.moc"
