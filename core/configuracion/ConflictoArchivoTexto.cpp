#include "configuracion/ConflictoArchivoTexto.h"

#include "comun/BaseLocal.h"
#include "comun/MismoArchivo.h"
#include "configuracion/Configuracion.h"

#include <QSqlQuery>

QString ConflictoArchivoTexto(const Configuracion& cfg)
{
    if (cfg.DirTXT.isEmpty())
        return {};
    if (!cfg.ArchivoPen.isEmpty() && MismoArchivo(cfg.DirTXT, cfg.ArchivoPen))
        return QStringLiteral("El archivo de texto de salida no puede ser el archivo PEN de origen. Verifique.");
    // The clocks as saved; a database that cannot be read is reported where it is used.
    ConexionLocal c(cfg.DirQuorvikBD);
    if (c.Abre())
        return {};
    QSqlQuery q(c.Db());
    if (!q.exec(QStringLiteral("select rel_descripcion, rel_archivo from registradores")))
        return {};
    while (q.next()) {
        const QString archivo = q.value(1).toString();
        if (!archivo.isEmpty() && MismoArchivo(cfg.DirTXT, archivo))
            return QStringLiteral(
                       "El archivo de texto de salida no puede ser el archivo de fichadas del registrador ") +
                   q.value(0).toString() + QStringLiteral(". Verifique.");
    }
    return {};
}
