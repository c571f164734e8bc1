#include "registradores/Registrador.h"

#include "comun/Numeros.h"

qint32 MaquinaRegistrador(const Registrador& registrador)
{
    return Numeros::NumeroDeMaquina(registrador.rel_numero, Numeros::MaquinaIlegible::EsCero);
}

bool EsModeloByN(const Registrador& registrador)
{
    return registrador.rel_modelo == ModeloByN;
}
