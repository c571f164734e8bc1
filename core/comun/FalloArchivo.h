#pragma once

#include "comun/Fallo.h"

#include <QString>
#include <system_error>

class QFileDevice;

// File failures as the numbers the logs have always shown: 76 for a folder that
// does not exist, 70 for a refused access, 75 for other path or access
// failures, 57 for a failed write.
Fallo FalloArchivo(const QFileDevice& archivo);
Fallo FalloArchivo(const std::error_code& error, const QString& ruta);
