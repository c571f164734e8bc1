#pragma once

#include "comun/Fallo.h"
#include "comun/Numeros.h"

#include <QString>
#include <QtGlobal>

// The texts of a clock's settings as the numbers the clock control takes. A text
// that is no number is a type mismatch and one out of range an overflow, with
// the numbers and texts the operators know from the boxes (Numeros::FalloDeLectura).
namespace ConversionRegistrador {

// A number text rounded to a whole number, a half going to the even neighbour.
// campo, when given, is named in the failure (the column the run logs).
Fallo ALargo(const QString& texto, qint32& valor, const QString& campo = {});
Fallo AEntero(const QString& texto, qint16& valor);

// The port digit of "COMn": the fourth character alone, so "COM12" is port 1.
Fallo DigitoPuerto(const QString& serie, qint32& puerto, const QString& campo = {});

} // namespace ConversionRegistrador
