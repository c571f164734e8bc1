#pragma once

#include <QString>
#include <QStringList>

// Finger numbers 0..9 as the clocks and table huellas know them: left little
// finger 0 through left thumb 4, right thumb 5 through right little finger 9.

// The ten finger names in the order the enrolment box lists them: little finger
// to thumb on each hand, left hand first.
QStringList NombresDedos();

// The number of a finger name; any other text is finger 0.
int NumeroDedoDeNombre(const QString& nombre);

// The name of a finger number; "" outside 0..9.
QString NombreDeDedo(int numeroDedo);
