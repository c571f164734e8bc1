/*
 * Checks how GrabaFichadaLocal stores a punch in a local SQLite database, using a new temporary
 * database for each test run. A test fills the settings and any earlier rows through Banco, builds
 * a punch with ArmaFichada, stores it with the environment e, and reads the table back. The store
 * answers -1 for an inserted row and 0 for one not inserted, whether duplicate or failed, so the
 * tests also look at falloEscritura and the log to tell those two apart. The later tests cover
 * concurrent writers and the connection that stays open between punches, with its prepared
 * statements and its view of other programs' rows.
 */
#include "EntornoPrueba.h"
#include "comun/BaseLocal.h"
#include "destinos/AlmacenLocal.h"
#include "destinos/Fichada.h"

#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSqlDriver>
#include <QSqlError>
#include <QSqlQuery>
#include <QTest>
#include <algorithm>
#include <atomic>
#include <latch>
#include <sqlite3.h>
#include <thread>
#include <vector>

// A local database in a temporary folder, with the settings and the log the
// store writes to.
struct Banco : EntornoPrueba
{
    Banco()
    {
        cfg.DirQuorvikBD = dir.filePath(QStringLiteral("quorvik.mdb"));
        // Cards are padded with zeros to this width when the punch is built, so 42 is stored and
        // searched as 00042.
        cfg.DigitosTarjeta = 5;
        const Fallo f = CreaBaseLocalVacia(cfg.DirQuorvikBD);
        // A Fallo converts to true when it carries an error. A constructor has no result to
        // return, so the run is aborted here instead of letting the tests go on without a
        // database.
        if (f)
            qFatal("no se pudo crear la base de prueba: %s", qPrintable(f.descripcion));
    }

    // Runs fixture statements with their values bound.
    bool Ejecuta(const QString& sql, const QVariantList& valores = {})
    {
        ConexionLocal c(cfg.DirQuorvikBD);
        // Abre gives back a Fallo, so a true value means the open failed.
        if (c.Abre())
            return false;
        QSqlQuery q(c.Db());
        if (!q.prepare(sql))
            return false;
        // Values are bound by position, so the list must follow the order of the question marks.
        for (const QVariant& v : valores)
            q.addBindValue(v);
        return q.exec();
    }

    // Puts an earlier punch straight into the table without going through the store, so the
    // duplicate rule is not applied to it. The date is yyyymmdd and hora counts minutes from
    // midnight: 1439 is 23:59.
    bool Fila(const QString& tarjeta, const QString& fecha, int hora, const QString& reloj = QStringLiteral("1"))
    {
        return Ejecuta(QStringLiteral("insert into fichadas (fichada_numero, fichada_fecha, fichada_hora, "
                                      "fichada_registrador, fichada_estado, fichada_evento, fichada_idpersona) "
                                      "values (?, ?, ?, ?, 'N', '0', -1)"),
                       {tarjeta, fecha, hora, reloj});
    }

    // Reads the punches in the order they were inserted. The tests index the columns by position:
    // 0 date, 1 minute, 2 card, 3 clock, 4 state, 5 event, 6 person. A failed open or a failed
    // select gives an empty list, so an empty result alone does not prove that the table exists.
    QList<QVariantList> Filas()
    {
        QList<QVariantList> r;
        ConexionLocal c(cfg.DirQuorvikBD);
        if (c.Abre())
            return r;
        QSqlQuery q(c.Db());
        q.exec(QStringLiteral("select fichada_fecha, fichada_hora, fichada_numero, fichada_registrador, "
                              "fichada_estado, fichada_evento, fichada_idpersona from fichadas order by rowid"));
        while (q.next()) {
            QVariantList fila;
            for (int i = 0; i < 7; ++i)
                fila.append(q.value(i));
            r.append(fila);
        }
        return r;
    }
};

// QTest runs the private slots as tests, and a slot ending in _data only supplies the rows for its
// namesake. Each test builds its own Banco, so no rows pass from one to another.
class TstAlmacenLocal : public QObject
{
    Q_OBJECT

private slots:
    void ventanaDeDuplicado_data();
    void ventanaDeDuplicado();
    void insertaLaFilaCompleta_data();
    void insertaLaFilaCompleta();
    void valoresExtraniosSeGuardanTalCual();
    void falloEscribeDosLineasYCierra_data();
    void falloEscribeDosLineasYCierra();
    void baseQueFaltaNoSeCrea();
    void dosEscritoresNoGrabanDosVeces();
    void sentenciasPreparadasUnaVez();
    void trasUnFalloLaSiguienteSeGraba();
    void veLoQueOtroProgramaGrabo();
};

