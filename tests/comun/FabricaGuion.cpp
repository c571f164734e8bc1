/*
 * Notes each opening before deciding its result, so failed attempts are listed too.
 */
#include "FabricaGuion.h"

#include "comun/ConexionSql.h"
#include "destinos/DestinoQ73.h"

Fallo FabricaGuion::AbreOrvo(const Configuracion&, std::shared_ptr<ConexionOrvo>& salida)
{
    llamadas.append(QStringLiteral("orvo"));
    // Drops any connection the caller already held, so none is mistaken for a newly opened one.
    salida.reset();
    return falloOrvo;
}

Fallo FabricaGuion::AbreVeltra(const Configuracion&, const QString& txtODBC, ConexionSql&)
{
    llamadas.append(QStringLiteral("veltra"));
    txtRecibido = txtODBC;
    return falloVeltra;
}

Fallo FabricaGuion::AbreQ73(const Configuracion& cfg, ConexionSql& salida)
{
    llamadas.append(QStringLiteral("q73"));
    if (q73Real && !falloQ73)
        return AbreConexionQ73(cfg, salida);
    return falloQ73;
}
