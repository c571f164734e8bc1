#pragma once

#include "comun/Fallo.h"

#include <QSqlDatabase>
#include <QString>
#include <memory>

class QSqlError;
class QSqlQuery;

class ConexionDeArchivo;

// An operation's connection to the local database: its scope. Underneath, the
// thread keeps one connection open per database file and hands it out here;
// it comes back at the scope's end (or Cierra) with no transaction open and
// no statement running, so each operation sees what others committed and
// writes in a transaction of its own. Query objects must not outlive it.
class ConexionLocal
{
public:
    // How a commit on this connection reaches the disk. Everything but the run's
    // punch inserts commits durably; those wait for AseguraBaseLocal.
    enum class Commit
    {
        Durable,
        SinEsperarDisco
    };

    explicit ConexionLocal(QString ruta, Commit commit = Commit::Durable);
    ~ConexionLocal();
    ConexionLocal(const ConexionLocal&) = delete;
    ConexionLocal& operator=(const ConexionLocal&) = delete;

    // Opens the existing file at the path. A missing file, a folder or a file that
    // is not a database is the generic failure; nothing is ever created.
    Fallo Abre();
    bool Abierta() const;
    QSqlDatabase Db() const;
    void Cierra();

    // A statement prepared once for the connection underneath and kept with
    // it until that connection closes; bind and run it as any other. It is
    // reset when the operation ends. Fails as Prepara does, and one that
    // failed is prepared anew the next time it is asked for.
    Fallo Preparada(const QString& sql, QSqlQuery*& q);

    const QString& Ruta() const { return m_ruta; }

private:
    QString m_ruta;
    Commit m_commit;
    std::unique_ptr<ConexionDeArchivo> m_conexion;
};

// For the life of a collection run, the local database is the file that the
// run's first store opened, by device and inode. Every later open of that
// path in the run, the sync before a clear included, is refused while another
// file stands there (a backup renamed onto it, say): nothing more of the run
// goes into that file, and the old file's log is never paired with it. One
// run at a time.
class BaseLocalDeLaCorrida
{
public:
    BaseLocalDeLaCorrida();
    ~BaseLocalDeLaCorrida();
    BaseLocalDeLaCorrida(const BaseLocalDeLaCorrida&) = delete;
    BaseLocalDeLaCorrida& operator=(const BaseLocalDeLaCorrida&) = delete;

    // An open of this run found another file at the path.
    bool Reemplazada() const;
};

// Takes down to the disk whatever connections that commit without waiting for
// it have committed so far, in every file they wrote to. Nothing to do (and
// no failure) when there was none since the last time.
Fallo AseguraBaseLocal();

// Closes the connections this thread keeps open between operations, each
// last close folding the file's log into it. For when the path changes, and
// at the program's end.
void SueltaBaseLocalEnReposo();

// Maps a QtSql failure onto the program's numbers.
Fallo FalloSql(const QSqlError& e);

// Prepares a statement; on failure returns the mapped failure. Check it before
// Ejecuta: a statement that never prepared (a missing table or field) would
// only run as a parameter count mismatch.
Fallo Prepara(QSqlQuery& q, const QString& sql);

// Runs a prepared statement; on failure returns the mapped failure.
Fallo Ejecuta(QSqlQuery& q);

// Builds an empty local database at the path from the schema kept with the
// program. Used by the build and by tests; the program itself never creates one.
Fallo CreaBaseLocalVacia(const QString& ruta);
