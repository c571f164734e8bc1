#include "corrida/EntregaFichada.h"

#include "configuracion/Configuracion.h"
#include "corrida/ContextoCorrida.h"
#include "corrida/DependenciasCorrida.h"

namespace {

// A failed punch, told apart from one the writer skipped as a duplicate,
// keeps the clock from being cleared where its destination must hold it. The
// flag is taken, so the next writer starts clear.
void AnotaFallo(ContextoCorrida& ctx, qint32& fallos, qint16 respuesta)
{
    if (respuesta == 0 && ctx.entorno.falloEscritura)
        ++fallos;
    ctx.entorno.falloEscritura = false;
}

qint16 Cuenta(ContextoCorrida& ctx, qint32& cuenta, qint32& fallos, qint16 respuesta)
{
    AnotaFallo(ctx, fallos, respuesta);
    if (respuesta != 0)
        ++cuenta;
    return respuesta;
}

// A linked destination whose connection did not open takes no punch at all.
qint16 SinConexion(qint32& fallos)
{
    ++fallos;
    return 0;
}

} // namespace

qint16 EntregaLocal(ContextoCorrida& ctx, Fichada& f)
{
    const auto& escribe = ctx.dep.escritores.local;
    if (!escribe)
        return 0;
    ctx.entorno.falloEscritura = false;
    const qint16 r = escribe(f, ctx.entorno);
    AnotaFallo(ctx, ctx.FallosLocal, r);
    if (r != 0)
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
    ctx.entorno.falloEscritura = false;
    return Cuenta(ctx, ctx.CuentaTexto, ctx.FallosTexto, escribe(f, archivoReloj, ctx.exportacion, ctx.entorno));
}

qint16 EntregaOrvo(ContextoCorrida& ctx, Fichada& f)
{
    const auto& escribe = ctx.dep.escritores.orvo;
    if (ctx.cfg.LinkORVO == 0 || !escribe)
        return 0;
    if (!ctx.ConexionOrvo)
        return SinConexion(ctx.FallosOrvo);
    ctx.entorno.falloEscritura = false;
    return Cuenta(ctx, ctx.CuentaOrvo, ctx.FallosOrvo,
                  escribe(f, *ctx.ConexionOrvo, ctx.cfg.CompatibleORVO116, ctx.entorno));
}

qint16 EntregaVeltra(ContextoCorrida& ctx, Fichada& f)
{
    const auto& escribe = ctx.dep.escritores.veltra;
    if (ctx.cfg.LinkVX == 0 || !escribe)
        return 0;
    if (!ctx.ConexionVX.Abierta())
        return SinConexion(ctx.FallosVX);
    ctx.entorno.falloEscritura = false;
    return Cuenta(ctx, ctx.CuentaVX, ctx.FallosVX, escribe(f, ctx.ConexionVX.Sesion(), ctx.entorno));
}

qint16 EntregaQ73(ContextoCorrida& ctx, Fichada& f)
{
    const auto& escribe = ctx.dep.escritores.q73;
    if (ctx.cfg.LinkQ73 == 0 || !escribe)
        return 0;
    if (!ctx.ConexionQ73.Abierta())
        return SinConexion(ctx.FallosQ73);
    ctx.entorno.falloEscritura = false;
    return Cuenta(ctx, ctx.CuentaQ73, ctx.FallosQ73, escribe(f, ctx.ConexionQ73.Db(), ctx.entorno));
}

void EntregaADestinos(ContextoCorrida& ctx, Fichada& f)
{
    QString sinArchivoReloj;
    EntregaTexto(ctx, f, sinArchivoReloj);
    EntregaOrvo(ctx, f);
    EntregaVeltra(ctx, f);
    EntregaQ73(ctx, f);
}
