/*
 * Checks how CargaRegistradores copies the clocks from the database into a TablaRegistradores and
 * how it reports failure. Each test gets its own base from init, usually fills it with Inserta,
 * sometimes sets columns to null through a separate connection, and then loads it. Rows go into
 * the table from index 1. The result is the number of rows, or -1 together with one message box,
 * which the tests read from the cajas list of the DialogosGuion they pass in.
 */
#include "DialogosGuion.h"
#include "comun/BaseLocal.h"
#include "registradores/CargaRegistradores.h"

#include <QSqlQuery>
#include <QTemporaryDir>
#include <QTest>

class TstCargaRegistradores : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void tablaVaciaDaCero();
    void cargaEnOrdenDeTabla();
    void cargaLas255();
    void la256FallaConSuCaja();
    void nulosOpcionales();
    void nuloRequeridoFalla_data();
    void nuloRequeridoFalla();
    void sinBaseFalla();

private:
    // Inserts n clocks named R1..Rn; returns false on a failed insert.
    bool Inserta(int n);
    // One directory serves all the tests here, so each database in it needs its own file name.
    QTemporaryDir m_dir;
    QString m_base;
};

void TstCargaRegistradores::init()
{
    // Static, so it keeps counting across tests and data rows: quorvik-1.mdb, quorvik-2.mdb and so
    // on. No test sees rows left by another.
    static int n = 0;
    m_base = m_dir.filePath(QStringLiteral("quorvik-%1.mdb").arg(++n));
    QVERIFY(!CreaBaseLocalVacia(m_base));
}

// Runs one prepared insert n times. Only the number, description, file and key vary: clock 2 gets
// "2", "R2", "/tmp/r2.txt" and 1002. The base is new, so the generated ids are expected to run
// from 1 to n, and other tests rely on that.
bool TstCargaRegistradores::Inserta(int n)
{
    ConexionLocal c(m_base);
    if (c.Abre())
        return false;
    QSqlDatabase db = c.Db();
    // A single transaction covers all the rows, which spares the 255 and 256 row tests a commit
    // per insert. A failed insert returns before the commit.
    db.transaction();
    QSqlQuery q(db);
    q.prepare(QStringLiteral("insert into registradores (rel_numero, rel_descripcion, rel_tipo_comunicacion, "
                             "rel_serie, rel_velocidad, rel_ip, rel_tcp, rel_activo, rel_modelo, rel_archivo, "
                             "rel_clave) values (?, ?, 1, 'COM1', '115200', '127.0.0.1', '4370', 1, 2, ?, ?)"));
    for (int i = 1; i <= n; ++i) {
        // Values are bound by position, so these four calls must keep the order of the question
        // marks in the statement.
        q.addBindValue(QString::number(i));
        q.addBindValue(QStringLiteral("R%1").arg(i));
        q.addBindValue(QStringLiteral("/tmp/r%1.txt").arg(i));
        q.addBindValue(1000 + i);
        if (!q.exec())
            return false;
    }
    // Releases the prepared statement, so that none is still held on the connection when the
    // commit runs.
    q = QSqlQuery();
    return db.commit();
}

void TstCargaRegistradores::tablaVaciaDaCero()
{
    DialogosGuion d;
    TablaRegistradores t;
    // A marker from before the load. An empty table must return 0, show no box and leave this slot
    // as it was.
    t[1].rel_descripcion = QStringLiteral("anterior");
    QCOMPARE(CargaRegistradores(m_base, d, t), qint16(0));
    QVERIFY(d.cajas.isEmpty());
    QCOMPARE(t[1].rel_descripcion, QStringLiteral("anterior"));
}

void TstCargaRegistradores::cargaEnOrdenDeTabla()
{
    QVERIFY(Inserta(3));
    DialogosGuion d;
    TablaRegistradores t;
    // With three rows loaded, slot 4 is the first one past the end and must keep its old content.
    t[4].rel_descripcion = QStringLiteral("queda");
    QCOMPARE(CargaRegistradores(m_base, d, t), qint16(3));
    QCOMPARE(t[1].idreloj, QStringLiteral("1"));
    QCOMPARE(t[1].rel_numero, QStringLiteral("1"));
    QCOMPARE(t[3].rel_descripcion, QStringLiteral("R3"));
    QCOMPARE(t[2].rel_tipo_comunicacion, qint16(1));
    QCOMPARE(t[2].rel_serie, QStringLiteral("COM1"));
    QCOMPARE(t[2].rel_velocidad, QStringLiteral("115200"));
    QCOMPARE(t[2].rel_ip, QStringLiteral("127.0.0.1"));
    QCOMPARE(t[2].rel_tcp, QStringLiteral("4370"));
    QCOMPARE(t[2].rel_activo, qint16(1));
    // Inserta stores 2 in rel_modelo, the value of ModeloColor.
    QCOMPARE(t[2].rel_modelo, ModeloColor);
    QCOMPARE(t[2].rel_archivo, QStringLiteral("/tmp/r2.txt"));
    QCOMPARE(t[2].rel_clave, 1002);
    QVERIFY(t[2].reservado.isEmpty());
    QCOMPARE(t[4].rel_descripcion, QStringLiteral("queda"));
}

