#pragma once

#include "Fallo.h"

#include <QString>

class QFileDevice;

// The failure of opening a file, in the numbers the run's handler knows: 76 when
// a folder of the path is missing, 53 when a file to read is missing, 75 for any
// other refusal.
Fallo FalloAbrirArchivo(const QString& ruta, const QFileDevice& archivo, bool lectura = false);