void TstAlmacenLocal::ventanaDeDuplicado_data()
{
    QTest::addColumn<QString>("filasTexto"); // card|yyyymmdd|minutes|clock, ";" between rows
    // Window length in minutes. The rows write qint16(5) and not a bare 5 because QTest requires
    // the streamed type to match the column's type exactly.
    QTest::addColumn<qint16>("ventana");
    QTest::addColumn<QString>("fechaHora");
    QTest::addColumn<QString>("tarjeta");
    QTest::addColumn<bool>("duplicada");

    // Minute 3 of 8 December. With a window of 5 the search starts at 3 - 5 = -2, which is minute
    // 1438 (23:58) of 7 December, so the cases around it use 1437, 1438 and 1439.
    const QString p = QStringLiteral("08/12/2009 00:03:00");
    const QString c = QStringLiteral("00042");
    QTest::newRow("23:59 del dia anterior") << "00042|20091207|1439|1" << qint16(5) << p << c << true;
    QTest::newRow("23:57 del dia anterior") << "00042|20091207|1437|1" << qint16(5) << p << c << false;
    QTest::newRow("23:58 es el borde") << "00042|20091207|1438|1" << qint16(5) << p << c << true;
    QTest::newRow("otra tarjeta") << "00099|20091207|1439|1" << qint16(5) << p << c << false;
    // The stored row has the punch's own date but minute 1439 against 3, so it is later than the
    // punch. It would match if only the minute were compared with the start of the window.
    QTest::newRow("23:59 del dia siguiente") << "00042|20091208|1439|1" << qint16(5) << p << c << false;
    QTest::newRow("00:00 del mismo dia") << "00042|20091208|0|1" << qint16(5) << p << c << true;
    QTest::newRow("misma hora") << "00042|20091208|3|1" << qint16(5) << p << c << true;
    QTest::newRow("otro reloj cuenta") << "00042|20091207|1439|7" << qint16(5) << p << c << true;
    // 10:03:59 is minute 603, the same as the stored row: seconds are dropped, so even a window of
    // 0 catches a repeat within the minute.
    QTest::newRow("ventana 0 mismo minuto")
        << "00042|20091208|603|1" << qint16(0) << "08/12/2009 10:03:59" << c << true;
    QTest::newRow("ventana 0 minuto anterior")
        << "00042|20091208|602|1" << qint16(0) << "08/12/2009 10:03:00" << c << false;
    // 603 - 5 = 598, and the first minute of the window counts. The next case, 597, is just
    // outside.
    QTest::newRow("mismo dia borde") << "00042|20091208|598|1" << qint16(5) << "08/12/2009 10:03:00" << c << true;
    QTest::newRow("mismo dia afuera") << "00042|20091208|597|1" << qint16(5) << "08/12/2009 10:03:00" << c << false;
    QTest::newRow("posterior no cuenta") << "00042|20091208|604|1" << qint16(5) << "08/12/2009 10:03:00" << c << false;
    // Stepping back over midnight has to follow the calendar: from 1 March the previous day is 29
    // February in 2008 and 28 February in 2009.
    QTest::newRow("fin de febrero bisiesto")
        << "00042|20080229|1438|1" << qint16(5) << "01/03/2008 00:03:10" << c << true;
    QTest::newRow("fin de febrero comun") << "00042|20090228|1438|1" << qint16(5) << "01/03/2009 00:03:10" << c << true;
    QTest::newRow("fin de anio") << "00042|20091231|1439|1" << qint16(1) << "01/01/2010 00:00:00" << c << true;
    QTest::newRow("sin segundos") << "00042|20091208|598|1" << qint16(5) << "08/12/2009 10:03" << c << true;
    QTest::newRow("tabla vacia") << "" << qint16(5) << p << c << false;
}

