#include "comun/BaseLocal.h"

#include "comun/IdentidadArchivo.h"
#include "comun/ModoArchivo.h"
#include "comun/Numeros.h"

#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QSet>
#include <QSqlError>
#include <QSqlQuery>
#include <QUrl>
#include <mutex>
#include <sqlite3.h>
#include <sys/stat.h>

namespace {

// A file another process holds busy or locked is no wrong path: it gets a
// number of its own, so nobody is sent to look for the database elsewhere.
Fallo FalloDeApertura(const QSqlError& e, const QString& siNoDice)
{
    const int codigo = e.nativeErrorCode().toInt() & 0xff; // extended codes keep the primary one low
    const QString d = e.text().trimmed();
    if (codigo == 5 || codigo == 6) // SQLITE_BUSY, SQLITE_LOCKED
        return Fallo::de(ErrorEjecucion::PermisoDenegado,
                         QStringLiteral("La base de datos esta en uso o bloqueada por otro proceso (%1)").arg(d));
    return Fallo::de(Fallo::Generico, d.isEmpty() ? siNoDice : d);
}

QString UriLocal(const QString& rutaAbsoluta)
{
    // mode=rw: a file that went away meanwhile is never created anew.
    return QUrl::fromLocalFile(rutaAbsoluta).toString(QUrl::FullyEncoded) + QStringLiteral("?mode=rw");
}

// The one idle connection of the process. SQLite folds the write-ahead log
// into the file, syncs it twice and deletes it whenever the last connection
// to a file closes; with this one open underneath, an operation's close is
// only a close. It runs no statement after its own first read, which is what
// puts it in the log's mode and holds the file's shared lock; it never holds
// a snapshot, so it blocks no checkpoint. Its last close at exit is the one
// that folds the log in.
class ConexionEnReposo
{
public:
    ~ConexionEnReposo() { Suelta(); }

    // Whether it holds this very file: the same path may name a new file, put
    // there by a copy or a restore.
    bool Sostenida(const QString& rutaAbsoluta, const IdentidadArchivo& archivo)
    {
        const std::lock_guard<std::mutex> cerrojo(m_mutex);
        return SostenidaSinCerrojo(rutaAbsoluta, archivo);
    }

