#include "reloj/ConectaRegistrador.h"

#include "comun/Numeros.h"
#include "reloj/ControlReloj.h"

IntentoConexion ConectaRegistrador(ControlReloj& reloj, const DatosConexion& datos)
{
    auto columna = [&datos](const char* nombre) {
        return datos.nombraColumnas ? QString::fromLatin1(nombre) : QString();
    };
    IntentoConexion i;
    if (datos.ethernet) {
        qint32 puerto = 0;
        if (!(i.lectura = Numeros::ALargo(datos.puertoTcp, puerto, columna("rel_tcp"))))
            i.conectado = reloj.ConectaTCP(datos.ip, puerto);
        return i;
    }
    qint32 puerto = 0, maquina = 0, baudios = 0;
    if (!(i.lectura = Numeros::DigitoPuerto(datos.serie, puerto, columna("rel_serie"))) &&
        !(i.lectura = Numeros::ALargo(datos.numero, maquina, columna("rel_numero"))) &&
        !(i.lectura = Numeros::ALargo(datos.velocidad, baudios, columna("rel_velocidad"))))
        i.conectado = reloj.ConectaSerie(puerto, maquina, baudios);
    return i;
}
