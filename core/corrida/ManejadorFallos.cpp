#include "corrida/ManejadorFallos.h"

#include "comun/Fallo.h"
#include "comun/Numeros.h"
#include "configuracion/Configuracion.h"
#include "corrida/ContextoCorrida.h"
#include "corrida/DependenciasCorrida.h"
#include "corrida/VentanaCorrida.h"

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

// "Error: ", the number, ". " and the description, with the secrets blotted out.
void LineaError(ContextoCorrida& ctx, const Fallo& fallo)
{
    ctx.log.LineaSimple(QStringLiteral("Error: ") + QString::number(fallo.numero) + QStringLiteral(". ") +
                        OcultaSecretos(fallo.descripcion, ctx.cfg, ctx.ventana.TxtODBC()));
}

} // namespace

QString OcultaSecretos(QString texto, const Configuracion& cfg, const QString& txtODBC)
{
    const QString oculto = QStringLiteral("****");
    // The longer text first: the password may sit inside the connection text.
    if (!txtODBC.trimmed().isEmpty())
        texto.replace(txtODBC, oculto);
    if (!cfg.claveBD.isEmpty())
        texto.replace(cfg.claveBD, oculto);
    return texto;
}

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
