/*
 * Checks the local database layer: creating the file, opening and closing a connection, and
 * turning driver errors into Fallo numbers. A connection takes its path when built and opens the
 * file on Abre, which must refuse an unusable path without changing the disk. Statements go
 * through Prepara and then Ejecuta, and each returns a Fallo that tests as false when the step
 * went well.
 */
#include "BaseLocal.h"
#include "BasePrueba.h"

#include <QDir>
#include <QFile>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QTest>

class TstBaseLocal : public QObject
{
    Q_OBJECT

private slots:
    void rutaInutilizable_data();
    void rutaInutilizable();
    void baseVaciaTieneLasCincoTablasYUnaFila();
    void columnasNulasSeLeenComoCero();
    void conexionSeCierraAlSalir();
    void sentenciaNoPreparada_data();
    void sentenciaNoPreparada();
};

void TstBaseLocal::rutaInutilizable_data()
{
    QTest::addColumn<QString>("nombre");
    QTest::addColumn<QByteArray>("contenido"); // empty: nothing is made there
    QTest::addColumn<bool>("carpeta");
    QTest::newRow("falta") << "quorvik.mdb" << QByteArray() << false;
    QTest::newRow("carpeta") << "sub" << QByteArray() << true;
    QTest::newRow("texto") << "notas.mdb" << QByteArray("esto no es una base\r\n") << false;
    QTest::newRow("App.Path") << "App.Path" << QByteArray() << false;
}

void TstBaseLocal::rutaInutilizable()
{
    QFETCH(QString, nombre);
    QFETCH(QByteArray, contenido);
    QFETCH(bool, carpeta);
    QTemporaryDir dir;
    const QString ruta = dir.filePath(nombre);
    if (carpeta)
        QVERIFY(QDir(dir.path()).mkdir(nombre));
    if (!contenido.isEmpty()) {
        QFile f(ruta);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(contenido);
    }
    {
        ConexionLocal c(ruta);
        const Fallo f = c.Abre();
        QCOMPARE(f.numero, Fallo::Generico);
        QVERIFY(!c.Abierta());
    }
    // Opening must neither create a missing file nor rewrite one that is not a database.
    QCOMPARE(QFileInfo::exists(ruta), carpeta || !contenido.isEmpty());
    if (!contenido.isEmpty()) {
        QFile f(ruta);
        QVERIFY(f.open(QIODevice::ReadOnly));
        QCOMPARE(f.readAll(), contenido);
    }
    // Also catches side files left next to the path, which the check on ruta alone would miss.
    QCOMPARE(QDir(dir.path()).entryList(QDir::NoDotAndDotDot | QDir::AllEntries).size(),
             (carpeta || !contenido.isEmpty()) ? 1 : 0);
}

void TstBaseLocal::baseVaciaTieneLasCincoTablasYUnaFila()
{
    QTemporaryDir dir;
    const QString ruta = dir.filePath(QStringLiteral("quorvik.mdb"));
    QVERIFY(!CreaBaseLocalVacia(ruta));
    ConexionLocal c(ruta);
    QVERIFY(!c.Abre());
    QSqlQuery q(c.Db());
    for (const char* t : {"registradores", "personas", "huellas", "fichadas"}) {
        QVERIFY(q.exec(QStringLiteral("select count(*) from ") + QLatin1String(t)));
        QVERIFY(q.next());
        QCOMPARE(q.value(0).toInt(), 0);
    }
    // The fifth table starts with one row. An aggregate returns a row even over an empty table, so
    // next() proves little; the count and the non-null com_inicio are what matter.
    QVERIFY(q.exec(QStringLiteral("select count(*), max(com_inicio) from cfgcomunicacion")));
    QVERIFY(q.next());
    QCOMPARE(q.value(0).toInt(), 1);
    QVERIFY(!q.value(1).isNull());
    // Keys are never reused after a delete.
    QVERIFY(q.exec(QStringLiteral("insert into personas (per_numero) values (1)")));
    QVERIFY(q.exec(QStringLiteral("delete from personas")));
    // The deleted person had key 1. SQLite would hand out 1 again in a plain rowid table, so
    // getting 2 shows that the table remembers used keys.
    QVERIFY(q.exec(QStringLiteral("insert into personas (per_numero) values (2)")));
    QVERIFY(q.exec(QStringLiteral("select idpersona from personas")));
    QVERIFY(q.next());
    QCOMPARE(q.value(0).toInt(), 2);
}

void TstBaseLocal::columnasNulasSeLeenComoCero()
{
    BasePrueba b;
    ConexionLocal c(b.ruta);
    QVERIFY(!c.Abre());
    QSqlQuery q(c.Db());
    // rel_archivo is not named here, so it stays null. QVariant turns a null into an empty string
    // or 0, so a caller that must tell null from 0 needs isNull().
    QVERIFY(q.exec(QStringLiteral("insert into registradores (rel_numero, rel_descripcion) values ('1', 'A')")));
    QVERIFY(q.exec(QStringLiteral("select rel_archivo, rel_clave from registradores")));
    QVERIFY(q.next());
    QVERIFY(q.value(0).isNull());
    QCOMPARE(q.value(0).toString(), QString());
    QCOMPARE(q.value(1).toInt(), 0);
}

void TstBaseLocal::conexionSeCierraAlSalir()
{
    BasePrueba b;
    const int antes = QSqlDatabase::connectionNames().size();
    {
        ConexionLocal c(b.ruta);
        QVERIFY(!c.Abre());
        // Declared after c, so the query is destroyed before the connection; Qt warns when a
        // connection is removed while a query still uses it.
        QSqlQuery q(c.Db());
        QVERIFY(q.exec(QStringLiteral("select 1")));
        QCOMPARE(QSqlDatabase::connectionNames().size(), antes + 1);
    }
    QCOMPARE(QSqlDatabase::connectionNames().size(), antes);
}

void TstBaseLocal::sentenciaNoPreparada_data()
{
    QTest::addColumn<QString>("sql");
    QTest::addColumn<qint32>("numero");
    QTest::newRow("bien") << "select per_numero from personas where idpersona = ?" << qint32(0);
    QTest::newRow("falta la tabla") << "select per_numero from gente where idpersona = ?" << Fallo::FaltaTabla;
    QTest::newRow("falta el campo") << "select per_dni from personas where idpersona = ?" << Fallo::FaltaCampo;
}

// What prepare refused keeps its own number; run anyway, it would only be a
// refused statement.
void TstBaseLocal::sentenciaNoPreparada()
{
    QFETCH(QString, sql);
    QFETCH(qint32, numero);
    BasePrueba b;
    ConexionLocal c(b.ruta);
    QVERIFY(!c.Abre());
    QSqlQuery q(c.Db());
    const Fallo f = Prepara(q, sql);
    QCOMPARE(f.numero, numero);
    // The refused cases stop here, since 0 is the only number that leaves a statement ready to
    // run.
    if (numero == 0) {
        q.addBindValue(1);
        QVERIFY(!Ejecuta(q));
    }
}

QTEST_GUILESS_MAIN(TstBaseLocal)
#include "tst_baselocal.moc"
