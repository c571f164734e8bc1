/*
 * Asks the system for device and inode, by path or by descriptor. A failed call gives an invalid
 * identity, which equals nothing, not even another invalid one.
 */
#include "comun/IdentidadArchivo.h"

#include <QFile>
#include <sys/stat.h>

namespace {

IdentidadArchivo De(const struct stat& st)
{
    return {st.st_dev, st.st_ino, true};
}

} // namespace

IdentidadArchivo IdentidadArchivo::DeRuta(const QString& ruta)
{
    struct stat st
    {
    };
    if (ruta.isEmpty() || ::stat(QFile::encodeName(ruta).constData(), &st) != 0)
        return {};
    return De(st);
}

IdentidadArchivo IdentidadArchivo::DeDescriptor(int fd)
{
    struct stat st
    {
    };
    if (fd < 0 || ::fstat(fd, &st) != 0)
        return {};
    return De(st);
}
