/*
 * Compares two paths from the cheapest test to the last resort: equal texts, then the file
 * system's own check, then resolved path texts when that check reports an error.
 */
#include "comun/MismoArchivo.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <filesystem>
#include <system_error>

namespace {

QString RutaReal(const QString& ruta)
{
    const QFileInfo fi(ruta);
    const QString real = fi.canonicalFilePath();
    if (!real.isEmpty())
        return real;
    // canonicalFilePath is empty for a missing file, so the folder alone is resolved and the name
    // put back.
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
