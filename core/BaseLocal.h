#pragma once

#include "Fallo.h"

#include <QSqlDatabase>
#include <QString>

class QSqlError;
class QSqlQuery;

// One connection to the local database, owned by the operation that opens it and
// closed on every path when it goes out of scope. Query objects must not outlive it.
class ConexionLocal
{
public:
    explicit ConexionLocal(QString ruta);
    ~ConexionLocal();
    ConexionLocal(const ConexionLocal&) = delete;
    ConexionLocal& operator=(const ConexionLocal&) = delete;

    // Opens the existing file at the path. A missing file, a folder or a file that
    // is not a database is the generic failure; nothing is ever created.
    Fallo Abre();
    bool Abierta() const { return m_abierta; }
    QSqlDatabase Db() const { return QSqlDatabase::database(m_nombre, false); }
    void Cierra();

    const QString& Ruta() const { return m_ruta; }

private:
    QString m_ruta;
    QString m_nombre;
    bool m_abierta = false;
};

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
