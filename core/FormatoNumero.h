#pragma once

#include <QString>
#include <QtGlobal>

// Number texts as the punch writers print and read them.

// The text as a number of at least `digitos` digits, zeros on the left; never
// shortened. A text that is not a number comes back unchanged.
QString NumeroConCeros(const QString& texto, int digitos);

// The value of the digits a text starts with: leading zeros drop out, and a text
// that starts with anything but a digit (a blank or a sign too) reads as 0.
// Saturates instead of overflowing.
qint64 DigitosIniciales(const QString& texto);
