/*
 * Opens and closes SQLite databases under connection names unique to the process, and turns QtSql
 * errors into the program's failure numbers. ConexionLocal probes the file as it opens it;
 * statements then go through Prepara and Ejecuta, which both map their errors with FalloSql.
 * CreaBaseLocalVacia works apart, on a connection of its own, to build a file from the schema
 * resource. QtSql registers connections by name, so handles and queries have to be gone before
 * removeDatabase is called.
 */
#include "BaseLocal.h"

#include "Numeros.h"

#include <QAtomicInteger>
#include <QFile>
#include <QFileInfo>
#include <QSqlError>
#include <QSqlQuery>
#include <QUrl>

namespace {

// Adding a connection under a name already registered would replace the first one. The atomic
// counter gives out a new name per call, from quorvik-local-1 on, even across threads.
QString NombreNuevo()
{
    static QAtomicInteger<quint64> contador;
    return QStringLiteral("quorvik-local-%1").arg(++contador);
}

// A file another process holds busy or locked is no wrong path: it gets a
// number of its own, so nobody is sent to look for the database elsewhere.
Fallo FalloDeApertura(const QSqlError& e, const QString& siNoDice)
{
    // An extended code such as 261 (0x105) masks to 5 and still counts as busy. A code that is no
    // number reads as 0 and takes the generic path.
    const int codigo = e.nativeErrorCode().toInt() & 0xff; // extended codes keep the primary one low
    const QString d = e.text().trimmed();
    if (codigo == 5 || codigo == 6) // SQLITE_BUSY, SQLITE_LOCKED
        return Fallo::de(ErrorEjecucion::PermisoDenegado,
                         QStringLiteral("La base de datos esta en uso o bloqueada por otro proceso (%1)").arg(d));
    return Fallo::de(Fallo::Generico, d.isEmpty() ? siNoDice : d);
}

} // namespace

ConexionLocal::ConexionLocal(QString ruta) : m_ruta(std::move(ruta)), m_nombre(NombreNuevo()) {}

ConexionLocal::~ConexionLocal()
{
    Cierra();
}

Fallo ConexionLocal::Abre()
{
    // Opening again first drops the earlier connection, which frees m_nombre for addDatabase.
    Cierra();
    const QFileInfo fi(m_ruta);
    // SQLite would happily create a missing file or open a folder lazily.
    if (m_ruta.isEmpty() || !fi.exists() || !fi.isFile())
        return Fallo::de(Fallo::Generico, QStringLiteral("No se encuentra el archivo de base de datos."));

    Fallo sonda;
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), m_nombre);
        // mode=rw stops SQLite from creating the file should it vanish after the check above. Full
        // encoding keeps a "?" or "#" in the path from being read as the end of the file name.
        const QString uri =
            QUrl::fromLocalFile(fi.absoluteFilePath()).toString(QUrl::FullyEncoded) + QStringLiteral("?mode=rw");
        db.setDatabaseName(uri);
        db.setConnectOptions(QStringLiteral("QSQLITE_OPEN_URI;QSQLITE_BUSY_TIMEOUT=5000"));
        if (!db.open()) {
            const Fallo f = FalloDeApertura(db.lastError(), QString());
            db = QSqlDatabase();
            QSqlDatabase::removeDatabase(m_nombre);
            return f;
        }
        m_abierta = true;
        QSqlQuery q(db);
        // SQLite does not read the file's header on opening. This query forces it to, so a file of
        // another kind fails here and not at the caller's first statement.
        if (!q.exec(QStringLiteral("select count(*) from sqlite_master"))) {
            sonda = FalloDeApertura(q.lastError(), QStringLiteral("No es una base de datos."));
        } else {
            // The result is ignored: where WAL cannot be set, the database stays usable in the
            // journal mode it has.
            q.exec(QStringLiteral("pragma journal_mode=WAL"));
        }
    }
    // Closed only once the handles above are gone, or QtSql keeps the connection.
    if (sonda)
        Cierra();
    return sonda;
}

void ConexionLocal::Cierra()
{
    // Lets Cierra run twice, as when the destructor follows an explicit close.
    if (!QSqlDatabase::contains(m_nombre))
        return;
    {
        // false fetches the handle without reopening the connection. The block ends its life
        // before removeDatabase.
        QSqlDatabase db = QSqlDatabase::database(m_nombre, false);
        db.close();
    }
    QSqlDatabase::removeDatabase(m_nombre);
    m_abierta = false;
}

Fallo FalloSql(const QSqlError& e)
{
    const QString texto = e.text();
    const QString bajo = texto.toLower();
    // The default for a text that matches nothing below. The text tests come after the error type
    // and override it, so a connection error that says "login failed" ends as LoginRechazado, not
    // Generico.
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

// Stays outside any namespace, as Q_INIT_RESOURCE requires.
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
    // An existing file at the path is lost here. The schema has been read by now, so a missing
    // schema leaves the old file untouched.
    QFile::remove(ruta);
    const QString nombre = NombreNuevo();
    Fallo f;
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), nombre);
        db.setDatabaseName(ruta);
        if (!db.open()) {
            f = Fallo::de(Fallo::Generico, db.lastError().text());
        } else {
            QSqlQuery q(db);
            // Statements are separated by ";" at the end of a line; comments are skipped.
            QString actual;
            const QStringList lineas = sql.split(QLatin1Char('\n'));
            // Lines pile up in actual until one ends in ";": "create table t (" and "id integer);"
            // run as one statement. A comment after the ";" on the same line would keep the
            // statement open, and text after the last ";" is not run.
            for (const QString& l : lineas) {
                if (l.trimmed().startsWith(QLatin1String("--")))
                    continue;
                actual += l + QLatin1Char('\n');
                if (l.trimmed().endsWith(QLatin1Char(';'))) {
                    if (!q.exec(actual)) {
                        f = FalloSql(q.lastError());
                        break;
                    }
                    actual.clear();
                }
            }
            // Drops the query's hold on the connection before it is closed.
            q = QSqlQuery();
            db.close();
        }
    }
    QSqlDatabase::removeDatabase(nombre);
    return f;
}