    // True when it has just opened the file, which it did not hold before.
    bool Sostiene(const QString& rutaAbsoluta, const IdentidadArchivo& archivo)
    {
        const std::lock_guard<std::mutex> cerrojo(m_mutex);
        if (SostenidaSinCerrojo(rutaAbsoluta, archivo))
            return false;
        CierraSinCerrojo();
        sqlite3* db = nullptr;
        if (sqlite3_open_v2(UriLocal(rutaAbsoluta).toUtf8().constData(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_URI,
                            nullptr) != SQLITE_OK) {
            sqlite3_close_v2(db);
            return false;
        }
        sqlite3_busy_timeout(db, 5000);
        sqlite3_stmt* sonda = nullptr;
        bool leida = sqlite3_prepare_v2(db, "select count(*) from sqlite_master", -1, &sonda, nullptr) == SQLITE_OK &&
                     sqlite3_step(sonda) == SQLITE_ROW;
        sqlite3_finalize(sonda);
        if (!leida) {
            sqlite3_close_v2(db);
            return false;
        }
        m_db = db;
        m_ruta = rutaAbsoluta;
        m_archivo = archivo;
        // The read above opened the file's log, if it had none beside it.
        m_log = IdentidadArchivo::DeRuta(rutaAbsoluta + QStringLiteral("-wal"));
        return true;
    }

    void Suelta()
    {
        const std::lock_guard<std::mutex> cerrojo(m_mutex);
        CierraSinCerrojo();
    }

private:
    bool SostenidaSinCerrojo(const QString& rutaAbsoluta, const IdentidadArchivo& archivo) const
    {
        return m_db && m_ruta == rutaAbsoluta && m_archivo == archivo;
    }

    void CierraSinCerrojo()
    {
        if (!m_db)
            return;
        // The last close folds the log into the file and deletes it by its
        // name, but SQLite skips that once another file has taken the path:
        // the name may be the new file's log by then, to be left alone. While
        // it is still this file's own log, it is folded in here through this
        // file's own descriptor and emptied, so that the new file is never
        // read through the old file's pages.
        if (!(IdentidadArchivo::DeRuta(m_ruta) == m_archivo)) {
            if (IdentidadArchivo::DeRuta(m_ruta + QStringLiteral("-wal")) == m_log)
                sqlite3_exec(m_db, "pragma wal_checkpoint(TRUNCATE)", nullptr, nullptr, nullptr);
            else
                sqlite3_db_config(m_db, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
        }
        sqlite3_close_v2(m_db);
        m_db = nullptr;
        m_ruta.clear();
    }

    std::mutex m_mutex;
    sqlite3* m_db = nullptr;
    QString m_ruta;
    IdentidadArchivo m_archivo;
    IdentidadArchivo m_log;
};

ConexionEnReposo& EnReposo()
{
    static ConexionEnReposo c;
    return c;
}

// The files that connections committing without waiting for the disk have
// opened since their last full checkpoint.
class SinAsegurar
{
public:
    void Anota(const QString& rutaAbsoluta)
    {
        const std::lock_guard<std::mutex> cerrojo(m_mutex);
        m_rutas.insert(rutaAbsoluta);
    }
    QSet<QString> Pendientes()
    {
        const std::lock_guard<std::mutex> cerrojo(m_mutex);
        return m_rutas;
    }
    void Asegurada(const QString& rutaAbsoluta)
    {
        const std::lock_guard<std::mutex> cerrojo(m_mutex);
        m_rutas.remove(rutaAbsoluta);
    }

private:
    std::mutex m_mutex;
    QSet<QString> m_rutas;
};

SinAsegurar& PendientesDeAsegurar()
{
    static SinAsegurar s;
    return s;
}

// The files a collection run holds its local database to, by their paths.
class ArchivosDeLaCorrida
{
public:
    void Empieza()
    {
        const std::lock_guard<std::mutex> cerrojo(m_mutex);
        m_activa = true;
        m_notados.clear();
        m_reemplazada = false;
    }
    void Termina()
    {
        const std::lock_guard<std::mutex> cerrojo(m_mutex);
        m_activa = false;
        m_notados.clear();
    }
    bool Reemplazada()
    {
        const std::lock_guard<std::mutex> cerrojo(m_mutex);
        return m_reemplazada;
    }
    // False when the run noted another file at this path. The run's store
    // notes the file it opens first.
    bool Admite(const QString& rutaAbsoluta, const IdentidadArchivo& archivo, bool almacen)
    {
        const std::lock_guard<std::mutex> cerrojo(m_mutex);
        if (!m_activa)
            return true;
        const auto notado = m_notados.constFind(rutaAbsoluta);
        if (notado == m_notados.cend()) {
            if (almacen)
                m_notados.insert(rutaAbsoluta, archivo);
            return true;
        }
        if (*notado == archivo)
            return true;
        m_reemplazada = true;
        return false;
    }

private:
    std::mutex m_mutex;
    bool m_activa = false;
    QHash<QString, IdentidadArchivo> m_notados;
    bool m_reemplazada = false;
};

ArchivosDeLaCorrida& DeLaCorrida()
{
    static ArchivosDeLaCorrida a;
    return a;
}

// Whether the file at the path may be opened as the local database: the one
// place that compares what a path names with the file it must be.
Fallo CompruebaIdentidad(const QString& rutaAbsoluta, const IdentidadArchivo& archivo, ConexionLocal::Commit commit)
{
    if (DeLaCorrida().Admite(rutaAbsoluta, archivo, commit == ConexionLocal::Commit::SinEsperarDisco))
        return {};
    // Let go of the old file now: its own log is folded into it and deleted,
    // so that the file now at the path is never read through it.
    EnReposo().Suelta();
    return Fallo::de(Fallo::Generico, QStringLiteral("La base de datos local fue reemplazada por otro archivo durante "
                                                     "la corrida: no se graba en ella hasta la proxima corrida."));
}

// Files delivered before the person lookup had its index get it the first time
// the program opens them. Only speed depends on it, so a file that refuses it
// (read-only, busy) is used as it is.
void CreaIndicesQueFaltan(const QSqlDatabase& db)
{
    QSqlQuery q(db);
    q.exec(QStringLiteral("create index if not exists personas_numero on personas (per_numero)"));
}

} // namespace

void SueltaBaseLocalEnReposo()
{
    EnReposo().Suelta();
}

BaseLocalDeLaCorrida::BaseLocalDeLaCorrida()
{
    DeLaCorrida().Empieza();
}

BaseLocalDeLaCorrida::~BaseLocalDeLaCorrida()
{
    DeLaCorrida().Termina();
}

bool BaseLocalDeLaCorrida::Reemplazada() const
{
    return DeLaCorrida().Reemplazada();
}

ConexionLocal::ConexionLocal(QString ruta, Commit commit) : m_ruta(std::move(ruta)), m_commit(commit) {}

ConexionLocal::~ConexionLocal()
{
    Cierra();
}

Fallo ConexionLocal::Abre()
{
    Cierra();
    // SQLite would happily create a missing file or open a folder lazily.
    struct stat st
    {
    };
    if (m_ruta.isEmpty() || ::stat(QFile::encodeName(m_ruta).constData(), &st) != 0 || !S_ISREG(st.st_mode))
        return Fallo::de(Fallo::Generico, QStringLiteral("No se encuentra el archivo de base de datos."));
    const QString absoluta = QFileInfo(m_ruta).absoluteFilePath();
    const IdentidadArchivo archivo{st.st_dev, st.st_ino, true};
    if (Fallo f = CompruebaIdentidad(absoluta, archivo, m_commit))
        return f;
    // A file the process holds is in the log's mode already; the mode stays with the file.
    const bool enModoLog = EnReposo().Sostenida(absoluta, archivo);

    if (!m_sql.Abre(QStringLiteral("local"),
                    {.driver = QStringLiteral("QSQLITE"),
                     .baseDatos = UriLocal(absoluta),
                     .opciones = QStringLiteral("QSQLITE_OPEN_URI;QSQLITE_BUSY_TIMEOUT=5000")}))
        return FalloDeApertura(m_sql.Error(), QString());
    Fallo sonda;
    {
        QSqlQuery q(m_sql.Db());
        if (!q.exec(QStringLiteral("select count(*) from sqlite_master"))) {
            sonda = FalloDeApertura(q.lastError(), QStringLiteral("No es una base de datos."));
        } else {
            if (!enModoLog)
                q.exec(QStringLiteral("pragma journal_mode=WAL"));
            q.exec(m_commit == Commit::Durable ? QStringLiteral("pragma synchronous=FULL")
                                               : QStringLiteral("pragma synchronous=NORMAL"));
            if (m_commit == Commit::SinEsperarDisco)
                PendientesDeAsegurar().Anota(absoluta);
        }
    }
    // Closed only once the handles above are gone, or QtSql keeps the connection.
    if (sonda)
        Cierra();
    else if (!enModoLog && EnReposo().Sostiene(absoluta, archivo))
        CreaIndicesQueFaltan(Db());
    return sonda;
}

void ConexionLocal::Cierra()
{
    m_sql.Cierra();
}

namespace {

Fallo CheckpointCompleto(const QString& ruta)
{
    ConexionLocal c(ruta);
    if (Fallo f = c.Abre())
        return f;
    // A full checkpoint waits for readers on an older snapshot, copies every
    // committed page into the file and syncs it: then nothing lives only in
    // the log. A reader that outlasts the busy timeout leaves it unfinished.
    QSqlQuery q(c.Db());
    if (!q.exec(QStringLiteral("pragma wal_checkpoint(FULL)")))
        return FalloSql(q.lastError());
    if (q.next() && q.value(0).toInt() != 0)
        return Fallo::de(Fallo::Generico,
                         QStringLiteral("La base de datos esta en uso; no se pudo llevar al disco lo grabado."));
    return {};
}

} // namespace

Fallo AseguraBaseLocal()
{
    // Every file, not only the current one: the path may have changed since.
    Fallo primero;
    for (const QString& ruta : PendientesDeAsegurar().Pendientes()) {
        const Fallo f = CheckpointCompleto(ruta);
        // A file that is gone can hold nothing any more: it fails this once
        // and is not asked for again.
        if (!f || !QFileInfo::exists(ruta))
            PendientesDeAsegurar().Asegurada(ruta);
        if (f && !primero)
            primero = f;
    }
    return primero;
}

Fallo FalloSql(const QSqlError& e)
{
    const QString texto = e.text();
    const QString bajo = texto.toLower();
    qint32 n = Fallo::SentenciaRechazada;
    if (e.type() == QSqlError::ConnectionError)
        n = Fallo::Generico;
    // Columns first: PostgreSQL says 'column "x" of relation "y" does not exist'.
    if (bajo.contains(QLatin1String("no such column")) || bajo.contains(QLatin1String("column unknown")) ||
        bajo.contains(QLatin1String("invalid column name")) || bajo.contains(QLatin1String("ora-00904")) ||
        (bajo.contains(QLatin1String("column")) && bajo.contains(QLatin1String("does not exist"))))
        n = Fallo::FaltaCampo;
    else if (bajo.contains(QLatin1String("no such table")) ||
             (bajo.contains(QLatin1String("relation")) && bajo.contains(QLatin1String("does not exist"))) ||
             bajo.contains(QLatin1String("table unknown")) || bajo.contains(QLatin1String("invalid object name")) ||
             bajo.contains(QLatin1String("ora-00942")))
        n = Fallo::FaltaTabla;
    else if (bajo.contains(QLatin1String("password authentication failed")) ||
             bajo.contains(QLatin1String("login failed")) ||
             bajo.contains(QLatin1String("user name and password are not defined")) ||
             bajo.contains(QLatin1String("ora-01017")))
        n = Fallo::LoginRechazado;
    return Fallo::de(n, texto.trimmed());
}

Fallo Prepara(QSqlQuery& q, const QString& sql)
{
    if (q.prepare(sql))
        return {};
    return FalloSql(q.lastError());
}

Fallo Ejecuta(QSqlQuery& q)
{
    if (q.exec())
        return {};
    return FalloSql(q.lastError());
}

static void CargaRecursosCore()
{
    // The schema sits in a resource of this static library.
    Q_INIT_RESOURCE(core);
}

Fallo CreaBaseLocalVacia(const QString& ruta)
{
    CargaRecursosCore();
    QFile esquema(QStringLiteral(":/core/esquema.sql"));
    if (!esquema.open(QIODevice::ReadOnly))
        return Fallo::de(Fallo::Generico, QStringLiteral("Falta el esquema de la base local."));
    const QString sql = QString::fromUtf8(esquema.readAll());
    QFile::remove(ruta);
    // Made here rather than by SQLite, with the mode of the program's files;
    // its -wal and -shm files take the mode of this one.
    QFile vacia(ruta);
    if (!AbreArchivoPropio(vacia, QIODevice::WriteOnly | QIODevice::NewOnly))
        return Fallo::de(Fallo::Generico, vacia.errorString());
    vacia.close();
    ConexionSql c;
    if (!c.Abre(QStringLiteral("local"), {.driver = QStringLiteral("QSQLITE"), .baseDatos = ruta}))
        return Fallo::de(Fallo::Generico, c.Error().text());
    QSqlQuery q(c.Db());
    // Statements are separated by ";" at the end of a line; comments are skipped.
    QString actual;
    const QStringList lineas = sql.split(QLatin1Char('\n'));
    for (const QString& l : lineas) {
        if (l.trimmed().startsWith(QLatin1String("--")))
            continue;
        actual += l + QLatin1Char('\n');
        if (l.trimmed().endsWith(QLatin1Char(';'))) {
            if (!q.exec(actual))
                return FalloSql(q.lastError());
            actual.clear();
        }
    }
    return {};
}
