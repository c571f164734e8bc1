#include "SesionVeltra.h"

#include "DestinoVeltra.h"

SesionVeltra::~SesionVeltra()
{
    Cierra();
}

Fallo SesionVeltra::Abre(const Configuracion& cfg, const QString& txtODBC)
{
    Cierra();
    return AbreConexionVeltra(cfg, txtODBC, m_db);
}

void SesionVeltra::Cierra()
{
    if (!m_db.isValid())
        return;
    const QString nombre = m_db.connectionName();
    m_db.close();
    // Our handle goes first, or QtSql keeps the connection alive.
    m_db = QSqlDatabase();
    QSqlDatabase::removeDatabase(nombre);
}