void TstAlmacenLocal::ventanaDeDuplicado()
{
    QFETCH(QString, filasTexto);
    // Skipping empty parts makes the empty text of the last case give no rows. Otherwise it would
    // give one blank row, and p[1] below would be out of range.
    const QStringList filas = filasTexto.split(QLatin1Char(';'), Qt::SkipEmptyParts);
    QFETCH(qint16, ventana);
    QFETCH(QString, fechaHora);
    QFETCH(QString, tarjeta);
    QFETCH(bool, duplicada);

    Banco b;
    b.cfg.MinutosDuplicado = ventana;
    for (const QString& fila : filas) {
        const QStringList p = fila.split(QLatin1Char('|'));
        QVERIFY(b.Fila(p[0], p[1], p[2].toInt(), p[3]));
    }
    Fichada f = ArmaFichada(fechaHora, tarjeta, QStringLiteral("1"), QStringLiteral("0"), b.cfg.DigitosTarjeta);
    QCOMPARE(GrabaFichadaLocal(f, b.e), duplicada ? qint16(0) : qint16(-1));
    QCOMPARE(b.Filas().size(), filas.size() + (duplicada ? 0 : 1));
    // An empty log and a clear flag show that a 0 above came from the duplicate rule and not from
    // an error.
    QVERIFY(b.log.lineas.isEmpty());
    QVERIFY(!b.e.falloEscritura); // a duplicate is skipped, not failed
}

void TstAlmacenLocal::insertaLaFilaCompleta_data()
{
    QTest::addColumn<QString>("tarjeta");
    QTest::addColumn<qint64>("idPersona"); // 0: look it up from per_numero 42

    QTest::newRow("persona por numero") << "00042" << qint64(0);
    QTest::newRow("sin persona") << "00077" << qint64(-1);
}

void TstAlmacenLocal::insertaLaFilaCompleta()
{
    QFETCH(QString, tarjeta);
    QFETCH(qint64, idPersona);
    Banco b;
    b.cfg.MinutosDuplicado = 5;
    // This person goes in first so that the one searched for is not the first row: a lookup that
    // ignored per_numero would find the wrong id.
    QVERIFY(b.Ejecuta(QStringLiteral("insert into personas (per_apellido, per_numero) values ('Otro', 41)")));
    QVERIFY(b.Ejecuta(QStringLiteral("insert into personas (per_apellido, per_numero) values ('Paz', 42)")));
    // Paz is the second person inserted into an empty table, hence id 2. The card 00042 must match
    // the number 42 in spite of its leading zeros.
    if (idPersona == 0)
        idPersona = 2;

    // The date comes in ISO form here and as dd/mm/yyyy elsewhere; both must be stored as
    // yyyymmdd. The time 20:10:18 becomes 20 * 60 + 10 = 1210.
    Fichada f =
        ArmaFichada(QStringLiteral("2009-12-07 20:10:18"), tarjeta, QStringLiteral("3"), QStringLiteral("I"), 5);
    QCOMPARE(GrabaFichadaLocal(f, b.e), qint16(-1));
    const QList<QVariantList> filas = b.Filas();
    QCOMPARE(filas.size(), 1);
    const QVariantList& r = filas[0];
    QCOMPARE(r[0].toString(), QStringLiteral("20091207"));
    QCOMPARE(r[1].toInt(), 1210);
    QCOMPARE(r[2].toString(), tarjeta);
    QCOMPARE(r[3].toString(), QStringLiteral("3"));
    QCOMPARE(r[4].toString(), QStringLiteral("N"));
    QCOMPARE(r[5].toString(), QStringLiteral("I"));
    QCOMPARE(r[6].toLongLong(), idPersona);

    // The same punch again falls in its own window.
    QCOMPARE(GrabaFichadaLocal(f, b.e), qint16(0));
    QCOMPARE(b.Filas().size(), 1);
}

void TstAlmacenLocal::valoresExtraniosSeGuardanTalCual()
{
    // Values from a clock or a PEN file travel as parameters, quotes and all.
    Banco b;
    const QString tarjeta = QStringLiteral("1' or '1'='1");
    const QString reloj = QStringLiteral("2'); drop table fichadas; --");
    Fichada f = ArmaFichada(QStringLiteral("07/12/2009 20:10:18"), tarjeta, reloj, QStringLiteral("O'"), 0);
    QCOMPARE(GrabaFichadaLocal(f, b.e), qint16(-1));
    const QList<QVariantList> filas = b.Filas();
    QCOMPARE(filas.size(), 1);
    QCOMPARE(filas[0][2].toString(), tarjeta);
    QCOMPARE(filas[0][3].toString(), reloj);
    QCOMPARE(filas[0][5].toString(), QStringLiteral("O'"));
    // No person has such a card, so the row carries -1 and is stored all the same.
    QCOMPARE(filas[0][6].toLongLong(), qint64(-1));
    // For the repeat to be found, the card must match itself in the duplicate search too, quotes
    // included.
    QCOMPARE(GrabaFichadaLocal(f, b.e), qint16(0));
}

