#include "corrida/PruebaConexionDestinos.h"

#include "comun/ConexionSql.h"
#include "comun/Dialogos.h"
#include "comun/FalloEntreParentesis.h"
#include "configuracion/Configuracion.h"
#include "corrida/FabricaConexiones.h"
#include "destinos/ConexionOrvo.h"

#include <QStringList>
#include <memory>

namespace {

// A path that names nothing usable is the generic failure: the operator is
// sent back to the path. Anything else keeps its number and description.
void InformaFallo(const Fallo& f, Dialogos& dialogos)
{
    if (f.numero == Fallo::Generico)
        dialogos.Mensaje(QStringLiteral("La ruta no es valida o no se encuentra el archivo. Verifique"),
                         QStringLiteral("Error de conexión"), Dialogos::Botones::Aceptar, Dialogos::Icono::Advertencia);
    else
        dialogos.Mensaje(FalloEntreParentesis(f), QStringLiteral("Error de conexón"), Dialogos::Botones::Aceptar,
                         Dialogos::Icono::Advertencia);
}

} // namespace

void PruebaConexionOrvo(const Configuracion& cfg, Dialogos& dialogos)
{
    FabricaConexionesReal fabrica;
    std::shared_ptr<ConexionOrvo> cnx;
    if (const Fallo f = fabrica.AbreOrvo(cfg, cnx)) {
        InformaFallo(f, dialogos);
        return;
    }
    if (cnx)
        cnx->Cierra();

    // The run reads nothing unless both are there; the test says which one is missing.
    QStringList faltan;
    if (!ExisteTablaRegistra(cfg.DirORVO))
        faltan << QStringLiteral("No se encuentra la tabla registra.db en la base de datos de Orvo Profesional.");
    if (!ExisteIniOrvo(cfg.DirINIorvo))
        faltan << QStringLiteral("No se encuentra el archivo INI de Orvo Profesional.");
    if (!faltan.isEmpty()) {
        dialogos.Mensaje(faltan.join(QLatin1Char('\n')), QStringLiteral("Error de conexión"),
                         Dialogos::Botones::Aceptar, Dialogos::Icono::Advertencia);
        return;
    }
    dialogos.Mensaje(QStringLiteral("Conexion con Orvo Profesional EXITOSA!!"));
}

void PruebaConexionQ73(const Configuracion& cfg, Dialogos& dialogos)
{
    FabricaConexionesReal fabrica;
    ConexionSql cnx;
    if (const Fallo f = fabrica.AbreQ73(cfg, cnx)) {
        InformaFallo(f, dialogos);
        return;
    }
    cnx.Cierra();
    dialogos.Mensaje(QStringLiteral("Conexion con Q73Win EXITOSA!!"));
}
