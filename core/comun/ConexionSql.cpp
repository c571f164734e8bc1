#include "comun/ConexionSql.h"

#include <QAtomicInteger>
#include <utility>

namespace {

QString NombreNuevo(const QString& uso)
{
    // One counter for every connection, so no two ever share a name.
    static QAtomicInteger<quint64> contador;
    return QStringLiteral("quorvik-%1-%2").arg(uso).arg(++contador);
}

} // namespace

ConexionSql::Datos ConexionSql::Datos::DeControlador(const QString& driver, const QString& baseDatos)
{
    Datos d;
    d.driver = driver;
    d.baseDatos = baseDatos;
    return d;
}

ConexionSql::Datos ConexionSql::Datos::Sqlite(const QString& baseDatos, const QString& opciones)
{
    Datos d = DeControlador(QStringLiteral("QSQLITE"), baseDatos);
    d.opciones = opciones;
    return d;
}

ConexionSql::Datos ConexionSql::Datos::Odbc(const QString& texto)
{
    return DeControlador(QStringLiteral("QODBC"), texto);
}

ConexionSql::~ConexionSql()
{
    Cierra();
}

bool ConexionSql::Abre(const QString& uso, const Datos& datos)
{
    Cierra();
    m_error = QSqlError();
    const QString nombre = NombreNuevo(uso);
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(datos.driver, nombre);
        m_conControlador = db.isValid();
        db.setDatabaseName(datos.baseDatos);
        db.setUserName(datos.usuario);
        db.setPassword(datos.clave);
        db.setConnectOptions(datos.opciones);
        if (db.open()) {
            m_db = db;
            m_nombre = nombre;
            return true;
        }
        m_error = db.lastError();
    }
    // The handle above is gone: nothing holds the connection any more.
    QSqlDatabase::removeDatabase(nombre);
    return false;
}

void ConexionSql::Cierra()
{
    if (m_nombre.isEmpty())
        return;
    const QString nombre = std::exchange(m_nombre, QString());
    m_db.close();
    // Our handle goes before the name, or QtSql keeps the connection alive.
    m_db = QSqlDatabase();
    QSqlDatabase::removeDatabase(nombre);
}
