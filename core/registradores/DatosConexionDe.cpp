#include "registradores/DatosConexionDe.h"

#include "registradores/Registrador.h"

DatosConexion DatosConexionDe(const Registrador& registrador, TipoEthernet tipo)
{
    DatosConexion d;
    d.ethernet =
        tipo == TipoEthernet::SoloUno ? registrador.rel_tipo_comunicacion == 1 : registrador.rel_tipo_comunicacion != 0;
    d.ip = registrador.rel_ip;
    d.puertoTcp = registrador.rel_tcp;
    d.serie = registrador.rel_serie;
    d.numero = registrador.rel_numero;
    d.velocidad = registrador.rel_velocidad;
    d.nombraColumnas = true;
    return d;
}
