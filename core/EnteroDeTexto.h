#pragma once

#include <QString>
#include <QtGlobal>

// A text read as a number and rounded to a whole 32-bit number, a half going to
// the even neighbour. False for a text that is no number or a number that does
// not fit; then the value is left alone.
bool EnteroDeTexto(const QString& texto, qint32& valor);
