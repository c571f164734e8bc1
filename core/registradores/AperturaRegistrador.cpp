#include "registradores/AperturaRegistrador.h"

#include "comun/Dialogos.h"
#include "registradores/DatosConexionDe.h"
#include "registradores/Registrador.h"
#include "reloj/ControlReloj.h"

AperturaRegistrador::AperturaRegistrador(ControlReloj& reloj, const Registrador& registrador, Dialogos& dialogos,
                                         Uso uso)
{
    const bool transferencia = uso == Uso::Transferencia;
    if (transferencia)
        reloj.FijaIndicadorTransferencia(true);
    if (!reloj.EstableceClaveComunicacion(registrador.rel_clave)) {
        dialogos.Mensaje(QStringLiteral("Error al establecer la clave de comunicacion al registrador ") +
                         registrador.rel_descripcion);
        if (transferencia)
            return;
    }
    m_sesion.emplace(reloj);
    if (ConectaRegistrador(reloj, DatosConexionDe(registrador, TipoEthernet::SalvoCero)).conectado) {
        m_estado = Estado::Conectado;
        return;
    }
    m_estado = Estado::SinConexion;
    if (transferencia)
        dialogos.Mensaje(QStringLiteral("No se pudo establecer la conexion con el registrador."),
                         QStringLiteral("Error de conexion."), Dialogos::Botones::Aceptar,
                         Dialogos::Icono::Advertencia);
}

void AperturaRegistrador::Desconecta()
{
    if (m_sesion)
        m_sesion->Desconecta();
}
