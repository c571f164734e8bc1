#pragma once

#include "comun/Fallo.h"

#include <QString>

class QDate;
class FuenteTiempo;

// The export file, the clocks' own files and the run log grow without end; past
// a size they are moved aside to a dated copy and started anew.

// Moves a file past 300000 bytes aside to its dated name, or to the next free
// one after it when that day has a copy already; true when it did, so the
// caller creates the file anew. A failure is reported through fallo.
bool RotaArchivo(const QString& ruta, const FuenteTiempo& tiempo, Fallo* fallo = nullptr);

// The n-th copy of a day: the path, "-" and the date as yyyy.MM.dd, then
// "-n" from the second copy on.
QString CopiaRotada(const QString& ruta, const QDate& dia, int n);
