#include "corrida/PruebaConexionVX.h"

#include "comun/ConexionSql.h"
#include "comun/Dialogos.h"
#include "comun/FalloEntreParentesis.h"
#include "configuracion/Configuracion.h"
#include "destinos/DestinoVeltra.h"

namespace {

// The box shown when the connection opened; any flavour outside the four is Oracle's.
QString TextoConexionExitosa(qint16 tipoBDVX)
{
    switch (tipoBDVX) {
    case 0:
        return QStringLiteral("Conexion con Veltra Control (Firebird) Exitosa!!");
    case 1:
        return QStringLiteral("Conexion con Veltra Control (MS-SQL Server) EXITOSA!!");
    case 3:
        return QStringLiteral("Conexion con Veltra Control (PostgreSQL) EXITOSA!!");
    default:
        return QStringLiteral("conexion con Veltra Control (ORACLE) EXITOSA!!");
    }
}

} // namespace

void PruebaConexionVX(const Configuracion& cfg, const QString& txtODBC, Dialogos& dialogos)
{
    ConexionSql sesion;
    // The opener already takes the connection text and the password out of
    // the driver's message.
    if (const Fallo f = AbreConexionVeltra(cfg, txtODBC, sesion)) {
        dialogos.Mensaje(FalloEntreParentesis(f), QStringLiteral("Error de conexón"), Dialogos::Botones::Aceptar,
                         Dialogos::Icono::Advertencia);
        return;
    }
    dialogos.Mensaje(TextoConexionExitosa(cfg.tipoBDVX));
}
