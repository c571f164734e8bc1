// Punches per second through GrabaFichadaLocal into a fichadas table that already
// holds many rows, with one connection per punch as the program opens it.
//   bench_almacenlocal            the cases up to 100 000 punches into 100 000 rows
//   bench_almacenlocal --completo also 100 000 punches into 1 000 000 rows
#include "AlmacenLocal.h"
#include "BaseLocal.h"
#include "Configuracion.h"
#include "EntornoEscritura.h"
#include "Fichada.h"
#include "FuenteTiempo.h"
#include "LogCorrida.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QTextStream>
#include <cstdio>
#include <unistd.h>

namespace {

// Cards run from 0 to 1999 but persons are numbered 0 to 999, so half of the cards match no
// person's number.
constexpr int kTarjetas = 2000;
constexpr int kPersonas = 1000;

class LogContado : public LogCorrida
{
public:
    void LineaFechada(const QString& t) override { Cuenta(t); }
    void LineaSimple(const QString& t) override { Cuenta(t); }
    int lineas = 0;

private:
    void Cuenta(const QString& t)
    {
        // Shows only the first four lines, enough to reveal a problem without flooding the
        // terminal; the rest are just counted.
        if (lineas++ < 4)
            std::fprintf(stderr, "log: %s\n", qPrintable(t));
    }
};

QString Tarjeta(int i)
{
    // Numbers wrap after 2000 cards and are padded to five digits, as DigitosTarjeta is set in
    // Graba: 42 and 2042 both give 00042.
    return QStringLiteral("%1").arg(i % kTarjetas, 5, 10, QLatin1Char('0'));
}

bool Llena(const QString& ruta, int filas)
{
    ConexionLocal c(ruta);
    if (c.Abre())
        return false;
    QSqlDatabase db = c.Db();
    QSqlQuery q(db);
    // One transaction for all rows; a commit per insert would make filling a million rows very
    // slow.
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
    const QDateTime fin(QDate(2009, 12, 31), QTime(0, 0));
    for (int i = 0; i < filas; ++i) {
        // Each block of 2000 rows is one punch per card, ten minutes before the previous block:
        // rows 0 to 1999 fall at 23:50 on 30 December, the next 2000 at 23:40. With 100000 rows
        // there are 50 blocks, reaching back to 15:40 that day.
        const QDateTime t = fin.addSecs(-600LL * (1 + i / kTarjetas));
        q.addBindValue(t.date().toString(QStringLiteral("yyyyMMdd")));
        // The hour is stored as minutes since midnight, so 23:50 becomes 1430.
        q.addBindValue(t.time().hour() * 60 + t.time().minute());
        q.addBindValue(Tarjeta(i));
        if (!q.exec())
            return false;
    }
    // Releases the prepared insert, so that no statement is open on the connection at the commit.
    q = QSqlQuery();
    if (!db.commit())
        return false;
    // Moves what a write-ahead log still holds into the main file, because main copies that one
    // file for each case.
    QSqlQuery(db).exec(QStringLiteral("pragma wal_checkpoint(truncate)"));
    return true;
}

void Plan(const QString& ruta)
{
    ConexionLocal c(ruta);
    if (c.Abre())
        return;
    QSqlQuery q(c.Db());
    // A person by number, a time window within one day, and a window over midnight. The last needs
    // two ranges because date and minute are separate columns: from minute 1438, or 23:58, on one
    // day to minute 3 on the next.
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
        // Column 3 of the plan's rows is the readable detail, which shows whether an index is used
        // or the table is scanned.
        while (q.next())
            std::printf("      %s\n", qPrintable(q.value(3).toString()));
    }
}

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
        // flush hands QFile's buffer to the system and fdatasync then waits for the disk; without
        // the flush the byte could still be in the program and the sync would have nothing to
        // write.
        f.flush();
        ::fdatasync(f.handle());
    }
    return t.nsecsElapsed() / 1e3 / veces;
}

struct Resultado
{
    double porSegundo = 0;
    int insertadas = 0;
};

Resultado Graba(const QString& ruta, int n, qint16 ventana)
{
    Configuracion cfg;
    cfg.DirQuorvikBD = ruta;
    cfg.MinutosDuplicado = ventana;
    cfg.DigitosTarjeta = 5;
    LogContado log;
    RelojSistema reloj;
    EntornoEscritura e{cfg, log, QString(), reloj};
    // Late on new year's eve, so the windows cross midnight and the year end too.
    const QDateTime inicio(QDate(2009, 12, 31), QTime(23, 0));
    Resultado r;
    QElapsedTimer t;
    t.start();
    for (int i = 0; i < n; ++i) {
        // Each card punches again after ten minutes, outside the five-minute window main passes. A
        // run of 10000 ends at 23:40; one of 100000 reaches midnight at punch 12000 and ends at
        // 07:10 on 1 January.
        const QDateTime m = inicio.addSecs(600LL * (i / kTarjetas));
        Fichada f = ArmaFichada(m.toString(QStringLiteral("dd/MM/yyyy HH:mm:ss")), Tarjeta(i), QStringLiteral("1"),
                                QStringLiteral("0"), cfg.DigitosTarjeta);
        if (GrabaFichadaLocal(f, e))
            ++r.insertadas;
    }
    // Counts all punches tried, not just those inserted, and includes the time ArmaFichada takes.
    r.porSegundo = n / (t.nsecsElapsed() / 1e9);
    return r;
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    const bool completo = app.arguments().contains(QStringLiteral("--completo"));
    QTemporaryDir dir;
    const QList<int> previas{0, 100000, 1000000};
    const QList<int> cantidades{10000, 100000};

    {
        // What the store cannot go below: opening and closing its connection, and
        // one flush of a file to the disk.
        const QString vacia = dir.filePath(QStringLiteral("vacia.mdb"));
        CreaBaseLocalVacia(vacia);
        const double aperturas = AperturasPorSegundo(vacia, 2000);
        std::printf("apertura y cierre de la conexion: %.0f por segundo (%.0f us)\n", aperturas, 1e6 / aperturas);
        std::printf("fdatasync de un archivo: %.0f us\n", MicrosegundosPorSync(dir.filePath(QStringLiteral("sync"))));
    }
    std::printf("%10s %10s %12s %10s\n", "filas", "fichadas", "fichadas/s", "insertadas");
    for (const int filas : previas) {
        const QString modelo = dir.filePath(QStringLiteral("modelo-%1.mdb").arg(filas));
        if (CreaBaseLocalVacia(modelo) || !Llena(modelo, filas)) {
            std::fprintf(stderr, "no se pudo preparar la base de %d filas\n", filas);
            return 1;
        }
        if (filas == previas.last())
            Plan(modelo);
        for (const int n : cantidades) {
            // The largest case is left out unless asked for on the command line.
            if (n == 100000 && filas == 1000000 && !completo)
                continue;
            const QString ruta = dir.filePath(QStringLiteral("quorvik.mdb"));
            // QFile::copy does not overwrite an existing file, so the previous case's database is
            // removed first. Each case thus starts from the model's rows, without the punches of
            // the one before.
            QFile::remove(ruta);
            QFile::copy(modelo, ruta);
            const Resultado r = Graba(ruta, n, 5);
            std::printf("%10d %10d %12.0f %10d\n", filas, n, r.porSegundo, r.insertadas);
            // Shows each row as soon as it is measured, even when the output goes to a pipe or a
            // file.
            std::fflush(stdout);
        }
    }
    return 0;
}
