#pragma once

#include <QSqlDatabase>
#include <QSqlError>
#include <QString>

// One QtSql connection under a name of its own, held by whoever opened it: it
// is closed and taken out of QtSql's list when the holder goes out of scope or
// calls Cierra, on every path. Queries on it must be gone by then, or QtSql
// keeps the connection alive behind them.
class ConexionSql
{
public:
    // What the driver is given. The user and password go to the driver's own
    // fields and nowhere else.
    struct Datos
    {
        QString driver;
        QString baseDatos;
        QString usuario;
        QString clave;
        QString opciones;

        // A SQLite file, or a "file:" URI when the options hold QSQLITE_OPEN_URI.
        static Datos Sqlite(const QString& baseDatos, const QString& opciones = {});
        // A DSN's name or a connection text, for the ODBC driver manager.
        static Datos Odbc(const QString& texto);
        // Any QtSql driver by its name, given the database alone.
        static Datos DeControlador(const QString& driver, const QString& baseDatos);
    };

    ConexionSql() = default;
    ~ConexionSql();
    ConexionSql(const ConexionSql&) = delete;
    ConexionSql& operator=(const ConexionSql&) = delete;

    // Closes whatever it held, then registers a connection under a new name
    // that starts with "quorvik-" and uso, and opens it. A connection that did
    // not open is not left registered; Error() then says why.
    bool Abre(const QString& uso, const Datos& datos);

    bool Abierta() const { return m_db.isOpen(); }
    // False when the last Abre found no such driver.
    bool ConControlador() const { return m_conControlador; }
    const QSqlError& Error() const { return m_error; }
    const QString& Nombre() const { return m_nombre; }

    // The connection itself; an invalid one while nothing is open.
    QSqlDatabase& Db() { return m_db; }
    QSqlDatabase Db() const { return m_db; }

    void Cierra();

private:
    QSqlDatabase m_db;
    QString m_nombre;
    QSqlError m_error;
    bool m_conControlador = true;
};
