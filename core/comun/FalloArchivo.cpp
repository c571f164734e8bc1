/*
 * Turns a file error into a numbered failure by checking the folder first and the kind of error
 * second, so a missing folder gives 76 whatever the device or the system reported. The library's
 * own text follows the description in parentheses and is left out when empty.
 */
#include "comun/FalloArchivo.h"

#include "comun/Fallo.h"

#include <QDir>
#include <QFileDevice>
#include <QFileInfo>
#include <cerrno>
#include <cstring>

namespace {

bool FaltaCarpetaDe(const QString& ruta)
{
    // An empty path never counts as a missing folder, so it falls through to the error's own
    // number.
    return !ruta.isEmpty() && !QFileInfo(ruta).absoluteDir().exists();
}

Fallo ConDetalle(qint32 numero, const QString& texto, const QString& detalle)
{
    return Fallo::de(numero, detalle.isEmpty() ? texto : texto + QStringLiteral(" (") + detalle + QLatin1Char(')'));
}

} // namespace

Fallo FalloArchivo(const QFileDevice& archivo)
{
    // A device whose error was already taken, or that never opened, only says
    // "Unknown error"; that tells the operator nothing.
    const QString detalle = archivo.error() == QFileDevice::NoError ? QString() : archivo.errorString();
    // With no device text, the system's text for ENOENT fills the parentheses.
    if (FaltaCarpetaDe(archivo.fileName()))
        return ConDetalle(ErrorEjecucion::FaltaCarpeta, QStringLiteral("No se encontro la ruta de acceso"),
                          detalle.isEmpty() ? QString::fromLocal8Bit(std::strerror(ENOENT)) : detalle);
    switch (archivo.error()) {
    case QFileDevice::PermissionsError:
        return ConDetalle(ErrorEjecucion::PermisoDenegado, QStringLiteral("Permiso denegado"), detalle);
    case QFileDevice::WriteError:
    case QFileDevice::ResizeError:
    case QFileDevice::ResourceError: // a full disk among others
        return ConDetalle(ErrorEjecucion::ErrorEntradaSalida, QStringLiteral("Error de escritura en el archivo"),
                          detalle);
    // Open and read errors land here, and so does NoError: a device without an error still gives
    // 75, not an empty Fallo.
    default:
        return ConDetalle(ErrorEjecucion::ErrorDeAcceso, QStringLiteral("Error de acceso a la ruta o el archivo"),
                          detalle);
    }
}

Fallo FalloArchivo(const std::error_code& error, const QString& ruta)
{
    const QString detalle = QString::fromLocal8Bit(error.message());
    if (FaltaCarpetaDe(ruta))
        return ConDetalle(ErrorEjecucion::FaltaCarpeta, QStringLiteral("No se encontro la ruta de acceso"), detalle);
    // Comparing with std::errc matches by meaning, so EACCES and EPERM both give 70.
    if (error == std::errc::permission_denied || error == std::errc::operation_not_permitted)
        return ConDetalle(ErrorEjecucion::PermisoDenegado, QStringLiteral("Permiso denegado"), detalle);
    return ConDetalle(ErrorEjecucion::ErrorDeAcceso, QStringLiteral("Error de acceso a la ruta o el archivo"), detalle);
}