void TstAlmacenLocal::falloEscribeDosLineasYCierra_data()
{
    QTest::addColumn<QString>("sabotaje");
    QTest::addColumn<qint32>("numero"); // 0: whatever the driver's failure maps to
    QTest::addColumn<QString>("sentencia");

    // Each case breaks a different step: the person lookup, the duplicate search, or the insert
    // itself. The last column is only the beginning of the statement expected in the log.
    QTest::newRow("sin personas") << "drop table personas" << Fallo::FaltaTabla
                                  << "select idpersona from personas where per_numero = ?";
    QTest::newRow("sin fichadas") << "drop table fichadas" << Fallo::FaltaTabla
                                  << "select 1 from fichadas where fichada_numero = ?";
    // The trigger leaves both tables readable, so the two selects succeed and only the insert
    // fails.
    QTest::newRow("insert rechazado") << "create trigger no_inserta before insert on fichadas "
                                         "begin select raise(abort, 'rechazada'); end"
                                      << 0 << "insert into fichadas (fichada_fecha";
}

void TstAlmacenLocal::falloEscribeDosLineasYCierra()
{
    QFETCH(QString, sabotaje);
    QFETCH(qint32, numero);
    QFETCH(QString, sentencia);
    Banco b;
    QVERIFY(b.Ejecuta(sabotaje));
    // Counted after the sabotage has run, so that the comparison below covers only what the failed
    // punch leaves registered.
    const int conexiones = QSqlDatabase::connectionNames().size();

    Fichada f = ArmaFichada(QStringLiteral("07/12/2009 20:10:18"), QStringLiteral("42"), QStringLiteral("1"),
                            QStringLiteral("0"), 5);
    QCOMPARE(GrabaFichadaLocal(f, b.e), qint16(0));

    QCOMPARE(QSqlDatabase::connectionNames().size(), conexiones);
    const QStringList lineas = b.log.Simples();
    QCOMPARE(b.log.lineas.size(), 2);
    QCOMPARE(lineas.size(), 2);
    // With no fixed number expected, any integer is accepted, negative ones included.
    const QString numeroEsperado = numero ? QString::number(numero) : QStringLiteral("-?\\d+");
    QVERIFY2(QRegularExpression(QStringLiteral("^>> ") + numeroEsperado + QStringLiteral(" \\S"))
                 .match(lineas[0])
                 .hasMatch(),
             qPrintable(lineas[0]));
    QVERIFY2(lineas[1].startsWith(QStringLiteral(">>>> ") + sentencia), qPrintable(lineas[1]));
    QVERIFY(b.e.falloEscritura);
    // In the case that drops fichadas the select in Filas fails, which also gives an empty list.
    QCOMPARE(b.Filas().size(), 0);
}

void TstAlmacenLocal::baseQueFaltaNoSeCrea()
{
    Banco b;
    b.cfg.DirQuorvikBD = b.dir.filePath(QStringLiteral("otra.mdb"));
    const int conexiones = QSqlDatabase::connectionNames().size();
    Fichada f = ArmaFichada(QStringLiteral("07/12/2009 20:10:18"), QStringLiteral("42"), QStringLiteral("1"),
                            QStringLiteral("0"), 5);
    QCOMPARE(GrabaFichadaLocal(f, b.e), qint16(0));
    QCOMPARE(QSqlDatabase::connectionNames().size(), conexiones);
    QCOMPARE(b.log.Simples().size(), 2);
    QVERIFY(b.log.Simples()[0].startsWith(QStringLiteral(">> -2147467259 ")));
    // The failure comes at the open, before there is a statement, so nothing follows the prefix.
    QCOMPARE(b.log.Simples()[1], QStringLiteral(">>>> "));
    // SQLite by default creates a file that is missing when it opens it. A wrong path must be
    // reported, not turned into a new empty database.
    QVERIFY(!QFileInfo::exists(b.cfg.DirQuorvikBD));
}

