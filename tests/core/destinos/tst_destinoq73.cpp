/*
 * Checks AbreConexionQ73 and GrabaQ73 against a small SQLite database built afresh for each test.
 * An Escenario owns the temporary folder, the configuration, the fixed clock, the log and the
 * connection; a test opens that connection, writes a Fichada and reads the reg table back. The
 * writer answers -1 when it inserted a row and 0 when it did not, whether for a duplicate, a
 * rejected card or a failure. The data-driven tests take their rows from the slot of the same name
 * ending in _data.
 */
#include "comun/ConexionSql.h"
#include "comun/FuenteTiempo.h"
#include "comun/LogCorrida.h"
#include "configuracion/Configuracion.h"
#include "destinos/DestinoQ73.h"
#include "destinos/EntornoEscritura.h"
#include "destinos/Fichada.h"

#include <QDir>
#include <QFile>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QTemporaryDir>
#include <QTest>

namespace {

// Both kinds of line land in one list, so an empty lineas proves that nothing at all was logged.
class LogMudo : public LogCorrida
{
public:
    void LineaFechada(const QString& texto) override { lineas << texto; }
    void LineaSimple(const QString& texto) override { lineas << texto; }
    QStringList lineas;
};

// A Q73Win database with the two tables the writer uses, as the product keeps
// them (numbers as numbers, the clock and the employee as text).
bool CreaBaseQ73(const QString& ruta)
{
    bool ok = true;
    {
        // The inner block destroys q and db before removeDatabase runs; Qt warns that the
        // connection is still in use if a handle or query outlives it.
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("fixture-q73"));
        db.setDatabaseName(ruta);
        ok = db.open();
        QSqlQuery q(db);
        // The tables must exist before the inserts. Once one statement fails, ok stays false and
        // the && skips the rest.
        for (const char* sql :
             {"create table emp (empid integer primary key, emptrj integer, empleg text, empnom text)",
              "create table reg (regid integer primary key, regtar integer, reghor integer, regfec integer, "
              "regrel text, reglec text, regdwn integer, regleg text, regmnl integer)",
              "insert into emp (emptrj, empleg, empnom) values (123, 'L-0042', 'Pérez')",
              "insert into emp (emptrj, empleg, empnom) values (777, null, 'Sin legajo')"})
            ok = ok && q.exec(QLatin1String(sql));
    }
    QSqlDatabase::removeDatabase(QStringLiteral("fixture-q73"));
    return ok;
}

// The defaults match the emp row of card 123, written with leading zeros. Tests that need another
// day or minute overwrite fecha and hora afterwards.
Fichada Punch(const QString& tarjeta = QStringLiteral("00123"), const QString& reloj = QStringLiteral("2"))
{
    return Fichada{QStringLiteral("07/03/2012 08:05:00"),
                   QStringLiteral("07/03/2012"),
                   QStringLiteral("08:05"),
                   tarjeta,
                   reloj,
                   QStringLiteral("E")};
}

// Members are built in declaration order: dir, cfg, reloj and log must stand before e, which is
// built from them, and conexion before cnx, which refers to its database.
struct Escenario
{
    QTemporaryDir dir;
    Configuracion cfg;
    RelojFijo reloj{QDateTime(QDate(2012, 3, 7), QTime(8, 6, 9))};
    LogMudo log;
    EntornoEscritura e{cfg, log, dir.path(), reloj};
    ConexionSql conexion;
    QSqlDatabase& cnx = conexion.Db();

    Escenario()
    {
        cfg.DirQ73 = dir.filePath(QStringLiteral("q73w.mdb"));
        CreaBaseQ73(cfg.DirQ73);
    }
    // The body runs before any member is destroyed, so the database file is closed by the time dir
    // deletes its folder.
    ~Escenario() { conexion.Cierra(); }

    QList<QVariantList> filasReg()
    {
        QList<QVariantList> filas;
        QSqlQuery q(cnx);
        // The column order fixes the indexes the tests use: 3 is the clock text and 6 the legajo.
        // Ordering by regid gives the rows in the order they were inserted.
        q.exec(QStringLiteral("select regtar, reghor, regfec, regrel, reglec, regdwn, regleg, regmnl from reg "
                              "order by regid"));
        while (q.next()) {
            QVariantList fila;
            for (int i = 0; i < 8; ++i)
                fila << q.value(i);
            filas << fila;
        }
        return filas;
    }
};

} // namespace

class TstDestinoQ73 : public QObject
{
    Q_OBJECT

private slots:
    void abreSinCrear_data();
    void abreSinCrear();
    void fichadaDeEjemploYSuDuplicado();
    void duplicadoEsCoincidenciaExacta_data();
    void duplicadoEsCoincidenciaExacta();
    void legajo_data();
    void legajo();
    void tarjetaNoNumericaNoSeGraba_data();
    void tarjetaNoNumericaNoSeGraba();
    void inyeccionSeGuardaComoDato();
    void fallosDevuelvenCero();
};

