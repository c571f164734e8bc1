#pragma once

#include <QtGlobal>

struct Fichada;
struct EntornoEscritura;

// Stores a punch in fichadas unless the same card punched within the duplicate
// window. -1 when inserted, 0 for a duplicate or a failure.
qint16 GrabaFichadaLocal(Fichada& f, EntornoEscritura& e);
