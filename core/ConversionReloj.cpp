/*
 * Turns setting texts into integers through one shared step that checks, rounds and range-tests as
 * double, so the narrowing casts cannot overflow. Callers must test the returned Fallo: on failure
 * the output keeps its old value.
 */
#include "ConversionReloj.h"

#include "Formatos.h"

#include <cmath>

namespace ConversionReloj {

namespace {

Fallo Redondea(const QString& texto, double minimo, double maximo, double& valor)
{
    if (!Formatos::EsNumero(texto))
        return Fallo::de(TiposNoCoinciden, QStringLiteral("No coinciden los tipos"));
    // nearbyint rounds a half to the even neighbour in the default mode.
    valor = std::nearbyint(Formatos::NumeroInicial(texto));
    // The range is tested after rounding, so for AEntero a value of 32767.4 passes as 32767, while
    // 32767.5 rounds to 32768 and overflows.
    if (!std::isfinite(valor) || valor < minimo || valor > maximo)
        return Fallo::de(Desbordamiento, QStringLiteral("Desbordamiento"));
    return {};
}

} // namespace

Fallo ALargo(const QString& texto, qint32& valor)
{
    double v = 0;
    if (Fallo f = Redondea(texto, -2147483648.0, 2147483647.0, v))
        return f;
    valor = qint32(v);
    return {};
}

Fallo AEntero(const QString& texto, qint16& valor)
{
    double v = 0;
    if (Fallo f = Redondea(texto, -32768.0, 32767.0, v))
        return f;
    valor = qint16(v);
    return {};
}

Fallo DigitoPuerto(const QString& serie, qint32& puerto)
{
    return ALargo(serie.mid(3, 1), puerto);
}

} // namespace ConversionReloj
