/*
 * Converts through a double, so "2.5" gives 2 and "3.5" gives 4.
 */
#include "EnteroDeTexto.h"

#include "Formatos.h"

#include <cmath>
#include <limits>

bool EnteroDeTexto(const QString& texto, qint32& valor)
{
    if (!Formatos::EsNumero(texto))
        return false;
    const double redondo = std::nearbyint(Formatos::NumeroInicial(texto.trimmed()));
    // Checked before the cast, because converting an out-of-range double is undefined.
    if (!std::isfinite(redondo) || redondo < double(std::numeric_limits<qint32>::min()) ||
        redondo > double(std::numeric_limits<qint32>::max()))
        return false;
    valor = qint32(redondo);
    return true;
}
