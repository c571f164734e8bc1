/*
 * Checks Graba, Borra and LeeLista by running them on a new local database and reading the rows
 * back through separate connections. Before each test init creates an empty base; the tests build
 * records with Reloj, save them with Graba and compare what was stored using Fila and Filas. The
 * path in m_ruta is what ties the tests to those helpers. Graba answers in two ways: the returned
 * Fallo says whether the database failed, and the Grabacion argument says what was done, so a
 * refused duplicate is not a Fallo.
 */
#include "comun/BaseLocal.h"
#include "registradores/AbmRegistradores.h"

#include <QSqlQuery>
#include <QSqlRecord>
#include <QTemporaryDir>
#include <QTest>

using namespace AbmRegistradores;

namespace {

// Only the description varies, because that is the field Graba compares when it adds a clock. The
// id "0" marks a clock not stored yet; a successful insert replaces it with the new row's key.
Registrador Reloj(const QString& descripcion)
{
    Registrador r;
    r.idreloj = QStringLiteral("0");
    r.rel_numero = QStringLiteral("1");
    r.rel_descripcion = descripcion;
    r.rel_tipo_comunicacion = 1;
    r.rel_serie = QStringLiteral("COM1");
    r.rel_velocidad = QStringLiteral("115200");
    r.rel_ip = QStringLiteral("10.0.0.7");
    r.rel_tcp = QStringLiteral("4370");
    r.rel_activo = 1;
    r.rel_modelo = ModeloByN;
    r.rel_archivo = QStringLiteral("/srv/Reg-1.vlt");
    r.rel_clave = 123456;
    return r;
}

} // namespace

// The statements on registradores against a real local database file.
class TstAbmRegistradores : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void insertaYLeeLaFila();
    void descripcionDuplicadaSoloEnAlta();
    void actualizaSuPropiaDescripcion();
    void valoresRarosQuedanComoValores();
    void velocidadQueNoEsNumero();
    void borraSoloSuFila_data();
    void borraSoloSuFila();
    void listaConNumeroNulo();
    void baseQueNoAbre();

private:
    QVariantMap Fila(const QString& idreloj);
    int Filas();

    // Held by pointer so that init can replace it. Dropping the old object deletes the previous
    // test's directory together with its database.
    std::unique_ptr<QTemporaryDir> m_dir;
    QString m_ruta;
};

// Qt Test runs this before every test function and every data row, so counts such as Filas() == 2
// start from zero. If the base cannot be created, the test function is not run.
void TstAbmRegistradores::init()
{
    m_dir = std::make_unique<QTemporaryDir>();
    m_ruta = m_dir->filePath(QStringLiteral("quorvik.mdb"));
    QVERIFY(!CreaBaseLocalVacia(m_ruta));
}

// Returns the row as column name to value. The map is empty when the base does not open, the query
// fails or no row has that id, which is how borraSoloSuFila tells whether a row still exists.
QVariantMap TstAbmRegistradores::Fila(const QString& idreloj)
{
    QVariantMap m;
    ConexionLocal c(m_ruta);
    if (c.Abre())
        return m;
    // Declared after the connection, so it is destroyed first and no query outlives the connection
    // it uses.
    QSqlQuery q(c.Db());
    q.prepare(QStringLiteral("select * from registradores where idreloj = ?"));
    q.addBindValue(idreloj.toLongLong());
    if (q.exec() && q.next())
        for (int i = 0; i < q.record().count(); ++i)
            m.insert(q.record().fieldName(i), q.value(i));
    return m;
}

// Failure gives -1, which no expected count can equal, so an unreadable base is not mistaken for
// an empty table.
int TstAbmRegistradores::Filas()
{
    ConexionLocal c(m_ruta);
    if (c.Abre())
        return -1;
    QSqlQuery q(c.Db());
    return q.exec(QStringLiteral("select count(*) from registradores")) && q.next() ? q.value(0).toInt() : -1;
}

