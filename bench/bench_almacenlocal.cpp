// Punches per second through GrabaFichadaLocal into a fichadas table that already
// holds many rows, each punch an operation of its own as the program does it
// (its sync before the clear included), and beside it the same work done by
// hand on one open SQLite connection: the person lookup, the duplicate test
// and the insert in one write transaction per punch. The hand loop runs twice:
// with synchronous=NORMAL and one full checkpoint at the end, which is the
// store's own durability, and with every punch durable.
//   bench_almacenlocal            the cases up to 100 000 punches into 100 000 rows
//   bench_almacenlocal --completo also 100 000 punches into 1 000 000 rows
//   bench_almacenlocal --filas N --fichadas M [--solo almacen|sqlite]
//                                 one case (to count system calls from outside)
#include "comun/BaseLocal.h"
#include "comun/FuenteTiempo.h"
#include "comun/LogCorrida.h"
#include "comun/Numeros.h"
#include "configuracion/Configuracion.h"
#include "destinos/AlmacenLocal.h"
#include "destinos/EntornoEscritura.h"
#include "destinos/Fichada.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QTextStream>
#include <cstdio>
#include <sqlite3.h>
#include <unistd.h>

namespace {

// Number of different cards, and also how many punches share one time step in both Llena and
// FichadaNumero. A card therefore returns only every ten minutes, outside the five minute window
// main uses, so the punches are meant to be inserted and not rejected as duplicates.
constexpr int kTarjetas = 2000;
// Persons get the numbers 0 to 999 while the cards run to 1999, so the lookup finds a person for
// one half of the cards and nobody for the other.
constexpr int kPersonas = 1000;

// Takes the store's log in memory: both kinds of line end in Cuenta, which counts them all and
// prints only the first few, so that an error repeated on every punch neither floods the terminal
// nor weighs on the timing.
class LogContado : public LogCorrida
{
public:
    void LineaFechada(const QString& t) override { Cuenta(t); }
    void LineaSimple(const QString& t) override { Cuenta(t); }
    int lineas = 0;

private:
    void Cuenta(const QString& t)
    {
        // The old value is compared, so the lines counted from 0 to 3 are printed and the count
        // goes on silently after that.
        if (lineas++ < 4)
            std::fprintf(stderr, "log: %s\n", qPrintable(t));
    }
};

// Wraps round after the last card and pads to five digits: 42 and 2042 both give 00042.
QString Tarjeta(int i)
{
    return QStringLiteral("%1").arg(i % kTarjetas, 5, 10, QLatin1Char('0'));
}

// Fills an empty base with the persons and the earlier punches. It returns false at the first
// failure, and then nothing has been committed.
bool Llena(const QString& ruta, int filas)
{
    ConexionLocal c(ruta);
    if (c.Abre())
        return false;
    QSqlDatabase db = c.Db();
    QSqlQuery q(db);
    // One transaction for all rows; committing each insert separately would make the preparation
    // of a million rows far slower.
    db.transaction();
    q.prepare(QStringLiteral("insert into personas (per_apellido, per_numero, per_tipo) values ('P', ?, 0)"));
    for (int i = 0; i < kPersonas; ++i) {
        q.addBindValue(i);
        if (!q.exec())
            return false;
    }
    // Earlier punches: every card, ten minutes apart, on the days before the bench's.
    q.prepare(QStringLiteral("insert into fichadas (fichada_fecha, fichada_hora, fichada_numero, fichada_registrador, "
                             "fichada_estado, fichada_evento, fichada_idpersona) values (?, ?, ?, '1', 'N', '0', -1)"));
    // Rows count back from this midnight. Row 0 falls on 30/12 at 23:50, row 2000 on 30/12 at
    // 23:40, and the last of a million rows on 27/12 at 12:40. No seeded punch thus comes within
    // five minutes of the first measured one, on 31/12 at 23:00.
    const QDateTime fin(QDate(2009, 12, 31), QTime(0, 0));
    for (int i = 0; i < filas; ++i) {
        const QDateTime t = fin.addSecs(-600LL * (1 + i / kTarjetas));
        q.addBindValue(t.date().toString(QStringLiteral("yyyyMMdd")));
        // The hour is stored as minutes of the day: 23:50 is 1430.
        q.addBindValue(t.time().hour() * 60 + t.time().minute());
        q.addBindValue(Tarjeta(i));
        if (!q.exec())
            return false;
    }
    // Drops the prepared insert before the commit, so that no statement stays open on the
    // connection.
    q = QSqlQuery();
    if (!db.commit())
        return false;
    // Moves the whole write-ahead log into the main file. Copia copies only that file, so rows
    // still in the log would be missing from every copy.
    QSqlQuery(db).exec(QStringLiteral("pragma wal_checkpoint(truncate)"));
    return true;
}

// Prints how SQLite would run the lookups of the punch path, which shows whether an index is used
// or the table is scanned. The third statement is the window across midnight: 00:03 less five
// minutes is 23:58, so it covers 1438 to 1440 on one day and 0 to 3 on the next.
void Plan(const QString& ruta)
{
    ConexionLocal c(ruta);
    if (c.Abre())
        return;
    QSqlQuery q(c.Db());
    const QStringList sentencias{
        QStringLiteral("select idpersona from personas where per_numero = 42"),
        QStringLiteral("select 1 from fichadas where fichada_numero = '00042' and fichada_fecha = '20091231' "
                       "and fichada_hora between 10 and 15 limit 1"),
        QStringLiteral("select 1 from fichadas where fichada_numero = '00042' and fichada_fecha = '20091230' "
                       "and fichada_hora between 1438 and 1440 union all select 1 from fichadas where "
                       "fichada_numero = '00042' and fichada_fecha = '20091231' and fichada_hora between 0 and 3 "
                       "limit 1")};
    for (const QString& s : sentencias) {
        std::printf("plan: %s\n", qPrintable(s.left(70)));
        q.exec(QStringLiteral("explain query plan ") + s);
        // The fourth column of an explain query plan row holds the readable detail; the others are
        // node numbers.
        while (q.next())
            std::printf("      %s\n", qPrintable(q.value(3).toString()));
    }
}

// Times a connection object from construction to destruction, with Abre in between. A failed
// opening ends the measurement with 0.
double AperturasPorSegundo(const QString& ruta, int veces)
{
    QElapsedTimer t;
    t.start();
    for (int i = 0; i < veces; ++i) {
        ConexionLocal c(ruta);
        if (c.Abre())
            return 0;
    }
    return veces / (t.nsecsElapsed() / 1e9);
}

// Average time of a one byte write that is forced to the disk, in microseconds, or 0 if the file
// cannot be opened. Each turn adds a byte, so every sync has new data to deliver.
double MicrosegundosPorSync(const QString& ruta)
{
    QFile f(ruta);
    if (!f.open(QIODevice::WriteOnly))
        return 0;
    constexpr int veces = 500;
    QElapsedTimer t;
    t.start();
    for (int i = 0; i < veces; ++i) {
        f.write("x", 1);
        // Pushes Qt's own buffer to the system first; fdatasync knows nothing of bytes still held
        // inside QFile.
        f.flush();
        ::fdatasync(f.handle());
    }
    return t.nsecsElapsed() / 1e3 / veces;
}

// Declared ahead because Graba uses it, while its definition stands beside the hand loop further
// down.
Fichada FichadaNumero(int i, qint16 digitos);

struct Resultado
{
    double porSegundo = 0;
    // Number of punches inserted, or -1 when the final sync failed and the speed must not be
    // trusted. A loop that did not run leaves both fields at 0.
    int insertadas = 0;
};

// Times the store itself. Building each punch lies inside the measured part, as it does in
// GrabaSqlite, so that cost weighs on both sides of the comparison.
Resultado Graba(const QString& ruta, int n, qint16 ventana)
{
    Configuracion cfg;
    cfg.DirQuorvikBD = ruta;
    cfg.MinutosDuplicado = ventana;
    cfg.DigitosTarjeta = 5;
    LogContado log;
    RelojSistema reloj;
    EntornoEscritura e{cfg, log, QString(), reloj};
    Resultado r;
    QElapsedTimer t;
    t.start();
    for (int i = 0; i < n; ++i) {
        Fichada f = FichadaNumero(i, cfg.DigitosTarjeta);
        if (GrabaFichadaLocal(f, e))
            ++r.insertadas;
    }
    // What the run does before a clear: a figure without it would count
    // punches that are not on the disk yet.
    if (AseguraBaseLocal())
        r.insertadas = -1;
    r.porSegundo = n / (t.nsecsElapsed() / 1e9);
    return r;
}

// The store's work on one connection opened once, with the statements
// prepared once; every punch is its own write transaction.
class BucleSqlite
{
public:
    BucleSqlite(const QString& ruta, bool durable)
    {
        // Opened without the create flag, so a missing file is an error and not a new empty base.
        // The early return leaves m_listo false, which the caller must test through Listo.
        if (sqlite3_open_v2(ruta.toUtf8().constData(), &m_db, SQLITE_OPEN_READWRITE, nullptr) != SQLITE_OK)
            return;
        // Waits up to five seconds for a lock held by another connection before a statement fails
        // as busy.
        sqlite3_busy_timeout(m_db, 5000);
        // The chain stops at the first failure. The statements after it stay null, which the
        // destructor can handle.
        m_listo =
            Corre("pragma journal_mode=WAL") &&
            Corre(durable ? "pragma synchronous=FULL" : "pragma synchronous=NORMAL") &&
            Prepara(m_persona, "select idpersona from personas where per_numero = ?") &&
            Prepara(m_mismoDia, "select 1 from fichadas where fichada_numero = ? and fichada_fecha = ? "
                                "and fichada_hora between ? and ? limit 1") &&
            Prepara(m_dosDias, "select 1 from fichadas where fichada_numero = ? and fichada_fecha = ? "
                               "and fichada_hora between ? and 1440 union all select 1 from fichadas where "
                               "fichada_numero = ? and fichada_fecha = ? and fichada_hora between 0 and ? limit 1") &&
            Prepara(m_inserta, "insert into fichadas (fichada_fecha, fichada_hora, fichada_numero, "
                               "fichada_registrador, fichada_estado, fichada_evento, fichada_idpersona) "
                               "values (?, ?, ?, ?, 'N', ?, ?)");
    }
    // Statements are finalized before the connection is closed. SQLite accepts null in both calls,
    // so a half-built object is destroyed the same way.
    ~BucleSqlite()
    {
        for (sqlite3_stmt* s : {m_persona, m_mismoDia, m_dosDias, m_inserta})
            sqlite3_finalize(s);
        sqlite3_close_v2(m_db);
    }
    bool Listo() const { return m_listo; }

