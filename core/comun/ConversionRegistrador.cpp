/*
 * Reads clock settings through ParDeTexto into a 64-bit number, checks the range there and only
 * then narrows it to the caller's type. On failure valor keeps what it held, and "COM" without a
 * digit fails as no number.
 */
#include "comun/ConversionRegistrador.h"

namespace ConversionRegistrador {

namespace {

template <typename T> Fallo Redondea(const QString& texto, Numeros::Rango rango, T& valor, const QString& campo = {})
{
    qint64 n = 0;
    if (const Fallo f = Numeros::FalloDeLectura(Numeros::ParDeTexto(texto, rango, n), campo))
        return f;
    valor = T(n);
    return {};
}

} // namespace

Fallo ALargo(const QString& texto, qint32& valor, const QString& campo)
{
    return Redondea(texto, Numeros::Rango32, valor, campo);
}

Fallo AEntero(const QString& texto, qint16& valor)
{
    return Redondea(texto, Numeros::Rango16, valor);
}

Fallo DigitoPuerto(const QString& serie, qint32& puerto, const QString& campo)
{
    return ALargo(serie.mid(3, 1), puerto, campo);
}

} // namespace ConversionRegistrador
