#include "FabricaConexiones.h"

#include "DestinoQ73.h"
#include "DestinoVeltra.h"

Fallo FabricaConexionesReal::AbreOrvo(const Configuracion& cfg, std::shared_ptr<ConexionOrvo>& salida)
{
    // No Paradox layer yet: the destination stays linked with no connection, so
    // nothing is written there and nothing is counted.
    salida.reset();
    return {};
}

Fallo FabricaConexionesReal::AbreVeltra(const Configuracion& cfg, const QString& txtODBC, QSqlDatabase& salida)
{
    return AbreConexionVeltra(cfg, txtODBC, salida);
}

Fallo FabricaConexionesReal::AbreQ73(const Configuracion& cfg, QSqlDatabase& salida)
{
    return AbreConexionQ73(cfg, salida);
}