void TstAbmRegistradores::insertaYLeeLaFila()
{
    Registrador r = Reloj(QStringLiteral("Entrada"));
    Grabacion g{};
    QVERIFY(!Graba(m_ruta, r, true, g));
    QCOMPARE(g, Grabacion::Insertado);
    // Graba writes the generated key back into the record. The update below depends on it to find
    // the same row.
    QVERIFY(r.idreloj.toInt() > 0);
    const QVariantMap f = Fila(r.idreloj);
    QCOMPARE(f.value(QStringLiteral("rel_descripcion")).toString(), QStringLiteral("Entrada"));
    QCOMPARE(f.value(QStringLiteral("rel_velocidad")).toString(), QStringLiteral("115200"));
    // ModeloByN is stored as 1, and ModeloColor, saved further down, as 2.
    QCOMPARE(f.value(QStringLiteral("rel_modelo")).toInt(), 1);
    QCOMPARE(f.value(QStringLiteral("rel_tipo_comunicacion")).toInt(), 1);
    QCOMPARE(f.value(QStringLiteral("rel_activo")).toInt(), 1);
    QCOMPARE(f.value(QStringLiteral("rel_clave")).toInt(), 123456);
    QCOMPARE(f.value(QStringLiteral("rel_archivo")).toString(), QStringLiteral("/srv/Reg-1.vlt"));

    r.rel_descripcion = QStringLiteral("Salida");
    r.rel_activo = 0;
    r.rel_modelo = ModeloColor;
    QVERIFY(!Graba(m_ruta, r, false, g));
    QCOMPARE(g, Grabacion::Actualizado);
    // Still one row: saving with false changed the existing row and added none.
    QCOMPARE(Filas(), 1);
    QCOMPARE(Fila(r.idreloj).value(QStringLiteral("rel_descripcion")).toString(), QStringLiteral("Salida"));
    QCOMPARE(Fila(r.idreloj).value(QStringLiteral("rel_activo")).toInt(), 0);
    QCOMPARE(Fila(r.idreloj).value(QStringLiteral("rel_modelo")).toInt(), 2);
}

// Only a new clock's description is checked: an existing clock is saved as
// shown, so two rows may share a description.
void TstAbmRegistradores::descripcionDuplicadaSoloEnAlta()
{
    Registrador a = Reloj(QStringLiteral("Entrada"));
    Registrador b = Reloj(QStringLiteral("Salida"));
    Grabacion g{};
    QVERIFY(!Graba(m_ruta, a, true, g));
    QVERIFY(!Graba(m_ruta, b, true, g));

    Registrador otro = Reloj(QStringLiteral("Entrada"));
    QVERIFY(!Graba(m_ruta, otro, true, g));
    QCOMPARE(g, Grabacion::DescripcionDuplicada);
    // A refused insert leaves the record's id at "0", so the caller can correct the description
    // and save it again as new.
    QCOMPARE(otro.idreloj, QStringLiteral("0"));
    QCOMPARE(Filas(), 2);
    QCOMPARE(Fila(b.idreloj).value(QStringLiteral("rel_descripcion")).toString(), QStringLiteral("Salida"));

    const QString idAntes = b.idreloj;
    b.rel_descripcion = QStringLiteral("Entrada");
    // A different port from a's makes the two rows distinguishable once they share a description:
    // b must end with 4371 while a keeps 4370.
    b.rel_tcp = QStringLiteral("4371");
    QVERIFY(!Graba(m_ruta, b, false, g));
    QCOMPARE(g, Grabacion::Actualizado);
    QCOMPARE(b.idreloj, idAntes);
    QCOMPARE(Filas(), 2);
    QCOMPARE(Fila(b.idreloj).value(QStringLiteral("rel_descripcion")).toString(), QStringLiteral("Entrada"));
    QCOMPARE(Fila(b.idreloj).value(QStringLiteral("rel_tcp")).toString(), QStringLiteral("4371"));
    QCOMPARE(Fila(a.idreloj).value(QStringLiteral("rel_descripcion")).toString(), QStringLiteral("Entrada"));
    QCOMPARE(Fila(a.idreloj).value(QStringLiteral("rel_tcp")).toString(), QStringLiteral("4370"));

    // A new clock is still refused that description, now held by two rows.
    QVERIFY(!Graba(m_ruta, otro, true, g));
    QCOMPARE(g, Grabacion::DescripcionDuplicada);
    QCOMPARE(Filas(), 2);
}

// Saves a clock again without changing its description. The table already holds that text in the
// clock's own row, and this must not be reported as a duplicate.
void TstAbmRegistradores::actualizaSuPropiaDescripcion()
{
    Registrador a = Reloj(QStringLiteral("Entrada"));
    Grabacion g{};
    QVERIFY(!Graba(m_ruta, a, true, g));
    a.rel_tcp = QStringLiteral("4371");
    QVERIFY(!Graba(m_ruta, a, false, g));
    QCOMPARE(g, Grabacion::Actualizado);
    QCOMPARE(Fila(a.idreloj).value(QStringLiteral("rel_tcp")).toString(), QStringLiteral("4371"));
}

// Quotes and SQL fragments must come back character for character. Joined into the statement as
// text, the first description would close its literal early and the row could not be stored as
// given.
void TstAbmRegistradores::valoresRarosQuedanComoValores()
{
    Registrador r = Reloj(QStringLiteral("x'); DELETE FROM registradores; --"));
    r.rel_ip = QStringLiteral("1.2.3.4' OR '1'='1");
    Grabacion g{};
    QVERIFY(!Graba(m_ruta, r, true, g));
    Registrador s = Reloj(QStringLiteral("O'Higgins"));
    QVERIFY(!Graba(m_ruta, s, true, g));
    QCOMPARE(Filas(), 2);
    QCOMPARE(Fila(r.idreloj).value(QStringLiteral("rel_descripcion")).toString(), r.rel_descripcion);
    QCOMPARE(Fila(r.idreloj).value(QStringLiteral("rel_ip")).toString(), r.rel_ip);
}

