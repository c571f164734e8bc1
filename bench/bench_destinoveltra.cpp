// Punches per second through the Veltra Control writer against the real
// PostgreSQL and Firebird servers of the test script (QUORVIK_TEST_PG_* and
// QUORVIK_TEST_FB_*), with registracion holding 1 000 to 100 000 earlier rows
// and the index a site keeps on it. Two ways of calling the writer: once per
// punch on its own (every statement prepared anew) and as the run calls it,
// through one connection with the statements prepared once. Figures only.
#include "comun/ConexionSql.h"
#include "comun/Fallo.h"
#include "comun/FuenteTiempo.h"
#include "comun/LogCorrida.h"
#include "configuracion/Configuracion.h"
#include "destinos/DestinoVeltra.h"
#include "destinos/EntornoEscritura.h"
#include "destinos/Fichada.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QElapsedTimer>
#include <QSqlError>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <cstdio>
#include <functional>

namespace {

// Esquema numbers the cards 00000 to 00999. With 2000 punches per measurement, each card punches
// exactly twice.
constexpr int kPersonas = 1000;
constexpr int kFichadas = 2000;
const QString kEsquemaPg = QStringLiteral("quorvik_bench_veltra");

// Discards dated lines and sends plain ones to stderr, so the table on stdout stays free of log
// text.
class LogMudo : public LogCorrida
{
public:
    void LineaFechada(const QString&) override {}
    void LineaSimple(const QString& t) override { std::fprintf(stderr, "log: %s\n", qPrintable(t)); }
};

// An unset variable reads as an empty string, which main takes to mean that the server is not
// there to measure.
QString Env(const char* n)
{
    return QString::fromLocal8Bit(qgetenv(n));
}

// Leaves the decision to the caller: Esquema stops at the first failure, while the clean-up
// deletes and drops carry on.
bool Corre(QSqlDatabase& db, const QString& sql)
{
    QSqlQuery q(db);
    if (q.exec(sql))
        return true;
    std::fprintf(stderr, "%s: %s\n", qPrintable(sql.left(80)), qPrintable(q.lastError().text()));
    return false;
}

// Starts from empty tables whatever an earlier run left. Firebird's recreate drops a table
// together with its indexes, so the create index statements succeed again; on PostgreSQL the whole
// schema is dropped first.
bool Esquema(QSqlDatabase& db, bool fb)
{
    QStringList s;
    const QString crea = fb ? QStringLiteral("recreate table ") : QStringLiteral("create table ");
    if (!fb)
        s << QStringLiteral("drop schema if exists ") + kEsquemaPg + QStringLiteral(" cascade")
          << QStringLiteral("create schema ") + kEsquemaPg << QStringLiteral("set search_path to ") + kEsquemaPg;
    s << crea + QStringLiteral("registracion (id_reloj integer, comando varchar(5), fecha timestamp, "
                               "tarjeta varchar(30), data varchar(10), id_consola integer, id_persona integer, "
                               "id_aceptado integer)")
      << crea + QStringLiteral("persona (id_persona integer, tarjeta varchar(30), fecha_baja timestamp)")
      << crea + QStringLiteral("reloj (id_reloj integer, id_fabrica varchar(30))")
      << crea + QStringLiteral("ids_consola (id_consola integer)")
      << QStringLiteral("create index registracion_tarjeta_fecha on registracion (tarjeta, fecha)")
      << QStringLiteral("create index persona_tarjeta on persona (tarjeta)")
      << QStringLiteral("insert into reloj (id_reloj, id_fabrica) values (5, '3')")
      << QStringLiteral("insert into ids_consola (id_consola) values (41)");
    for (const QString& sql : s)
        if (!Corre(db, sql))
            return false;
    QSqlQuery q(db);
    q.prepare(QStringLiteral("insert into persona (id_persona, tarjeta, fecha_baja) values (?, ?, null)"));
    db.transaction();
    for (int i = 0; i < kPersonas; ++i) {
        q.addBindValue(1000 + i);
        // Padded to five digits to agree with DigitosTarjeta, so 7 is stored as 00007.
        q.addBindValue(QStringLiteral("%1").arg(i, 5, 10, QLatin1Char('0')));
        if (!q.exec())
            return false;
    }
    return db.commit();
}

// Earlier rows up to `filas`: every card, one a minute back from the bench's day.
bool LlenaHasta(QSqlDatabase& db, int& hay, int filas)
{
    QSqlQuery q(db);
    // These rows carry comando '10', so the delete of '20' that ends PorSegundo leaves them in
    // place.
    q.prepare(QStringLiteral("insert into registracion (id_reloj, comando, fecha, tarjeta, data, id_consola, "
                             "id_persona, id_aceptado) values (5, '10', ?, ?, 'OK_data', 0, -1, 0)"));
    const QDateTime fin(QDate(2009, 12, 7), QTime(0, 0), Qt::UTC);
    db.transaction();
    // The count lives in the caller and carries over: going from 1000 to 10000 inserts only the
    // 9000 missing rows.
    for (; hay < filas; ++hay) {
        // Row 0 falls at 23:59 on 6 December and row 99999 some 69 days earlier, so every one
        // precedes the measured punches, which begin at 08:00 on the 7th.
        q.addBindValue(fin.addSecs(-60LL * (1 + hay)));
        q.addBindValue(QStringLiteral("%1").arg(hay % kPersonas, 5, 10, QLatin1Char('0')));
        if (!q.exec()) {
            std::fprintf(stderr, "%s\n", qPrintable(q.lastError().text()));
            return false;
        }
    }
    return db.commit();
}

using Escritor = std::function<qint16(Fichada&, EntornoEscritura&)>;

// The rate covers every punch tried, whether or not the writer accepted it; `escritas` counts the
// nonzero answers. Building each punch is timed too, equally for both ways of calling.
double PorSegundo(QSqlDatabase& db, const Escritor& escribe, EntornoEscritura& e, int& escritas)
{
    const QDateTime inicio(QDate(2009, 12, 7), QTime(8, 0));
    escritas = 0;
    QElapsedTimer t;
    t.start();
    for (int i = 0; i < kFichadas; ++i) {
        // The first thousand punches are at 08:00 and the second at 08:20, a gap well beyond the 5
        // in MinutosDuplicado. Punch 1500 is card 500 at 08:20.
        const QDateTime m = inicio.addSecs(1200LL * (i / kPersonas));
        // The 3 and the 5 are those of the single row Esquema puts in reloj.
        Fichada f = ArmaFichada(m.toString(QStringLiteral("dd/MM/yyyy HH:mm:ss")), QString::number(i % kPersonas),
                                QStringLiteral("3"), QStringLiteral("0"), 5);
        if (escribe(f, e))
            ++escritas;
    }
    // Taken before the delete, so cleaning up is not timed.
    const double r = kFichadas / (t.nsecsElapsed() / 1e9);
    // What was written here goes, so every case meets the same rows.
    Corre(db, QStringLiteral("delete from registracion where comando = '20'"));
    return r;
}

// Runs schema, filling and both measurements over one connection. Answers 1 if connecting,
// building or filling fails, otherwise 0.
int Mide(const char* nombre, Configuracion& cfg, const QString& txtODBC)
{
    LogMudo log;
    RelojSistema reloj;
    QTemporaryDir carpeta;
    EntornoEscritura e{cfg, log, carpeta.path(), reloj};
    ConexionSql conexion;
    if (const Fallo f = AbreConexionVeltra(cfg, txtODBC, conexion)) {
        std::printf("%s: no conecta: %s\n", nombre, qPrintable(TextoFallo(f)));
        return 1;
    }
    QSqlDatabase& db = conexion.Db();
    const bool fb = cfg.tipoBDVX == 0;
    if (!Esquema(db, fb))
        return 1;
    int hay = 0;
    // The sizes must ascend, because LlenaHasta only adds rows.
    for (const int filas : {1000, 10000, 100000}) {
        if (!LlenaHasta(db, hay, filas))
            return 1;
        int a = 0, b = 0;
        // The connection is already open here, so this figure leaves out the cost of connecting.
        const double porLlamada = PorSegundo(
            db, [&db](Fichada& f, EntornoEscritura& en) { return GrabaVeltraControl(f, db, en); }, e, a);
        double enCorrida = 0;
        {
            // Built outside the timed stretch, and gone before the next filling or the final drop
            // of the schema.
            SesionVeltra sesion(db);
            enCorrida = PorSegundo(
                db, [&sesion](Fichada& f, EntornoEscritura& en) { return sesion.Graba(f, en); }, e, b);
        }
        // A ratio of 2.00 means the run's way is twice as fast. The two counts should match, or
        // the rates compare different work.
        std::printf("%-10s %8d %14.0f %14.0f %8.2f %6d/%d\n", nombre, filas, porLlamada, enCorrida,
                    enCorrida / porLlamada, a, b);
        // Shows each row at once even through a pipe, since the next filling can take a while.
        std::fflush(stdout);
    }
    if (!fb)
        Corre(db, QStringLiteral("drop schema ") + kEsquemaPg + QStringLiteral(" cascade"));
    return 0;
}

} // namespace