// The largest load that succeeds: row 255 goes into index 255 and no box appears.
void TstCargaRegistradores::cargaLas255()
{
    QVERIFY(Inserta(255));
    DialogosGuion d;
    TablaRegistradores t;
    QCOMPARE(CargaRegistradores(m_base, d, t), qint16(255));
    QCOMPARE(t[255].rel_descripcion, QStringLiteral("R255"));
    QVERIFY(d.cajas.isEmpty());
}

// One row too many makes the whole result -1, not 255, with a single box for error 9. The rows
// copied before the failure stay in the table, so a caller must go by the result and not by the
// table's content.
void TstCargaRegistradores::la256FallaConSuCaja()
{
    QVERIFY(Inserta(256));
    DialogosGuion d;
    TablaRegistradores t;
    QCOMPARE(CargaRegistradores(m_base, d, t), qint16(-1));
    QCOMPARE(d.cajas.size(), 1);
    QCOMPARE(d.cajas[0].texto,
             QStringLiteral("Problemas para cargar registradores. Error: 9 Subindice fuera del intervalo"));
    QVERIFY(d.cajas[0].titulo.isEmpty()); // the program's title
    QCOMPARE(d.cajas[0].botones, Dialogos::Botones::Aceptar);
    QCOMPARE(d.cajas[0].icono, Dialogos::Icono::Ninguno);
    // The first 255 were loaded before the failure.
    QCOMPARE(t[255].rel_descripcion, QStringLiteral("R255"));
}

void TstCargaRegistradores::nulosOpcionales()
{
    QVERIFY(Inserta(1));
    {
        ConexionLocal c(m_base);
        QVERIFY(!c.Abre());
        QSqlQuery q(c.Db());
        QVERIFY(
            q.exec(QStringLiteral("update registradores set rel_activo = null, rel_archivo = null, rel_clave = null")));
    }
    DialogosGuion d;
    TablaRegistradores t;
    // The slot starts with other values, so the checks pass only if the load overwrites them: null
    // becomes 0, an empty string and 0.
    t[1].rel_activo = 1;
    t[1].rel_archivo = QStringLiteral("viejo");
    t[1].rel_clave = 7;
    QCOMPARE(CargaRegistradores(m_base, d, t), qint16(1));
    QCOMPARE(t[1].rel_activo, qint16(0));
    QCOMPARE(t[1].rel_archivo, QString());
    QCOMPARE(t[1].rel_clave, 0);
    QVERIFY(d.cajas.isEmpty());
}

// Lists the columns where null is an error, unlike the three in nulosOpcionales. Each name is both
// the label of the data row and the column to set to null.
void TstCargaRegistradores::nuloRequeridoFalla_data()
{
    QTest::addColumn<QString>("columna");
    for (const char* c : {"rel_numero", "rel_descripcion", "rel_tipo_comunicacion", "rel_velocidad", "rel_serie",
                          "rel_ip", "rel_tcp", "rel_modelo"})
        QTest::newRow(c) << QString::fromLatin1(c);
}

// Clock 1 stays complete and only clock 2 gets the null, so one bad row is enough to turn the
// result into -1. The message names the column: for rel_ip it ends in "(rel_ip)".
void TstCargaRegistradores::nuloRequeridoFalla()
{
    QFETCH(QString, columna);
    QVERIFY(Inserta(2));
    {
        ConexionLocal c(m_base);
        QVERIFY(!c.Abre());
        QSqlQuery q(c.Db());
        // The column name is the test's own, from the list above.
        QVERIFY(q.exec(QStringLiteral("update registradores set %1 = null where idreloj = 2").arg(columna)));
    }
    DialogosGuion d;
    TablaRegistradores t;
    QCOMPARE(CargaRegistradores(m_base, d, t), qint16(-1));
    QCOMPARE(d.cajas.size(), 1);
    QCOMPARE(d.cajas[0].texto,
             QStringLiteral("Problemas para cargar registradores. Error: 94 Uso no valido de Null (%1)").arg(columna));
}

void TstCargaRegistradores::sinBaseFalla()
{
    DialogosGuion d;
    TablaRegistradores t;
    QCOMPARE(CargaRegistradores(m_dir.filePath(QStringLiteral("no-esta.mdb")), d, t), qint16(-1));
    QCOMPARE(d.cajas.size(), 1);
    // Only the start is compared, up to the space after the error number; the description that
    // follows is left open.
    QVERIFY(d.cajas[0].texto.startsWith(QStringLiteral("Problemas para cargar registradores. Error: -2147467259 ")));
}

QTEST_GUILESS_MAIN(TstCargaRegistradores)
#include "tst_cargaregistradores.moc"
