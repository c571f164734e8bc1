#pragma once

#include "Fallo.h"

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

QString CompletaCeros(QString& texto, qint16 n);

// Moves a file past 300000 bytes aside to its dated name, or to the next free
// one after it when that day has a copy already; true when it did, so the
// caller creates the file anew. A failure is reported through fallo.
bool RotaArchivo(const QString& ruta, const FuenteTiempo& tiempo, Fallo* fallo = nullptr);

// The n-th copy of a day: the path, "-" and the date as yyyy.MM.dd, then
// "-n" from the second copy on.
QString CopiaRotada(const QString& ruta, const QDate& dia, int n);
