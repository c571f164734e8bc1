#include "corrida/Corrida.h"

#include "comun/FalloArchivo.h"
#include "comun/MismoArchivo.h"
#include "comun/ModoArchivo.h"
#include "comun/RotaArchivo.h"
#include "configuracion/Configuracion.h"
#include "corrida/AseguraDestinos.h"
#include "corrida/ContextoCorrida.h"
#include "corrida/DependenciasCorrida.h"
#include "corrida/Detencion.h"
#include "corrida/DialogosEnEspera.h"
#include "corrida/FabricaConexiones.h"
#include "corrida/ManejadorFallos.h"
#include "corrida/OrigenAtt2000.h"
#include "corrida/OrigenPen.h"
#include "corrida/OrigenRegistradores.h"
#include "corrida/VentanaCorrida.h"
#include "destinos/ConexionOrvo.h"
#include "destinos/ExportTexto.h"

#include <QDir>

namespace {

// Each step answers whether the run goes on; false means abort.
using Paso = bool (*)(ContextoCorrida&);

bool Sigue(ContextoCorrida& ctx, const Fallo& f)
{
    return !f || ManejaFallo(ctx, f) == TrasFallo::Sigue;
}

// The log is opened before the failure handler is in force, and a run that
// could not log could not say what it cleared or skipped: without it, no run.
bool AbreLog(ContextoCorrida& ctx)
{
    ctx.Anuncia(QStringLiteral("Estableciendo vinculos ..."));
    const QString ruta = QDir(ctx.dep.carpetaPrograma).filePath(QStringLiteral("quorvik.log"));
    Fallo fRota;
    const bool rotado = RotaArchivo(ruta, ctx.dep.tiempo, &fRota);
    if (ctx.log.Abre(ruta, rotado)) {
        ctx.Anuncia(QStringLiteral("No se pudo abrir el archivo quorvik.log"));
        return false;
    }
    ctx.log.LineaFechada(rotado ? QStringLiteral(" Apertura archivo log. Se renombio por tamano maximo")
                                : QStringLiteral(" Apertura normal archivo log. "));
    ctx.log.LineaSimple(QString());
    ctx.log.LineaFechada(QStringLiteral("= Comienza proceso"));
    return true;
}

bool VinculaTexto(ContextoCorrida& ctx)
{
    ctx.log.LineaFechada(QStringLiteral(" > Vinculando archivo txt"));
    if (ctx.cfg.LinkTXT != 0) {
        const QString& ruta = ctx.cfg.DirTXT;
        // Lines appended to the file being read would be read again, and the
        // rotation could move it away: nothing is read or written then.
        if (ctx.cfg.Origen == 2 && MismoArchivo(ruta, ctx.cfg.ArchivoPen)) {
            ctx.log.LineaSimple(QStringLiteral("Error de configuracion. El archivo de texto de salida es el archivo "
                                               "PEN de origen."));
            ctx.Anuncia(QStringLiteral("El archivo de texto de salida es el archivo PEN de origen. Verifique."));
            return false;
        }
        Fallo fRota;
        const bool rotado = RotaArchivo(ruta, ctx.dep.tiempo, &fRota);
        // A failed rotation leaves the file where it was: it is appended to.
        if (!Sigue(ctx, fRota))
            return false;
        ctx.exportacion.setFileName(ruta);
        const QIODevice::OpenMode modo =
            QIODevice::WriteOnly | (rotado && !fRota ? QIODevice::Truncate : QIODevice::Append);
        if (!AbreArchivoPropio(ctx.exportacion, modo) && !Sigue(ctx, FalloArchivo(ctx.exportacion)))
            return false;
        ctx.HayDestino = true;
        ctx.Anuncia(QStringLiteral("Archivo de Texto OK..."));
    }
    ctx.log.LineaFechada(QStringLiteral(" > Fin vinculando archivo txt"));
    return true;
}

bool VinculaOrvo(ContextoCorrida& ctx)
{
    ctx.log.LineaFechada(QStringLiteral(" > Vinculando orvo"));
    if (ctx.cfg.LinkORVO != 0) {
        ctx.DestinoError = QStringLiteral("ORVO");
        if (!Sigue(ctx, ctx.dep.fabrica.AbreOrvo(ctx.cfg, ctx.ConexionOrvo)))
            return false;
        if (!ExisteTablaRegistra(ctx.cfg.DirORVO)) {
            ctx.log.LineaSimple(QStringLiteral(
                "Error de configuracion. No la tabla de registraciones 'registra.db' de la base de datos de ORVO."));
            ctx.Anuncia(QStringLiteral("Error en la tabla registra.db"));
            return false;
        }
        if (!ExisteIniOrvo(ctx.cfg.DirINIorvo)) {
            ctx.log.LineaSimple(
                QStringLiteral("Error de configuracion. No se encuentra el archivo INI definido para ORVO ."));
            ctx.Anuncia(QStringLiteral("No se encuentra el archivo INI definido para ORVO"));
            return false;
        }
        ctx.HayDestino = true;
        ctx.Anuncia(QStringLiteral("Conexion con Orvo OK..."));
    }
    ctx.log.LineaFechada(QStringLiteral(" > Vinculando orvo"));
    return true;
}

bool VinculaVeltra(ContextoCorrida& ctx)
{
    ctx.log.LineaFechada(QStringLiteral(" > Vinculando veltra control"));
    if (ctx.cfg.LinkVX != 0) {
        // A password sealed elsewhere opens as empty; the log must say why the
        // connection then fails, or the operator would look at the server.
        const bool ilegible = ClaveVeltraIlegible(ctx.cfg, ctx.ventana.TxtODBC());
        if (ilegible) {
            ctx.log.LineaSimple(QStringLiteral("  > ") + AvisoClaveIlegible());
            ctx.Anuncia(AvisoClaveIlegible());
        }
        const Fallo f = ctx.dep.fabrica.AbreVeltra(ctx.cfg, ctx.ventana.TxtODBC(), ctx.ConexionVX.ParaAbrir());
        if (f && ilegible)
            ctx.log.LineaSimple(QStringLiteral("  > No se pudo conectar con Veltra Control: su clave fue protegida por "
                                               "otra cuenta de usuario u otro equipo."));
        if (!Sigue(ctx, f))
            return false;
        ctx.HayDestino = true;
        ctx.Anuncia(QStringLiteral("Concexion con Veltra Control OK..."));
    }
    ctx.log.LineaFechada(QStringLiteral(" > Vinculando veltra control"));
    return true;
}

bool VinculaQ73(ContextoCorrida& ctx)
{
    ctx.log.LineaFechada(QStringLiteral(" > Vinculando q73w"));
    if (ctx.cfg.LinkQ73 != 0) {
        ctx.DestinoError = QStringLiteral("Q73");
        if (!Sigue(ctx, ctx.dep.fabrica.AbreQ73(ctx.cfg, ctx.ConexionQ73)))
            return false;
        ctx.HayDestino = true;
        ctx.Anuncia(QStringLiteral("Concexion con Q73Win OK..."));
    }
    ctx.log.LineaFechada(QStringLiteral(" > Vinculando q73w"));
    return true;
}

void Despacha(ContextoCorrida& ctx)
{
    ctx.log.LineaFechada(QStringLiteral(" > Evaluando origen de fichadas"));
    switch (ctx.cfg.Origen) {
    case 0:
        OrigenRegistradores(ctx);
        break;
    case 1:
        OrigenAtt2000(ctx);
        break;
    case 2:
        OrigenPen(ctx);
        break;
    default:
        break;
    }
}

// Close-down: destinations first, then the settings the run advanced.
bool Cierra(ContextoCorrida& ctx)
{
    AseguraAlCerrar(ctx);
    if (ctx.cfg.LinkTXT != 0)
        ctx.CierraExportacion();
    ctx.CierraConexiones();
    DialogosEnEspera cajas(ctx.dep.dialogos);
    const bool sigue = Sigue(ctx, ctx.GrabaConfiguracion(cajas));
    cajas.Muestra();
    return sigue;
}

void Aborta(ContextoCorrida& ctx)
{
    AseguraAlCerrar(ctx);
    ctx.CierraExportacion();
    ctx.CierraConexiones();
}

void Termina(ContextoCorrida& ctx)
{
    ctx.log.Cierra();
    VentanaCorrida& v = ctx.ventana;
    v.FijaTextoIcono(v.LblLastDate() + QLatin1Char(' ') + v.LblInfo());
    if (ctx.cfg.Automatico == 0)
        v.DetenerComunicacion();
    if (ctx.cfg.Origen == 2) {
        ctx.dep.espera(5);
        v.DetenerComunicacion();
    }
}

} // namespace

void EjecutaComunicacion(DependenciasCorrida& dep)
{
    ContextoCorrida ctx(dep);
    if (!AbreLog(ctx)) {
        Termina(ctx);
        return;
    }
    static constexpr Paso vinculos[] = {VinculaTexto, VinculaOrvo, VinculaVeltra, VinculaQ73};
    for (Paso paso : vinculos) {
        if (!paso(ctx)) {
            Aborta(ctx);
            Termina(ctx);
            return;
        }
    }
    if (!ctx.HayDestino) {
        Termina(ctx);
        return;
    }
    if (ctx.Detencion().isEmpty())
        Despacha(ctx);
    if (ctx.Detenida) {
        Aborta(ctx);
        Termina(ctx);
        return;
    }
    Cierra(ctx);
    // A stop signal ended the run where it was safe: the log ends saying so.
    if (const QString senal = ctx.Detencion(); !senal.isEmpty())
        ctx.log.LineaFechada(TextoDetencion(senal));
    Termina(ctx);
}
