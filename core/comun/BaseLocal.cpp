#include "comun/BaseLocal.h"

#include "comun/ConexionSql.h"
#include "comun/Fallo.h"
#include "comun/IdentidadArchivo.h"
#include "comun/ModoArchivo.h"

#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QSet>
#include <QSqlDriver>
#include <QSqlError>
#include <QSqlQuery>
#include <QUrl>
#include <mutex>
#include <sqlite3.h>
#include <sys/stat.h>
#include <utility>
#include <vector>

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

// The sqlite3 handle under a QSQLITE connection.
sqlite3* Manejador(const QSqlDatabase& db)
{
    const QVariant v = db.driver() ? db.driver()->handle() : QVariant();
    if (!v.isValid() || qstrcmp(v.typeName(), "sqlite3*") != 0)
        return nullptr;
    return *static_cast<sqlite3* const*>(v.constData());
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

// One open connection to one database file, kept by its thread between
// operations. Opening it reads the schema, which is what costs; then every
// operation only binds and runs. Its statements go before it closes. It is
// the file's identity (device and inode) that it belongs to, not the path.
class ConexionDeArchivo
{
public:
    ConexionDeArchivo(QString rutaAbsoluta, const IdentidadArchivo& archivo)
        : m_ruta(std::move(rutaAbsoluta)), m_archivo(archivo)
    {
    }
    ~ConexionDeArchivo() { Cierra(); }
    ConexionDeArchivo(const ConexionDeArchivo&) = delete;
    ConexionDeArchivo& operator=(const ConexionDeArchivo&) = delete;

    Fallo Abre()
    {
        if (!m_sql.Abre(QStringLiteral("local"),
                        ConexionSql::Datos::Sqlite(UriLocal(m_ruta),
                                                   QStringLiteral("QSQLITE_OPEN_URI;QSQLITE_BUSY_TIMEOUT=5000"))))
            return FalloDeApertura(m_sql.Error(), QString());
        m_db = Manejador(m_sql.Db());
        Fallo sonda;
        {
            QSqlQuery q(m_sql.Db());
            if (!q.exec(QStringLiteral("select count(*) from sqlite_master")))
                sonda = FalloDeApertura(q.lastError(), QStringLiteral("No es una base de datos."));
            else if (!m_db)
                sonda = Fallo::de(Fallo::Generico, QStringLiteral("No es una base de datos SQLite."));
            else if (q.exec(QStringLiteral("pragma journal_mode=WAL")))
                // A read in the log's mode opens the log, should the file have had none beside it.
                q.exec(QStringLiteral("select count(*) from sqlite_master"));
        }
        // Closed only once the handle above is gone, or QtSql keeps the connection.
        if (sonda) {
            m_db = nullptr;
            m_sql.Cierra();
            return sonda;
        }
        m_log = IdentidadArchivo::DeRuta(m_ruta + QStringLiteral("-wal"));
        CreaIndicesQueFaltan(m_sql.Db());
        return {};
    }

    bool DelArchivo(const QString& rutaAbsoluta, const IdentidadArchivo& archivo) const
    {
        return m_ruta == rutaAbsoluta && m_archivo == archivo;
    }
    const QString& Ruta() const { return m_ruta; }
    QSqlDatabase Db() const { return m_sql.Db(); }

    // The durability each operation asked for, set only when it changes:
    // one connection serves the run's punches and everything else.
    Fallo FijaCommit(ConexionLocal::Commit commit)
    {
        if (m_commitFijado && m_commit == commit)
            return {};
        const char* sql =
            commit == ConexionLocal::Commit::Durable ? "pragma synchronous=FULL" : "pragma synchronous=NORMAL";
        if (sqlite3_exec(m_db, sql, nullptr, nullptr, nullptr) != SQLITE_OK) {
            m_commitFijado = false;
            return Fallo::de(Fallo::Generico, QString::fromUtf8(sqlite3_errmsg(m_db)));
        }
        m_commit = commit;
        m_commitFijado = true;
        return {};
    }

    Fallo Preparada(const QString& sql, QSqlQuery*& q)
    {
        for (const auto& [texto, consulta] : m_sentencias)
            if (texto == sql) {
                q = consulta.get();
                return {};
            }
        auto nueva = std::make_unique<QSqlQuery>(m_sql.Db());
        nueva->setForwardOnly(true);
        if (!nueva->prepare(sql))
            return FalloSql(nueva->lastError());
        q = nueva.get();
        m_sentencias.emplace_back(sql, std::move(nueva));
        return {};
    }

    // At an operation's end: false when the connection must not serve
    // another. A transaction left open, committed or not, is rolled back;
    // a statement of the operation still running would hold it to an old
    // snapshot, so then it is let go of.
    bool Devuelve()
    {
        for (auto i = m_sentencias.begin(); i != m_sentencias.end();) {
            // Its error is gone once it is finished.
            if (i->second->lastError().isValid()) {
                i = m_sentencias.erase(i);
                continue;
            }
            i->second->finish();
            ++i;
        }
        if (!sqlite3_get_autocommit(m_db))
            sqlite3_exec(m_db, "rollback", nullptr, nullptr, nullptr);
        if (!sqlite3_get_autocommit(m_db))
            return false;
        for (sqlite3_stmt* s = sqlite3_next_stmt(m_db, nullptr); s; s = sqlite3_next_stmt(m_db, s))
            if (sqlite3_stmt_busy(s))
                return false;
        return true;
    }

    void Cierra()
    {
        if (!m_sql.Abierta())
            return;
        m_sentencias.clear();
        // The last close folds the log into the file and deletes it by its
        // name, but SQLite skips that once another file has taken the path:
        // the name may be the new file's log by then, to be left alone. While
        // it is still this file's own log, it is folded in here through this
        // file's own descriptor and emptied, so that the new file is never
        // read through the old file's pages.
        if (m_db && !(IdentidadArchivo::DeRuta(m_ruta) == m_archivo)) {
            if (IdentidadArchivo::DeRuta(m_ruta + QStringLiteral("-wal")) == m_log)
                sqlite3_exec(m_db, "pragma wal_checkpoint(TRUNCATE)", nullptr, nullptr, nullptr);
            else
                sqlite3_db_config(m_db, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
        }
        m_db = nullptr;
        m_sql.Cierra();
    }

private:
    QString m_ruta;
    IdentidadArchivo m_archivo;
    IdentidadArchivo m_log;
    ConexionSql m_sql;
    sqlite3* m_db = nullptr;
    ConexionLocal::Commit m_commit = ConexionLocal::Commit::Durable;
    bool m_commitFijado = false;
    std::vector<std::pair<QString, std::unique_ptr<QSqlQuery>>> m_sentencias;
};

namespace {

// The connection a thread keeps between its operations: one, to the file the
// last operation used. QtSql connections belong to the thread that opened
// them, so each thread has its own; a thread's end closes its own.
class ConexionesDelHilo
{
public:
    ~ConexionesDelHilo() { Suelta(); }

    // The kept connection when it is this very file's, taken out for an
    // operation. One to another file at the same path is closed here, before
    // anything opens the new one, so that SQLite never pairs the new file
    // with the old one's log.
    std::unique_ptr<ConexionDeArchivo> Toma(const QString& rutaAbsoluta, const IdentidadArchivo& archivo)
    {
        if (!m_guardada)
            return nullptr;
        if (m_guardada->DelArchivo(rutaAbsoluta, archivo))
            return std::move(m_guardada);
        if (m_guardada->Ruta() == rutaAbsoluta)
            m_guardada.reset();
        return nullptr;
    }

    // A new connection opened: one kept for another path is let go of, as the
    // database is elsewhere now.
    void Abierta(const QString& rutaAbsoluta)
    {
        if (m_guardada && m_guardada->Ruta() != rutaAbsoluta)
            m_guardada.reset();
    }

    // Back from an operation. A nested operation had a connection of its
    // own; whichever comes back second is closed.
    void Guarda(std::unique_ptr<ConexionDeArchivo> c)
    {
        if (!c->Devuelve())
            return;
        if (!m_guardada)
            m_guardada = std::move(c);
    }

    void Suelta() { m_guardada.reset(); }

private:
    std::unique_ptr<ConexionDeArchivo> m_guardada;
};

ConexionesDelHilo& DelHilo()
{
    thread_local ConexionesDelHilo c;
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
    DelHilo().Suelta();
    return Fallo::de(Fallo::Generico, QStringLiteral("La base de datos local fue reemplazada por otro archivo durante "
                                                     "la corrida: no se graba en ella hasta la proxima corrida."));
}

} // namespace

void SueltaBaseLocalEnReposo()
{
    DelHilo().Suelta();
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

    std::unique_ptr<ConexionDeArchivo> c = DelHilo().Toma(absoluta, archivo);
    if (!c) {
        c = std::make_unique<ConexionDeArchivo>(absoluta, archivo);
        if (Fallo f = c->Abre())
            return f;
        DelHilo().Abierta(absoluta);
    }
    if (Fallo f = c->FijaCommit(m_commit))
        return f;
    if (m_commit == Commit::SinEsperarDisco)
        PendientesDeAsegurar().Anota(absoluta);
    m_conexion = std::move(c);
    return {};
}

bool ConexionLocal::Abierta() const
{
    return m_conexion != nullptr;
}

QSqlDatabase ConexionLocal::Db() const
{
    return m_conexion ? m_conexion->Db() : QSqlDatabase();
}

Fallo ConexionLocal::Preparada(const QString& sql, QSqlQuery*& q)
{
    q = nullptr;
    if (!m_conexion)
        return Fallo::de(Fallo::Generico, QStringLiteral("La base de datos local no esta abierta."));
    return m_conexion->Preparada(sql, q);
}

void ConexionLocal::Cierra()
{
    if (m_conexion)
        DelHilo().Guarda(std::move(m_conexion));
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
    if (!c.Abre(QStringLiteral("local"), ConexionSql::Datos::Sqlite(ruta)))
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