void TstDestinoQ73::abreSinCrear_data()
{
    QTest::addColumn<QString>("nombre"); // "" is an empty DirQ73
    QTest::addColumn<QByteArray>("contenido");
    QTest::addColumn<bool>("abre");
    QTest::newRow("vacio") << "" << QByteArray() << false;
    // Names a file that is not there, while the next row names the folder sub that the test
    // creates. Content is written to disk just for the row that has some.
    QTest::newRow("falta") << "otra.mdb" << QByteArray() << false;
    QTest::newRow("carpeta") << "sub" << QByteArray() << false;
    QTest::newRow("no es base") << "texto.mdb" << QByteArray("no es una base de datos\r\n") << false;
    QTest::newRow("base") << "q73w.mdb" << QByteArray() << true;
}

void TstDestinoQ73::abreSinCrear()
{
    QFETCH(QString, nombre);
    QFETCH(QByteArray, contenido);
    QFETCH(bool, abre);
    Escenario s;
    QVERIFY(QDir(s.dir.path()).mkdir(QStringLiteral("sub")));
    if (!contenido.isEmpty()) {
        QFile f(s.dir.filePath(nombre));
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(contenido);
    }
    // SQLite by default creates a missing file when it opens it. Comparing the folder listing
    // before and after shows that a failed open left no new file behind.
    const QString antes = QDir(s.dir.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot).join(QLatin1Char(','));
    s.cfg.DirQ73 = nombre.isEmpty() ? QString() : s.dir.filePath(nombre);

    const Fallo f = AbreConexionQ73(s.cfg, s.conexion);
    QCOMPARE(f.numero, abre ? 0 : Fallo::Generico);
    QCOMPARE(s.cnx.isOpen(), abre);
    if (!abre) {
        QCOMPARE(QDir(s.dir.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot).join(QLatin1Char(',')), antes);
        // After a failed open the writer still gets the closed connection and has to answer 0.
        Fichada p = Punch();
        QCOMPARE(GrabaQ73(p, s.cnx, s.e), qint16(0));
        return;
    }
    // The name is read while the connection exists, because the check after Cierra is that Qt no
    // longer has it registered.
    const QString nombreConexion = s.cnx.connectionName();
    s.conexion.Cierra();
    QVERIFY(!QSqlDatabase::contains(nombreConexion));
}

void TstDestinoQ73::fichadaDeEjemploYSuDuplicado()
{
    Escenario s;
    QVERIFY(!AbreConexionQ73(s.cfg, s.conexion));
    Fichada p = Punch();
    QCOMPARE(GrabaQ73(p, s.cnx, s.e), qint16(-1));
    // Card "00123" is stored as the number 123, 08:05 as 8 * 60 + 5 = 485 minutes, and 07/03/2012
    // as 20120307. The clock stays text, and L-0042 comes from the emp row with emptrj 123.
    const QVariantList esperada{
        123, 485, 20120307, QStringLiteral("2"), QStringLiteral("20"), 0, QStringLiteral("L-0042"), 2};
    QCOMPARE(s.filasReg(), QList<QVariantList>{esperada});
    // The caller's card keeps its zeros: the conversion to a number must not leak into the
    // Fichada.
    QCOMPARE(p.tarjeta, QStringLiteral("00123"));

    // The same punch again answers 0 and adds no row; a duplicate is not logged either.
    QCOMPARE(GrabaQ73(p, s.cnx, s.e), qint16(0));
    QCOMPARE(s.filasReg().size(), 1);
    QVERIFY(s.log.lineas.isEmpty());
}

void TstDestinoQ73::duplicadoEsCoincidenciaExacta_data()
{
    QTest::addColumn<QString>("fecha");
    QTest::addColumn<QString>("hora");
    QTest::addColumn<QString>("tarjeta");
    QTest::addColumn<QString>("reloj");
    QTest::addColumn<int>("filas");
    QTest::newRow("la misma") << "07/03/2012"
                              << "08:05"
                              << "00123"
                              << "2" << 1;
    // Cards are compared as numbers, so "123" repeats "00123".
    QTest::newRow("la misma sin ceros") << "07/03/2012"
                                        << "08:05"
                                        << "123"
                                        << "2" << 1;
    // Clocks are compared as text, so "02" is a different clock from "2" and the punch is stored.
    QTest::newRow("otro reloj") << "07/03/2012"
                                << "08:05"
                                << "00123"
                                << "02" << 2;
    QTest::newRow("un minuto despues") << "07/03/2012"
                                       << "08:06"
                                       << "00123"
                                       << "2" << 2;
    QTest::newRow("otro dia") << "08/03/2012"
                              << "08:05"
                              << "00123"
                              << "2" << 2;
    QTest::newRow("otra tarjeta") << "07/03/2012"
                                  << "08:05"
                                  << "124"
                                  << "2" << 2;
}