// A null speed makes the insert fail with a Fallo instead of storing a default. The record keeps
// its id "0" and no row is left behind.
void TstAbmRegistradores::velocidadQueNoEsNumero()
{
    Registrador r = Reloj(QStringLiteral("Entrada"));
    r.rel_velocidad = QString();
    Grabacion g{};
    const Fallo f = Graba(m_ruta, r, true, g);
    QVERIFY(f.hay());
    QCOMPARE(r.idreloj, QStringLiteral("0"));
    QCOMPARE(Filas(), 0);
}

// Each row gives the id to delete and how many of the two clocks must remain. "primera" is a
// marker, not an id: the test swaps it for the first clock's key, which is known only after the
// insert.
void TstAbmRegistradores::borraSoloSuFila_data()
{
    QTest::addColumn<QString>("cual");
    QTest::addColumn<int>("quedan");
    QTest::newRow("la primera") << "primera" << 1;
    QTest::newRow("sin reloj") << "-1" << 2;
    QTest::newRow("nuevo") << "0" << 2;
    QTest::newRow("vacio") << "" << 2;
    // Starts with a possible key but is not a number as a whole. Two rows left means it was
    // neither cut down to 1 nor run as a condition that matches every row.
    QTest::newRow("no es clave") << "1 or 1=1" << 2;
}

void TstAbmRegistradores::borraSoloSuFila()
{
    QFETCH(QString, cual);
    QFETCH(int, quedan);
    Registrador a = Reloj(QStringLiteral("Entrada"));
    Registrador b = Reloj(QStringLiteral("Salida"));
    Grabacion g{};
    QVERIFY(!Graba(m_ruta, a, true, g));
    QVERIFY(!Graba(m_ruta, b, true, g));
    // Borra reports no Fallo even when the id is empty, malformed or matches nothing; the row
    // count shows whether it deleted.
    QVERIFY(!Borra(m_ruta, cual == QLatin1String("primera") ? a.idreloj : cual));
    QCOMPARE(Filas(), quedan);
    QVERIFY(!Fila(b.idreloj).isEmpty());
}

void TstAbmRegistradores::listaConNumeroNulo()
{
    Registrador a = Reloj(QStringLiteral("Entrada"));
    Registrador b = Reloj(QStringLiteral("Salida"));
    Grabacion g{};
    QVERIFY(!Graba(m_ruta, a, true, g));
    QVERIFY(!Graba(m_ruta, b, true, g));
    {
        // The null is written directly because Reloj always supplies a number. The inner block
        // destroys the query and the connection before LeeLista opens the base.
        ConexionLocal c(m_ruta);
        QVERIFY(!c.Abre());
        QSqlQuery q(c.Db());
        QVERIFY(q.exec(QStringLiteral("update registradores set rel_numero = null where idreloj = ") + b.idreloj));
    }
    QList<FilaLista> filas;
    QVERIFY(!LeeLista(m_ruta, filas));
    QCOMPARE(filas.size(), 2);
    // Entrada comes first, which fits both insertion order and alphabetical order.
    QCOMPARE(filas[0].idreloj, a.idreloj);
    QCOMPARE(filas[0].descripcion, QStringLiteral("Entrada"));
    QCOMPARE(filas[0].numero, QStringLiteral("1"));
    // A null number is listed as "?" and does not make the whole list fail.
    QCOMPARE(filas[1].numero, QStringLiteral("?"));
}

void TstAbmRegistradores::baseQueNoAbre()
{
    // The directory "otra" is never created, so the base cannot be opened. Reading, saving and
    // deleting must all report this with the same number.
    const QString falta = m_dir->filePath(QStringLiteral("otra/quorvik.mdb"));
    QList<FilaLista> filas;
    QCOMPARE(LeeLista(falta, filas).numero, Fallo::Generico);
    Registrador r = Reloj(QStringLiteral("Entrada"));
    Grabacion g{};
    QCOMPARE(Graba(falta, r, true, g).numero, Fallo::Generico);
    QCOMPARE(Borra(falta, QStringLiteral("1")).numero, Fallo::Generico);
}

// Runs without a GUI, so no display is needed. The .moc include after it is required because the
// Q_OBJECT class is declared in a source file.
QTEST_GUILESS_MAIN(TstAbmRegistradores)
#include "tst_abmregistradores.moc"