void TstAlmacenLocal::dosEscritoresNoGrabanDosVeces()
{
    // Writers on one database, each with its own connections, handing in the
    // same punches at the same moments: every punch goes in exactly once.
    Banco b;
    constexpr int kFichadas = 200;
    constexpr int kEscritores = 4;
    // Holds each thread until all four have arrived, so that they compete from the first punch on.
    std::latch salida(kEscritores);
    std::atomic<int> insertadas{0};
    std::atomic<int> fallos{0};
    std::vector<std::thread> hilos;
    for (int h = 0; h < kEscritores; ++h)
        hilos.emplace_back([&] {
            // The log and the failure flag belong to each thread, since nothing here guards them
            // against simultaneous writes. The settings and the clock come from b and are shared.
            LogMemoria log;
            EntornoEscritura e{b.cfg, log, b.dir.path(), b.reloj};
            salida.arrive_and_wait();
            for (int i = 0; i < kFichadas; ++i) {
                // Punch i has its own card and minute: i = 75 gives card 01075 at 09:15. Only the
                // same i from another thread can be its duplicate.
                Fichada f = ArmaFichada(QStringLiteral("07/12/2009 %1:%2:00")
                                            .arg(8 + i / 60, 2, 10, QLatin1Char('0'))
                                            .arg(i % 60, 2, 10, QLatin1Char('0')),
                                        QString::number(1000 + i), QStringLiteral("1"), QStringLiteral("0"), 5);
                if (GrabaFichadaLocal(f, e) != 0)
                    ++insertadas;
                if (e.falloEscritura)
                    ++fallos;
                // Cleared by hand so that one failure is not counted again on the following
                // punches.
                e.falloEscritura = false;
            }
        });
    for (std::thread& t : hilos)
        t.join();
    // Waiting for another writer's lock must not end as a failure. The three totals together rule
    // out both lost and repeated punches.
    QCOMPARE(fallos.load(), 0);
    QCOMPARE(insertadas.load(), kFichadas);
    QCOMPARE(b.Filas().size(), kFichadas);
}

namespace {

// The statements the file's open connection holds prepared.
QList<quintptr> SentenciasDeLaConexion(const QString& ruta)
{
    QList<quintptr> r;
    ConexionLocal c(ruta);
    if (c.Abre())
        return r;
    // The handle is a QVariant holding a sqlite3 pointer, so constData points to that pointer and
    // needs one more dereference.
    sqlite3* db = *static_cast<sqlite3* const*>(c.Db().driver()->handle().constData());
    // Passing null asks for the first statement and passing s for the one after it. The addresses
    // are kept as numbers to be compared, never followed.
    for (sqlite3_stmt* s = sqlite3_next_stmt(db, nullptr); s; s = sqlite3_next_stmt(db, s))
        r.append(quintptr(s));
    // Sorted so that the comparison does not depend on the order in which SQLite walks its
    // statements.
    std::sort(r.begin(), r.end());
    return r;
}

} // namespace

// The store's statements are prepared once for the connection and kept with
// it: a hundred punches later it runs the very same ones.
void TstAlmacenLocal::sentenciasPreparadasUnaVez()
{
    Banco b;
    b.cfg.MinutosDuplicado = 5;
    auto graba = [&](int desde, int hasta) {
        for (int i = desde; i < hasta; ++i) {
            // Every third punch repeats the one before; every fourth card punches just
            // past midnight, its window starting the day before.
            const int k = i % 3 == 2 ? i - 1 : i;
            const QString hora = k % 4 == 0 ? QStringLiteral("00:02:00") : QStringLiteral("10:00:00");
            Fichada f = ArmaFichada(QStringLiteral("%1/12/2009 ").arg(1 + k / 12, 2, 10, QLatin1Char('0')) + hora,
                                    QString::number(k), QStringLiteral("1"), QStringLiteral("0"), 5);
            GrabaFichadaLocal(f, b.e);
        }
    };
    // These twelve already include new punches, duplicates and windows that cross midnight, so the
    // statements for those paths are prepared before the list is taken.
    graba(0, 12);
    const QList<quintptr> antes = SentenciasDeLaConexion(b.cfg.DirQuorvikBD);
    // Two empty lists would compare equal and prove nothing.
    QVERIFY(!antes.isEmpty());
    graba(12, 112);
    QCOMPARE(SentenciasDeLaConexion(b.cfg.DirQuorvikBD), antes);
    QVERIFY(b.log.lineas.isEmpty());
    // 112 / 3 = 37 punches are repeats (2, 5, up to 110), which leaves 75 rows.
    QCOMPARE(b.Filas().size(), 112 - 112 / 3);
    // Comes after the last look at the database and while b, with its folder, still exists.
    SueltaBaseLocalEnReposo();
}