    // -1 inserted, 0 duplicate, 1 failure.
    int Graba(const Fichada& f, qint16 minutos)
    {
        // Takes the write lock before the duplicate test. With a plain begin another writer could
        // insert the same punch between the test and the insert.
        if (!Corre("begin immediate"))
            return 1;
        const int r = Pasos(f, minutos);
        // A duplicate also ends in a commit, of a transaction that wrote nothing. The rollback
        // after a failure matters for the next punch, whose begin would be refused inside an open
        // transaction.
        if (r == 1 || !Corre("commit")) {
            Corre("rollback");
            return 1;
        }
        return r;
    }

    // What the store's sync before a clear does.
    bool Asegura() { return Corre("pragma wal_checkpoint(FULL)"); }

private:
    // The work inside the transaction: person, duplicate test, insert. The result uses the codes
    // of Graba.
    int Pasos(const Fichada& f, qint16 minutos)
    {
        // Stays -1 when no person has the card's number, the same value Llena writes in its rows.
        sqlite3_int64 idPersona = -1;
        sqlite3_bind_int64(m_persona, 1, Numeros::DigitosIniciales(f.tarjeta));
        if (sqlite3_step(m_persona) == SQLITE_ROW)
            idPersona = sqlite3_column_int64(m_persona, 0);
        // A statement that has been stepped must be reset before new values can be bound, so each
        // one is reset as soon as its result has been read.
        sqlite3_reset(m_persona);

        const QByteArray tarjeta = f.tarjeta.toUtf8();
        const QByteArray d = FechaOcho(f.fecha).toUtf8();
        const int h = HoraAMinutos(f.hora);
        QString fechaHora = f.fechaHora;
        const QString inicio = RestaMinutosDuplicado(fechaHora, minutos);
        const QByteArray d0 = FechaOcho(inicio).toUtf8();
        // In dd/MM/yyyy HH:mm:ss the time starts at position 11, so five characters from there
        // give hours and minutes.
        const int h0 = HoraAMinutos(inicio.mid(11, 5));
        // Eight digit dates compare as text in calendar order. A punch on 01/01/2010 at 00:00 with
        // a window of 5 starts on 31/12/2009 at 23:55, so 20091231 is below 20100101 and the
        // two-day query looks at 1435 to 1440 and then at minute 0. At 23:10 the window stays in
        // one day, 1385 to 1390.
        sqlite3_stmt* dup = d0 < d ? m_dosDias : m_mismoDia;
        Texto(dup, 1, tarjeta);
        if (dup == m_dosDias) {
            Texto(dup, 2, d0);
            sqlite3_bind_int(dup, 3, h0);
            Texto(dup, 4, tarjeta);
            Texto(dup, 5, d);
            sqlite3_bind_int(dup, 6, h);
        } else {
            Texto(dup, 2, d);
            sqlite3_bind_int(dup, 3, h0);
            sqlite3_bind_int(dup, 4, h);
        }
        const int paso = sqlite3_step(dup);
        // Reset before the result is judged, so the duplicate and failure returns below leave the
        // statement ready too.
        sqlite3_reset(dup);
        // A row means that a punch of this card lies in the window. Without one the step must end
        // in done; anything else is an error and not a free window.
        if (paso == SQLITE_ROW)
            return 0;
        if (paso != SQLITE_DONE)
            return 1;

        const QByteArray registrador = f.registrador.toUtf8();
        const QByteArray evento = f.evento.toUtf8();
        Texto(m_inserta, 1, d);
        sqlite3_bind_int(m_inserta, 2, h);
        Texto(m_inserta, 3, tarjeta);
        Texto(m_inserta, 4, registrador);
        Texto(m_inserta, 5, evento);
        sqlite3_bind_int64(m_inserta, 6, idPersona);
        const bool hecho = sqlite3_step(m_inserta) == SQLITE_DONE;
        sqlite3_reset(m_inserta);
        return hecho ? -1 : 1;
    }

