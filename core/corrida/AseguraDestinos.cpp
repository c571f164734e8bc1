#include "corrida/AseguraDestinos.h"

#include "comun/BaseLocal.h"
#include "comun/Fallo.h"
#include "comun/FuenteTiempo.h"
#include "comun/IdentidadArchivo.h"
#include "comun/RotaArchivo.h"
#include "comun/SincronizaArchivo.h"
#include "configuracion/Configuracion.h"
#include "corrida/ContextoCorrida.h"
#include "corrida/DependenciasCorrida.h"
#include "destinos/ExportTexto.h"

#include <QFileInfo>

namespace {

const QString kBaseLocal = QStringLiteral("la base local");
const QString kArchivoTexto = QStringLiteral("el archivo de texto");

Fallo AseguraTexto(ContextoCorrida& ctx, const QString& archivoReloj)
{
    if (ctx.cfg.LinkTXT == 0)
        return {};
    if (ctx.exportacion.isOpen()) {
        if (Fallo f = SincronizaArchivo(ctx.exportacion))
            return f;
        // A consumer that takes the file away by rename, and a new one made in
        // its place: what the run wrote is in the file taken, not at the path.
        const IdentidadArchivo enRuta = IdentidadArchivo::DeRuta(ctx.exportacion.fileName());
        if (enRuta.valida && !(enRuta == IdentidadArchivo::DeDescriptor(ctx.exportacion.handle())))
            return Fallo::de(
                ErrorEjecucion::ErrorDeAcceso,
                QStringLiteral("El archivo ") + ctx.exportacion.fileName() +
                    QStringLiteral(" fue reemplazado durante la corrida: lo grabado quedo en el anterior"));
        // A file begun anew by the rotation is only there once its folder entry is.
        if (Fallo f = SincronizaArchivo(ctx.exportacion.fileName()))
            return f;
    }
    if (archivoReloj.isEmpty() || !QFileInfo::exists(archivoReloj))
        return {};
    if (Fallo f = SincronizaArchivo(archivoReloj))
        return f;
    // Lines written before the clock's file rotated during this read sit in the
    // dated copy, which the rotation left to the system. A read that began
    // before midnight may have rotated under the day before's name.
    const QDate hoy = ctx.dep.tiempo.Ahora().date();
    // Every copy of those days counts: a long read may rotate more than once.
    for (const QDate& dia : {hoy, hoy.addDays(-1)}) {
        for (int n = 1;; ++n) {
            const QString copia = CopiaRotada(archivoReloj, dia, n);
            if (!QFileInfo::exists(copia)) {
                if (n == 1)
                    continue; // the first copy may have been taken away by hand
                break;
            }
            if (Fallo f = SincronizaArchivo(copia))
                return f;
        }
    }
    return {};
}

} // namespace

NoAsegurado AseguraDestinos(ContextoCorrida& ctx, const QString& archivoReloj)
{
    if (Fallo f = AseguraBaseLocal())
        return {f, kBaseLocal};
    if (Fallo f = AseguraTexto(ctx, archivoReloj))
        return {f, kArchivoTexto};
    return {};
}

void AseguraAlCerrar(ContextoCorrida& ctx)
{
    if (Fallo f = AseguraBaseLocal())
        ctx.log.LineaSimple(QStringLiteral("    - No se pudo asegurar ") + kBaseLocal + QStringLiteral(": ") +
                            TextoFallo(f));
}
