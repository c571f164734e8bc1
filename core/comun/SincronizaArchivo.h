#pragma once

#include "comun/Fallo.h"

#include <QString>

class QFile;

// Takes what the system still holds of a file down to the disk. The text writer
// only flushes its lines to the system; before a clock is cleared the run calls
// these on the export file and on the clock's own file, so a power cut cannot
// lose punches the clock no longer has.
Fallo SincronizaArchivo(QFile& abierto);
// For a file that is not open: its data and the folder entry that names it.
Fallo SincronizaArchivo(const QString& ruta);
