#include "comun/Numeros.h"

#include "comun/Formatos.h"

#include <cmath>

namespace Numeros {

namespace {

Lectura EnRango(double n, Rango rango, qint64& valor)
{
    if (!std::isfinite(n) || n < double(rango.minimo) || n > double(rango.maximo))
        return Lectura::FueraDeRango;
    valor = qint64(n);
    return Lectura::Bien;
}

} // namespace

double RedondeoPar(double v)
{
    // nearbyint rounds a half to the even neighbour in the default mode.
    return std::nearbyint(v);
}

double RedondeoLejosDeCero(double v)
{
    return std::round(v);
}

Lectura ParDeTexto(const QString& texto, Rango rango, qint64& valor)
{
    if (!Formatos::EsNumero(texto))
        return Lectura::NoEsNumero;
    return EnRango(RedondeoPar(Formatos::NumeroInicial(texto)), rango, valor);
}

Lectura ParDeDecimal(const QString& texto, Rango rango, qint64& valor)
{
    bool ok = false;
    const double d = texto.trimmed().toDouble(&ok);
    if (!ok)
        return Lectura::NoEsNumero;
    return EnRango(RedondeoPar(d), rango, valor);
}

Lectura EnteroExacto(const QString& texto, Rango rango, qint64& valor)
{
    bool ok = false;
    const qint64 n = texto.trimmed().toLongLong(&ok);
    if (!ok)
        return Lectura::NoEsNumero;
    if (n < rango.minimo || n > rango.maximo)
        return Lectura::FueraDeRango;
    valor = n;
    return Lectura::Bien;
}

Lectura InicialLejosDeCero(const QString& texto, Rango rango, qint64& valor)
{
    return EnRango(RedondeoLejosDeCero(Formatos::NumeroInicial(texto)), rango, valor);
}

qint64 InicialTruncadoAcotado(const QString& texto, Rango rango)
{
    const double n = Formatos::NumeroInicial(texto);
    return qint64(qBound<double>(double(rango.minimo), n, double(rango.maximo)));
}

qint64 ParAcotado(double v, Rango rango)
{
    if (!std::isfinite(v))
        return 0;
    return qint64(qBound<double>(double(rango.minimo), RedondeoPar(v), double(rango.maximo)));
}

Fallo FalloDeLectura(Lectura lectura, const QString& campo)
{
    const QString donde = campo.isEmpty() ? QString() : QStringLiteral(" (%1)").arg(campo);
    switch (lectura) {
    case Lectura::Bien:
        return {};
    case Lectura::NoEsNumero:
        return Fallo::de(ErrorEjecucion::TiposNoCoinciden, QStringLiteral("No coinciden los tipos") + donde);
    case Lectura::FueraDeRango:
        return Fallo::de(ErrorEjecucion::Desbordamiento, QStringLiteral("Desbordamiento") + donde);
    }
    return {};
}

qint32 NumeroDeMaquina(const QString& texto, MaquinaIlegible siNoSeLee)
{
    qint64 n = 0;
    if (ParDeTexto(texto, Rango32, n) != Lectura::Bien)
        return siNoSeLee == MaquinaIlegible::EsUno ? 1 : 0;
    return qint32(n);
}

} // namespace Numeros