void TstDestinoQ73::duplicadoEsCoincidenciaExacta()
{
    QFETCH(QString, fecha);
    QFETCH(QString, hora);
    QFETCH(QString, tarjeta);
    QFETCH(QString, reloj);
    QFETCH(int, filas);
    Escenario s;
    QVERIFY(!AbreConexionQ73(s.cfg, s.conexion));
    Fichada p = Punch();
    QCOMPARE(GrabaQ73(p, s.cnx, s.e), qint16(-1));
    Fichada otra = Punch(tarjeta, reloj);
    otra.fecha = fecha;
    otra.hora = hora;
    // The expected row count also gives the expected answer: 2 rows mean the second punch was
    // inserted (-1), 1 row means it was taken as a duplicate (0).
    QCOMPARE(GrabaQ73(otra, s.cnx, s.e), qint16(filas == 2 ? -1 : 0));
    QCOMPARE(s.filasReg().size(), filas);
}

void TstDestinoQ73::legajo_data()
{
    QTest::addColumn<QString>("tarjeta");
    QTest::addColumn<QVariant>("legajo"); // invalid: nothing is inserted
    QTest::newRow("conocida") << "123" << QVariant(QStringLiteral("L-0042"));
    // A card with no row in emp is still stored, with XX as its legajo. A card that is in emp with
    // a null legajo is not stored.
    QTest::newRow("desconocida") << "000456" << QVariant(QStringLiteral("XX"));
    QTest::newRow("legajo nulo") << "777" << QVariant();
}

void TstDestinoQ73::legajo()
{
    QFETCH(QString, tarjeta);
    QFETCH(QVariant, legajo);
    Escenario s;
    QVERIFY(!AbreConexionQ73(s.cfg, s.conexion));
    Fichada p = Punch(tarjeta);
    QCOMPARE(GrabaQ73(p, s.cnx, s.e), qint16(legajo.isValid() ? -1 : 0));
    const QList<QVariantList> filas = s.filasReg();
    QCOMPARE(filas.size(), legajo.isValid() ? 1 : 0);
    if (legajo.isValid())
        QCOMPARE(filas[0][6], legajo);
}

void TstDestinoQ73::tarjetaNoNumericaNoSeGraba_data()
{
    // Each would be card 0 (or a partial number) as a leading number.
    QTest::addColumn<QString>("tarjeta");
    QTest::newRow("letras") << "ABC";
    QTest::newRow("numero y letras") << "12AB";
    QTest::newRow("vacia") << "";
    // The leading number 123 is a card that exists, so a lenient conversion would store this text
    // as a valid punch.
    QTest::newRow("condicion") << "123 or 1=1";
}

void TstDestinoQ73::tarjetaNoNumericaNoSeGraba()
{
    QFETCH(QString, tarjeta);
    Escenario s;
    QVERIFY(!AbreConexionQ73(s.cfg, s.conexion));
    Fichada p = Punch(tarjeta);
    QCOMPARE(GrabaQ73(p, s.cnx, s.e), qint16(0));
    QCOMPARE(s.filasReg().size(), 0);
}

void TstDestinoQ73::inyeccionSeGuardaComoDato()
{
    Escenario s;
    QVERIFY(!AbreConexionQ73(s.cfg, s.conexion));
    // Pasted into a statement, the quote would close the text and the rest would run as SQL. Bound
    // as a value, it is stored character by character in regrel.
    const QString reloj = QStringLiteral("2'); drop table emp; --");
    Fichada p = Punch(QStringLiteral("123"), reloj);
    QCOMPARE(GrabaQ73(p, s.cnx, s.e), qint16(-1));
    QCOMPARE(GrabaQ73(p, s.cnx, s.e), qint16(0)); // and found again as the same punch
    const QList<QVariantList> filas = s.filasReg();
    QCOMPARE(filas.size(), 1);
    QCOMPARE(filas[0][3], QVariant(reloj));
    QSqlQuery q(s.cnx);
    QVERIFY(q.exec(QStringLiteral("select count(*) from emp")));
    QVERIFY(q.next());
    // Both emp rows of the fixture are still there, so the drop inside the clock text was never
    // executed.
    QCOMPARE(q.value(0).toInt(), 2);
}

void TstDestinoQ73::fallosDevuelvenCero()
{
    Escenario s;
    QVERIFY(!AbreConexionQ73(s.cfg, s.conexion));
    Fichada p = Punch();
    {
        // The block ends the query before the writer runs, leaving no open statement of the test
        // on the connection.
        QSqlQuery q(s.cnx);
        QVERIFY(q.exec(QStringLiteral("alter table reg rename to reg_vieja")));
    }
    QCOMPARE(GrabaQ73(p, s.cnx, s.e), qint16(0)); // missing table
    {
        QSqlQuery q(s.cnx);
        QVERIFY(q.exec(QStringLiteral("alter table reg_vieja rename to reg")));
    }
    // Closes the database directly and not through Cierra, so the connection keeps its name in Qt
    // but is no longer open.
    s.cnx.close(); // lost connection
    QCOMPARE(GrabaQ73(p, s.cnx, s.e), qint16(0));
    QVERIFY(s.log.lineas.isEmpty());
}

QTEST_GUILESS_MAIN(TstDestinoQ73)
#include "tst_destinoq73.moc"
