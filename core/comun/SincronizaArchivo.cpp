/*
 * Forces a file's data to disk with fsync, through a QFile already open or a descriptor opened for
 * the call. Both ways end in one helper that turns errno into a Fallo.
 */
#include "comun/SincronizaArchivo.h"

#include "comun/FalloArchivo.h"

#include <QFile>
#include <QFileInfo>
#include <cerrno>
#include <fcntl.h>
#include <unistd.h>

namespace {

Fallo SincronizaDescriptor(int fd, const QString& ruta)
{
    if (::fsync(fd) == 0)
        return {};
    return FalloArchivo(std::error_code(errno, std::generic_category()), ruta);
}

Fallo SincronizaRuta(const QString& ruta, int modo)
{
    const int fd = ::open(QFile::encodeName(ruta).constData(), modo | O_CLOEXEC);
    if (fd < 0)
        return FalloArchivo(std::error_code(errno, std::generic_category()), ruta);
    // The Fallo is built before close(), which may change errno.
    const Fallo f = SincronizaDescriptor(fd, ruta);
    ::close(fd);
    return f;
}

} // namespace

Fallo SincronizaArchivo(QFile& abierto)
{
    // Qt's own buffer goes first: fsync only covers what has reached the kernel.
    if (!abierto.flush())
        return FalloArchivo(abierto);
    return SincronizaDescriptor(abierto.handle(), abierto.fileName());
}

Fallo SincronizaArchivo(const QString& ruta)
{
    if (Fallo f = SincronizaRuta(ruta, O_RDONLY))
        return f;
    // A file begun anew after a rotation is only safe once its folder entry is.
    return SincronizaRuta(QFileInfo(ruta).absolutePath(), O_RDONLY | O_DIRECTORY);
}
