#pragma once

#include <QtGlobal>

// Waits the given seconds while pumping events, so the window stays usable.
// Measured on a monotonic timer, so a wait across midnight lasts as long as any other.
void Espera(qint16 segundos);
