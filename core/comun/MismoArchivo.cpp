#include "comun/MismoArchivo.h"

#include "comun/BaseLocal.h"
#include "configuracion/Configuracion.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSqlQuery>
#include <filesystem>
#include <system_error>

namespace {

QString RutaReal(const QString& ruta)
{
    const QFileInfo fi(ruta);
    const QString real = fi.canonicalFilePath();
    if (!real.isEmpty())
        return real;
    const QString carpeta = QFileInfo(fi.absolutePath()).canonicalFilePath();
    return QDir::cleanPath((carpeta.isEmpty() ? fi.absolutePath() : carpeta) + QLatin1Char('/') + fi.fileName());
}

} // namespace

bool MismoArchivo(const QString& a, const QString& b)
{
    if (a == b)
        return true;
    if (a.isEmpty() || b.isEmpty())
        return false;
    std::error_code error;
    const bool mismo =
        std::filesystem::equivalent(QFile::encodeName(a).toStdString(), QFile::encodeName(b).toStdString(), error);
    if (!error)
        return mismo;
    // One of them is missing: only their paths can tell.
    return RutaReal(a) == RutaReal(b);
}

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
