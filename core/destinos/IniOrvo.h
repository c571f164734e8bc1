#pragma once

#include "comun/Fallo.h"

#include <QString>

// The Orvo INI holds at most this many lines; a longer file is left untouched.
inline constexpr int MaxLineasIniOrvo = 850;

// Sets every line of the Orvo INI that begins "UltimaLectura" to
// "UltimaLectura=" and the value, and drops the empty lines. Adds no line when
// there is none. The file belongs to Orvo: it is rewritten through a temporary
// file in its folder, so a failed write leaves the old file whole.
Fallo ActualizaIniOrvo(const QString& ruta, const QString& ultimaLectura);