// A punch whose transaction failed leaves nothing on the connection the next
// one gets: its row is not committed with the next punch, and the statement
// that failed is prepared anew.
void TstAlmacenLocal::trasUnFalloLaSiguienteSeGraba()
{
    Banco b;
    auto fichada = [](const QString& tarjeta) {
        return ArmaFichada(QStringLiteral("07/12/2009 20:10:18"), tarjeta, QStringLiteral("1"), QStringLiteral("0"), 5);
    };
    // A good punch goes first, so the failure happens after the store has already worked on this
    // database.
    Fichada antes = fichada(QStringLiteral("40"));
    QCOMPARE(GrabaFichadaLocal(antes, b.e), qint16(-1));
    // The condition compares with 00041, the padded form that is stored, so only the middle punch
    // is rejected.
    QVERIFY(b.Ejecuta(QStringLiteral("create trigger no_inserta before insert on fichadas when new.fichada_numero = "
                                     "'00041' begin select raise(abort, 'rechazada'); end")));
    Fichada rechazada = fichada(QStringLiteral("41"));
    QCOMPARE(GrabaFichadaLocal(rechazada, b.e), qint16(0));
    QVERIFY(b.e.falloEscritura);
    QCOMPARE(b.log.lineas.size(), 2);
    // Reset so that the check after the next punch speaks of that punch alone.
    b.e.falloEscritura = false;
    QVERIFY(b.Ejecuta(QStringLiteral("drop trigger no_inserta")));
    Fichada siguiente = fichada(QStringLiteral("42"));
    QCOMPARE(GrabaFichadaLocal(siguiente, b.e), qint16(-1));
    QVERIFY(!b.e.falloEscritura);
    QCOMPARE(b.log.lineas.size(), 2);
    QList<QString> tarjetas;
    for (const QVariantList& fila : b.Filas())
        tarjetas.append(fila[2].toString());
    // The order and the content both matter: 00041 must not appear, even though a later insert
    // succeeded.
    QCOMPARE(tarjetas, QList<QString>({QStringLiteral("00040"), QStringLiteral("00042")}));
    SueltaBaseLocalEnReposo();
}

// The connection kept between punches holds no snapshot of its own: a punch
// that another program stored meanwhile is seen by the next duplicate test.
void TstAlmacenLocal::veLoQueOtroProgramaGrabo()
{
    Banco b;
    b.cfg.MinutosDuplicado = 5;
    // Persons, so that the lookup has a row to read.
    QVERIFY(b.Ejecuta(QStringLiteral("insert into personas (per_apellido, per_numero) values ('A', 40), ('B', 41)")));
    Fichada primera = ArmaFichada(QStringLiteral("07/12/2009 20:10:18"), QStringLiteral("40"), QStringLiteral("1"),
                                  QStringLiteral("0"), 5);
    QCOMPARE(GrabaFichadaLocal(primera, b.e), qint16(-1));
    {
        // Opened directly through SQLite, outside ConexionLocal, to stand for another program.
        sqlite3* otro = nullptr;
        QCOMPARE(
            sqlite3_open_v2(QFile::encodeName(b.cfg.DirQuorvikBD).constData(), &otro, SQLITE_OPEN_READWRITE, nullptr),
            SQLITE_OK);
        // The result is checked only after the close, because a failing QCOMPARE returns from the
        // test at once and would leave this handle open.
        const int r = sqlite3_exec(otro,
                                   "insert into fichadas (fichada_fecha, fichada_hora, fichada_numero, "
                                   "fichada_registrador, fichada_estado, fichada_evento, fichada_idpersona) "
                                   "values ('20091207', 1208, '00041', '2', 'N', '0', -1)",
                                   nullptr, nullptr, nullptr);
        sqlite3_close_v2(otro);
        QCOMPARE(r, SQLITE_OK);
    }
    // 20:11 is minute 1211 and its window starts at 1206, so the other program's row at 1208 falls
    // inside it, although it comes from clock 2.
    Fichada segunda = ArmaFichada(QStringLiteral("07/12/2009 20:11:00"), QStringLiteral("41"), QStringLiteral("1"),
                                  QStringLiteral("0"), 5);
    QCOMPARE(GrabaFichadaLocal(segunda, b.e), qint16(0));
    QVERIFY(!b.e.falloEscritura); // a duplicate, not a failure
    QCOMPARE(b.Filas().size(), 2);
    SueltaBaseLocalEnReposo();
}

// The test class is declared in a .cpp file, so its moc output has to be included after it for the
// Q_OBJECT code to be built.
QTEST_GUILESS_MAIN(TstAlmacenLocal)
#include "tst_almacenlocal.moc"