// A server without settings is reported and skipped, and does not make the exit code a failure.
int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    std::printf("%-10s %8s %14s %14s %8s %s\n", "servidor", "filas", "por llamada/s", "en corrida/s", "razon",
                "escritas");
    int r = 0;
    if (!Env("QUORVIK_TEST_PG_HOST").isEmpty()) {
        Configuracion cfg;
        cfg.tipoBDVX = 3;
        cfg.FormatoFecha = 1;
        cfg.DigitosTarjeta = 5;
        cfg.MinutosDuplicado = 5;
        // PostgreSQL accepts a search_path naming a schema that does not exist yet, so this can be
        // set before Esquema creates it.
        const QString txt =
            QStringLiteral("Driver={PostgreSQL Unicode};Server=%1;Port=%2;Database=%3;Uid=%4;Pwd=%5;"
                           "ConnSettings=set search_path to %6;")
                .arg(Env("QUORVIK_TEST_PG_HOST"), Env("QUORVIK_TEST_PG_PORT"), Env("QUORVIK_TEST_PG_DB"),
                     Env("QUORVIK_TEST_PG_USER"), Env("QUORVIK_TEST_PG_PASS"), kEsquemaPg);
        // Combined with |=, so a failure here survives into the exit code while Firebird is still
        // measured.
        r |= Mide("postgres", cfg, txt);
    } else {
        std::printf("postgres: sin QUORVIK_TEST_PG_*\n");
    }
    if (!Env("QUORVIK_TEST_FB_HOST").isEmpty()) {
        Configuracion cfg;
        cfg.tipoBDVX = 0;
        cfg.FormatoFecha = 0;
        cfg.DigitosTarjeta = 5;
        cfg.MinutosDuplicado = 5;
        cfg.DirVX = Env("QUORVIK_TEST_FB_HOST") + QLatin1Char(':') + Env("QUORVIK_TEST_FB_DB");
        cfg.userBD = Env("QUORVIK_TEST_FB_USER");
        cfg.claveBD = Env("QUORVIK_TEST_FB_PASS");
        r |= Mide("firebird", cfg, QString());
    } else {
        std::printf("firebird: sin QUORVIK_TEST_FB_*\n");
    }
    return r;
}
