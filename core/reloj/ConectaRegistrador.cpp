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
