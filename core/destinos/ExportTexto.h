#pragma once

#include "comun/Fallo.h"

#include <QString>
#include <QtGlobal>

class QDate;
class QFile;
struct Fichada;
struct EntornoEscritura;
class FuenteTiempo;

// Writes the punch to the open export file and to the clock's own file, in the
// line format of formatoTXT. -1 when written, 0 otherwise.
qint16 GrabaTexto(Fichada& f, QString& archivoReloj, QFile& exportacion, EntornoEscritura& e);
