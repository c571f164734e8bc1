/*
 * Opens the link to one clock from the texts in its record. AbreRegistrador sets the transfer
 * flag, then the communication key, and only then connects through ConectaRegistrador, with a
 * message to the user for the step that failed.
 */
#include "ConectaRegistrador.h"

#include "ControlReloj.h"
#include "Dialogos.h"
#include "Formatos.h"
#include "Registrador.h"

namespace {

qint32 Numero(const QString& texto)
{
    return qint32(Formatos::NumeroInicial(texto));
}

} // namespace

bool EsModeloByN(const Registrador& registrador)
{
    return registrador.rel_modelo == ModeloByN;
}

bool ConectaRegistrador(ControlReloj& reloj, const Registrador& registrador)
{
    if (registrador.rel_tipo_comunicacion != 0)
        return reloj.ConectaTCP(registrador.rel_ip, Numero(registrador.rel_tcp));
    // Type 0 is serial and any other value goes over TCP. mid(3) skips a three-character prefix,
    // so "COM4" leaves "4" as the port.
    return reloj.ConectaSerie(Numero(registrador.rel_serie.mid(3)), Numero(registrador.rel_numero),
                              Numero(registrador.rel_velocidad));
}

// The answer keeps a refused key apart from a failed connection; after a refused key no connection
// is tried.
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