    // Turns 31/12/2009 into 20091231, the form stored in the table. Text after the tenth character
    // is ignored, so a full date and time can be passed as well.
    static QString FechaOcho(const QString& ddmmyyyy)
    {
        return ddmmyyyy.mid(6, 4) + ddmmyyyy.mid(3, 2) + ddmmyyyy.mid(0, 2);
    }
    static void Texto(sqlite3_stmt* s, int i, const QByteArray& v)
    {
        // SQLITE_TRANSIENT makes SQLite keep its own copy, so the byte array need not outlive the
        // call. The size counts UTF-8 bytes, not characters.
        sqlite3_bind_text(s, i, v.constData(), int(v.size()), SQLITE_TRANSIENT);
    }
    bool Corre(const char* sql) { return sqlite3_exec(m_db, sql, nullptr, nullptr, nullptr) == SQLITE_OK; }
    // The statement comes by reference, so the member itself is filled in; the length of -1 tells
    // SQLite to read up to the terminating zero.
    bool Prepara(sqlite3_stmt*& s, const char* sql)
    {
        return sqlite3_prepare_v2(m_db, sql, -1, &s, nullptr) == SQLITE_OK;
    }

    sqlite3* m_db = nullptr;
    sqlite3_stmt* m_persona = nullptr;
    sqlite3_stmt* m_mismoDia = nullptr;
    sqlite3_stmt* m_dosDias = nullptr;
    sqlite3_stmt* m_inserta = nullptr;
    bool m_listo = false;
};

// The punches of both loops: late on new year's eve, so the windows cross
// midnight and the year end too.
Fichada FichadaNumero(int i, qint16 digitos)
{
    static const QDateTime inicio(QDate(2009, 12, 31), QTime(23, 0));
    // Punches 0 to 1999 fall at 23:00, the next 2000 at 23:10, and punch 12000 is the first on
    // 01/01/2010 at 00:00. A run of 10 000 ends at 23:40, so only longer runs reach the windows
    // across midnight.
    const QDateTime m = inicio.addSecs(600LL * (i / kTarjetas));
    return ArmaFichada(m.toString(QStringLiteral("dd/MM/yyyy HH:mm:ss")), Tarjeta(i), QStringLiteral("1"),
                       QStringLiteral("0"), digitos);
}

// The hand loop. Opening the file and preparing the statements lie before the timer starts.
// Duplicates and failures are both left out of the count, so a number below n shows that something
// was not inserted.
Resultado GrabaSqlite(const QString& ruta, int n, qint16 ventana, bool durable)
{
    Resultado r;
    BucleSqlite b(ruta, durable);
    if (!b.Listo())
        return r;
    QElapsedTimer t;
    t.start();
    for (int i = 0; i < n; ++i) {
        // The digit count has to match DigitosTarjeta in Graba, or the two loops would not write
        // the same cards.
        const Fichada f = FichadaNumero(i, 5);
        if (b.Graba(f, ventana) == -1)
            ++r.insertadas;
    }
    // The durable loop has synced at every commit and needs no checkpoint. The other pays for its
    // single one inside the measured time.
    if (!durable && !b.Asegura())
        r.insertadas = -1;
    r.porSegundo = n / (t.nsecsElapsed() / 1e9);
    return r;
}

// A fresh copy of the model, so each loop starts from the same rows.
QString Copia(const QTemporaryDir& dir, const QString& modelo, const char* nombre)
{
    const QString ruta = dir.filePath(QLatin1String(nombre));
    // QFile::copy does not overwrite, so the previous copy has to go first. Its log and shared
    // memory files go with it, because they belong to the old contents and must not be met by the
    // new file.
    for (const char* sufijo : {"", "-wal", "-shm"})
        QFile::remove(ruta + QLatin1String(sufijo));
    QFile::copy(modelo, ruta);
    return ruta;
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    const bool completo = args.contains(QStringLiteral("--completo"));
    // Gives the argument that follows an option, or an empty text when the option is absent or
    // stands last.
    auto valor = [&](const char* nombre) {
        const qsizetype i = args.indexOf(QLatin1String(nombre));
        return i >= 0 && i + 1 < args.size() ? args[i + 1] : QString();
    };
    const QString solo = valor("--solo");
    QTemporaryDir dir;
    QList<int> previas{0, 100000, 1000000};
    QList<int> cantidades{10000, 100000};
    const bool unCaso = !valor("--filas").isEmpty();
    if (unCaso) {
        previas = {valor("--filas").toInt()};
        cantidades = {valor("--fichadas").toInt()};
    } else {
        // What the store cannot go below: handing out its connection and taking it
        // back (the file's first open among them), and one flush of a file to the disk.
        const QString vacia = dir.filePath(QStringLiteral("vacia.mdb"));
        CreaBaseLocalVacia(vacia);
        const double aperturas = AperturasPorSegundo(vacia, 2000);
        std::printf("entrega y devolucion de la conexion: %.0f por segundo (%.1f us)\n", aperturas, 1e6 / aperturas);
        std::printf("fdatasync de un archivo: %.0f us\n", MicrosegundosPorSync(dir.filePath(QStringLiteral("sync"))));
    }
    // razon: the store against the hand loop with the store's own durability.
    std::printf("%10s %10s %12s %12s %8s %12s %18s\n", "filas", "fichadas", "almacen/s", "normal/s", "razon",
                "durable/s", "insertadas");
    for (const int filas : previas) {
        const QString modelo = dir.filePath(QStringLiteral("modelo-%1.mdb").arg(filas));
        // The two calls report in opposite ways: the first result is true on failure, while Llena
        // returns true on success.
        if (CreaBaseLocalVacia(modelo) || !Llena(modelo, filas)) {
            std::fprintf(stderr, "no se pudo preparar la base de %d filas\n", filas);
            return 1;
        }
        SueltaBaseLocalEnReposo();
        if (filas == previas.last() && !unCaso)
            Plan(modelo);
        for (const int n : cantidades) {
            // Skips only the longest default case. The base of a million rows is still built for
            // the run of 10 000, and a case asked for with --filas is never skipped.
            if (n == 100000 && filas == 1000000 && !completo && !unCaso)
                continue;
            // Fresh for each case, so a loop left out by --solo prints zeros and not the figures
            // of the case before.
            Resultado almacen, normal, durable;
            if (solo != QLatin1String("sqlite")) {
                // Five minutes is the duplicate window of all three loops. It must stay below the
                // ten minutes between two punches of a card, or they would start to be rejected.
                almacen = Graba(Copia(dir, modelo, "quorvik.mdb"), n, 5);
                SueltaBaseLocalEnReposo();
            }
            if (solo != QLatin1String("almacen")) {
                normal = GrabaSqlite(Copia(dir, modelo, "normal.mdb"), n, 5, false);
                durable = GrabaSqlite(Copia(dir, modelo, "durable.mdb"), n, 5, true);
            }
            // The ratio is printed as 0.00 when the normal loop did not run, which avoids a
            // division by zero.
            std::printf("%10d %10d %12.0f %12.0f %8.2f %12.0f %6d/%d/%d\n", filas, n, almacen.porSegundo,
                        normal.porSegundo, normal.porSegundo > 0 ? almacen.porSegundo / normal.porSegundo : 0.0,
                        durable.porSegundo, almacen.insertadas, normal.insertadas, durable.insertadas);
            // Output to a pipe or a file is held back in a buffer; flushing shows each finished
            // row while the next long case runs.
            std::fflush(stdout);
        }
    }
    return 0;
}
