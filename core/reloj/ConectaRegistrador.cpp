#include "reloj/ConectaRegistrador.h"

#include "comun/Dialogos.h"
#include "comun/Numeros.h"
#include "registradores/Registrador.h"
#include "reloj/ControlReloj.h"

qint32 MaquinaRegistrador(const Registrador& registrador)
{
    return Numeros::NumeroDeMaquina(registrador.rel_numero, Numeros::MaquinaIlegible::EsCero);
}

bool EsModeloByN(const Registrador& registrador)
{
    return registrador.rel_modelo == ModeloByN;
}

// A stored value that is no number cannot reach the clock: the connect fails.
bool ConectaRegistrador(ControlReloj& reloj, const Registrador& registrador)
{
    qint32 puerto = 0;
    if (registrador.rel_tipo_comunicacion != 0)
        return !Numeros::ALargo(registrador.rel_tcp, puerto) && reloj.ConectaTCP(registrador.rel_ip, puerto);
    qint32 maquina = 0, baudios = 0;
    return !Numeros::DigitoPuerto(registrador.rel_serie, puerto) && !Numeros::ALargo(registrador.rel_numero, maquina) &&
           !Numeros::ALargo(registrador.rel_velocidad, baudios) && reloj.ConectaSerie(puerto, maquina, baudios);
}

AperturaRegistrador AbreRegistrador(ControlReloj& reloj, const Registrador& registrador, Dialogos& dialogos)
{
    reloj.FijaIndicadorTransferencia(true);
    if (!reloj.EstableceClaveComunicacion(registrador.rel_clave)) {
        dialogos.Mensaje(QStringLiteral("Error al establecer la clave de comunicacion al registrador ") +
                         registrador.rel_descripcion);
        return AperturaRegistrador::ClaveRechazada;
    }
    if (!ConectaRegistrador(reloj, registrador)) {
        dialogos.Mensaje(QStringLiteral("No se pudo establecer la conexion con el registrador."),
                         QStringLiteral("Error de conexion."), Dialogos::Botones::Aceptar,
                         Dialogos::Icono::Advertencia);
        return AperturaRegistrador::SinConexion;
    }
    return AperturaRegistrador::Conectado;
}
