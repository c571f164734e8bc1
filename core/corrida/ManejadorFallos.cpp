#include "corrida/ManejadorFallos.h"

#include "comun/Fallo.h"
#include "comun/OcultaSecretos.h"
#include "configuracion/Configuracion.h"
#include "corrida/ContextoCorrida.h"
#include "corrida/DependenciasCorrida.h"
#include "corrida/VentanaCorrida.h"
#include "destinos/ConexionVeltra.h"

namespace {

void Informa(ContextoCorrida& ctx, const QString& etiqueta, const QString& linea)
{
    ctx.Anuncia(etiqueta);
    ctx.log.LineaSimple(linea);
}

void ErrorOrvo(ContextoCorrida& ctx)
{
    Informa(ctx, QStringLiteral("Error de conexion con base de datos de ORVO."),
            QStringLiteral("  Error de conexion con base de datos de ORVO."));
}

// The failure's line, with the secrets blotted out in case a driver echoes them
// back: the main window's connection text, the password, and what the Veltra
// Control connection is opened with. The run's log has always shown "****".
void LineaError(ContextoCorrida& ctx, const Fallo& fallo)
{
    const QString txtODBC = ctx.ventana.TxtODBC();
    QStringList secretos = SecretosDe(ArmaConexionVeltra(ctx.cfg, txtODBC));
    if (!txtODBC.trimmed().isEmpty())
        secretos << txtODBC;
    secretos << ctx.cfg.claveBD;
    const QString descripcion = OcultaSecretos(fallo.descripcion, secretos, QStringLiteral("****"));
    ctx.log.LineaSimple(LineaDeError(Fallo::de(fallo.numero, descripcion)));
}

} // namespace

TrasFallo ManejaFallo(ContextoCorrida& ctx, const Fallo& fallo)
{
    switch (fallo.numero) {
    case 0:
        return TrasFallo::Sigue;
    case Fallo::FaltaCampo:
        Informa(ctx, QStringLiteral("La base de datos debe ser actualizada. Le falta el campo LOGID"),
                QStringLiteral("  > Desde BD. Error en la base de datos ATT2000. Le falta el campo LOGID"));
        return TrasFallo::Sigue;
    case Fallo::FaltaTabla:
        ErrorOrvo(ctx);
        return TrasFallo::Sigue;
    case Fallo::Generico:
        // Once an Orvo or Q73Win connection was attempted, every later generic
        // failure carries its texts; before that, it stops the run.
        if (ctx.DestinoError == QLatin1String("ORVO")) {
            ErrorOrvo(ctx);
            return TrasFallo::Sigue;
        }
        if (ctx.DestinoError == QLatin1String("Q73")) {
            Informa(ctx, QStringLiteral("Error de conexion con base de datos Q73win"),
                    QStringLiteral("  Error de conexion con base de datos Q73win"));
            return TrasFallo::Sigue;
        }
        // The run stops here as it always has, but it must say why, or the
        // log just breaks off.
        LineaError(ctx, fallo);
        ctx.log.LineaFechada(QStringLiteral("= Proceso detenido por el error anterior"));
        ctx.Anuncia(QStringLiteral("Proceso detenido. Error: ") + QString::number(fallo.numero));
        ctx.Detenida = true;
        return TrasFallo::Detiene;
    case ErrorEjecucion::FaltaCarpeta:
        Informa(ctx, QStringLiteral("Error de vinculo de datos. Verifique destino 'Archivo de texto'."),
                QStringLiteral("  Error de vinculo de datos. Verifique destino 'Archivo de texto'."));
        return TrasFallo::Sigue;
    default:
        LineaError(ctx, fallo);
        return TrasFallo::Sigue;
    }
}
