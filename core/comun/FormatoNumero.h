#pragma once

#include <QString>
#include <QtGlobal>

// Number texts as the punch writers print them. They are read in Numeros.

// The text as a number of at least `digitos` digits, zeros on the left; never
// shortened. A text that is not a number comes back unchanged.
QString NumeroConCeros(const QString& texto, int digitos);

// The three zero paddings differ on purpose, each as its line format was read:
// - CompletaDigitos fits a card to the card digits: a longer text is cut to
//   its last n characters (in place too), a shorter one padded through
//   NumeroConCeros for 3..12 digits.
// - CompletaCeros, for the clock number of format 2, cuts the same way but
//   puts n - 1 zeros before a shorter text, whatever its length, for 3..12.
QString CompletaDigitos(QString& texto, qint16 n);
QString CompletaCeros(QString& texto, qint16 n);
