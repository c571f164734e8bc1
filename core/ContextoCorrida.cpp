/*
 * Holds what the steps of a run share, such as settings, log, export file and destination
 * connections, and releases it on destruction: the export file first, then the connections, and
 * the log last.
 */
#include "ContextoCorrida.h"

#include "Configuracion.h"
#include "DependenciasCorrida.h"
#include "DestinoQ73.h"
#include "DestinoVeltra.h"
#include "VentanaCorrida.h"

namespace {

// Drops the run's handle before the connection is removed, or QtSql keeps it alive.
void CierraBase(QSqlDatabase& db)
{
    if (!db.isValid())
        return;
    // The name is read while the handle is still valid, since resetting the handle loses it.
    const QString nombre = db.connectionName();
    if (db.isOpen())
        db.close();
    db = QSqlDatabase();
    if (!nombre.isEmpty())
        QSqlDatabase::removeDatabase(nombre);
}

} // namespace

ContextoCorrida::ContextoCorrida(DependenciasCorrida& d)
    : dep(d), cfg(d.cfg), ventana(d.ventana), log(d.tiempo), entorno{d.cfg, log, d.carpetaPrograma, d.tiempo}
{
}

ContextoCorrida::~ContextoCorrida()
{
    CierraExportacion();
    CierraConexiones();
    log.Cierra();
}

void ContextoCorrida::Anuncia(const QString& texto)
{
    ventana.FijaLblInfo(texto);
    ventana.Repinta();
}

void ContextoCorrida::CierraExportacion()
{
    if (exportacion.isOpen())
        exportacion.close();
}

void ContextoCorrida::CierraConexiones()
{
    ConexionOrvo.reset();
    // Comes before the close, because a live query would keep the connection in use.
    SueltaSentenciasVeltra(ConexionVX);
    CierraBase(ConexionVX);
    if (ConexionQ73.isValid())
        CierraConexionQ73(ConexionQ73);
}
