/*
 * Keeps other accounts out of new files, through the mode given at creation or by dropping their
 * bits after opening.
 */
#include "comun/ModoArchivo.h"

#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

namespace {

constexpr QFileDevice::Permissions AccesoDeOtros =
    QFileDevice::ReadOther | QFileDevice::WriteOther | QFileDevice::ExeOther;

} // namespace

bool AbreArchivoPropio(QFile& archivo, QIODevice::OpenMode modo)
{
    return archivo.open(modo, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadGroup |
                                  QFileDevice::WriteGroup);
}

bool AbreArchivoPropio(QSaveFile& archivo)
{
    // Asked before opening, so it tells of the earlier file and not of this write.
    const bool existia = QFileInfo::exists(archivo.fileName());
    if (!archivo.open(QIODevice::WriteOnly))
        return false;
    if (existia || archivo.setPermissions(archivo.permissions() & ~AccesoDeOtros))
        return true;
    // Cancelling makes a later commit fail, so the name is not replaced.
    archivo.cancelWriting();
    return false;
}
