#include "EntregaFichada.h"

#include "Configuracion.h"
#include "ContextoCorrida.h"
#include "DependenciasCorrida.h"

namespace {

qint16 Suma(qint32& cuenta, qint16 respuesta)
{
    if (respuesta != 0)
        ++cuenta;
    return respuesta;
}

} // namespace

qint16 EntregaLocal(ContextoCorrida& ctx, Fichada& f)
{
    const auto& escribe = ctx.dep.escritores.local;
    if (!escribe)
        return 0;
    const qint16 r = escribe(f, ctx.entorno);
    // The counter is 16-bit; past its top it stays there rather than wrapping.
    if (r != 0 && ctx.CuentaLocal < 32767)
        ++ctx.CuentaLocal;
    return r;
}

qint16 EntregaTexto(ContextoCorrida& ctx, Fichada& f, QString& archivoReloj)
{
    const auto& escribe = ctx.dep.escritores.texto;
    if (ctx.cfg.LinkTXT == 0 || !escribe)
        return 0;
    // Called even when the export file failed to open: the writer then reports
    // the failure itself, which keeps a clock from being cleared.
    return Suma(ctx.CuentaTexto, escribe(f, archivoReloj, ctx.exportacion, ctx.entorno));
}

qint16 EntregaOrvo(ContextoCorrida& ctx, Fichada& f)
{
    const auto& escribe = ctx.dep.escritores.orvo;
    if (ctx.cfg.LinkORVO == 0 || !escribe || !ctx.ConexionOrvo)
        return 0;
    return Suma(ctx.CuentaOrvo, escribe(f, *ctx.ConexionOrvo, ctx.cfg.CompatibleORVO116, ctx.entorno));
}

qint16 EntregaVeltra(ContextoCorrida& ctx, Fichada& f)
{
    const auto& escribe = ctx.dep.escritores.veltra;
    if (ctx.cfg.LinkVX == 0 || !escribe || !ctx.ConexionVX.isOpen())
        return 0;
    return Suma(ctx.CuentaVX, escribe(f, ctx.ConexionVX, ctx.entorno));
}

qint16 EntregaQ73(ContextoCorrida& ctx, Fichada& f)
{
    const auto& escribe = ctx.dep.escritores.q73;
    if (ctx.cfg.LinkQ73 == 0 || !escribe || !ctx.ConexionQ73.isOpen())
        return 0;
    return Suma(ctx.CuentaQ73, escribe(f, ctx.ConexionQ73, ctx.entorno));
}

void EntregaADestinos(ContextoCorrida& ctx, Fichada& f)
{
    QString sinArchivoReloj;
    EntregaTexto(ctx, f, sinArchivoReloj);
    EntregaOrvo(ctx, f);
    EntregaVeltra(ctx, f);
    EntregaQ73(ctx, f);
}
