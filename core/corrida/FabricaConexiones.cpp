#include "corrida/FabricaConexiones.h"

#include "comun/ConexionSql.h"
#include "configuracion/Configuracion.h"
#include "destinos/ConexionOrvo.h"
#include "destinos/DestinoQ73.h"
#include "destinos/DestinoVeltra.h"

#include <QFileInfo>

Fallo FabricaConexionesReal::AbreOrvo(const Configuracion& cfg, std::shared_ptr<ConexionOrvo>& salida)
{
    // The product's database is its folder: a folder without registra.db opens,
    // and the run's own table check that follows reports the missing table.
    if (!cfg.DirORVO.isEmpty() && QFileInfo(cfg.DirORVO).isDir() && !ExisteTablaRegistra(cfg.DirORVO)) {
        salida = nullptr;
        return {};
    }
    auto cnx = std::make_shared<ConexionOrvo>();
    const Fallo f = AbreConexionOrvo(cfg, *cnx);
    // A connection that did not open is not handed on: nothing is written there.
    salida = f ? nullptr : cnx;
    return f;
}

Fallo FabricaConexionesReal::AbreVeltra(const Configuracion& cfg, const QString& txtODBC, ConexionSql& salida)
{
    return AbreConexionVeltra(cfg, txtODBC, salida);
}

Fallo FabricaConexionesReal::AbreQ73(const Configuracion& cfg, ConexionSql& salida)
{
    return AbreConexionQ73(cfg, salida);
}
