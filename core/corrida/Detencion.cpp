#include "corrida/Detencion.h"

#include "comun/BaseLocal.h"
#include "comun/Fallo.h"
#include "corrida/LogArchivo.h"

#include <QDir>

QString TextoDetencion(const QString& senal)
{
    return QStringLiteral("= Proceso detenido por la senal ") + senal;
}

void AnotaDetencion(const QString& carpetaPrograma, const FuenteTiempo& tiempo, const QString& senal)
{
    const Fallo f = AseguraBaseLocal();
    LogArchivo log(tiempo);
    if (log.Abre(QDir(carpetaPrograma).filePath(QStringLiteral("quorvik.log")), false))
        return;
    if (f)
        log.LineaSimple(QStringLiteral("    - No se pudo asegurar la base local: ") + TextoFallo(f));
    log.LineaFechada(TextoDetencion(senal));
}
