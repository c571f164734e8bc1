/*
 * Reads numbers by scanning or converting the text, rounding or truncating where the reader does
 * so, and then checking the result against a range or holding it inside. LeeNumero is the scanner
 * shared by EsNumero and NumeroInicial, while the readers that follow Qt's rules go through
 * SiConvierte. Lectura carries the outcome to FalloDeLectura, which makes a numbered failure of
 * it. Output arguments are written only on success, so a caller's old value survives a failed
 * reading.
 */
#include "comun/Numeros.h"

#include <QVariant>
#include <cmath>
#include <limits>

namespace Numeros {

namespace {

bool EsDigito(QChar c)
{
    return c >= QLatin1Char('0') && c <= QLatin1Char('9');
}

// Reads [sign] digits [. digits] [E [sign] digits] from position i, skipping
// blanks between digits when lenient is set. Returns the characters taken.
struct Leido
{
    bool hayDigitos = false;
    // Index in the whole text just past what was taken, so EsNumero can compare it with the text's
    // size.
    int fin = 0;
    // What was taken, without the blanks, in a form Decimal can convert.
    QString limpio;
};

Leido LeeNumero(const QString& s, int i, bool saltaBlancos)
{
    Leido r;
    auto blanco = [](QChar c) { return c == QLatin1Char(' ') || c == QLatin1Char('\t'); };
    auto salta = [&] {
        while (saltaBlancos && i < s.size() && blanco(s[i]))
            ++i;
    };
    auto cifras = [&] {
        // The bound of 128 keeps out the digits of other scripts, which isDigit accepts.
        while (i < s.size() && s[i].isDigit() && s[i].unicode() < 128) {
            r.limpio += s[i++];
            r.hayDigitos = true;
            salta();
        }
    };
    if (i < s.size() && (s[i] == QLatin1Char('+') || s[i] == QLatin1Char('-')))
        r.limpio += s[i++];
    salta();
    cifras();
    if (i < s.size() && s[i] == QLatin1Char('.')) {
        r.limpio += s[i++];
        salta();
        cifras();
    }
    // The exponent is read ahead with j and taken only when a digit follows. "12E" therefore ends
    // at index 2 with "12": EsNumero refuses the text, while NumeroInicial gives 12. Blanks inside
    // an exponent are not skipped, even with saltaBlancos.
    if (r.hayDigitos && i < s.size() && (s[i] == QLatin1Char('E') || s[i] == QLatin1Char('e'))) {
        int j = i + 1;
        QString exp = QStringLiteral("e");
        if (j < s.size() && (s[j] == QLatin1Char('+') || s[j] == QLatin1Char('-')))
            exp += s[j++];
        bool digitos = false;
        while (j < s.size() && s[j].isDigit() && s[j].unicode() < 128) {
            exp += s[j++];
            digitos = true;
        }
        if (digitos) {
            r.limpio += exp;
            i = j;
        }
    }
    r.fin = i;
    return r;
}

Lectura EnRango(double n, Rango rango, qint64& valor)
{
    // Checked before the cast, because converting a double that does not fit qint64 is undefined.
    // The value arrives already rounded: in Rango16, 32767.4 passes as 32767, but 32767.5 has
    // become 32768 and fails. NaN and the infinities count as out of range.
    if (!std::isfinite(n) || n < double(rango.minimo) || n > double(rango.maximo))
        return Lectura::FueraDeRango;
    valor = qint64(n);
    return Lectura::Bien;
}

// Qt's conversions say through a flag whether the text converted.
template <typename Conversion> auto SiConvierte(Conversion conversion)
{
    // The flag tells a text that reads as 0 from one that does not convert.
    bool ok = false;
    const auto valor = conversion(&ok);
    return ok ? std::optional(valor) : std::nullopt;
}

template <typename T> Fallo Redondea(const QString& texto, Rango rango, T& valor, const QString& campo = {})
{
    qint64 n = 0;
    if (const Fallo f = FalloDeLectura(ParDeTexto(texto, rango, n), campo))
        return f;
    valor = T(n);
    return {};
}

} // namespace

bool EsNumero(const QString& texto)
{
    const QString t = texto.trimmed();
    if (t.isEmpty())
        return false;
    const Leido r = LeeNumero(t, 0, false);
    // Both tests are needed: a lone "-" is taken to its end but has no digits, and "12a" has
    // digits but stops early.
    return r.hayDigitos && r.fin == t.size();
}

double NumeroInicial(const QString& texto)
{
    int i = 0;
    while (i < texto.size() && (texto[i] == QLatin1Char(' ') || texto[i] == QLatin1Char('\t')))
        ++i;
    // With blanks skipped, "1 2x" reads as 12 and "- 5" as -5.
    const Leido r = LeeNumero(texto, i, true);
    if (!r.hayDigitos)
        return 0.0;
    return Decimal(r.limpio).value_or(0.0);
}

bool SoloDigitos(const QString& t)
{
    if (t.isEmpty())
        return false;
    for (QChar c : t)
        if (!EsDigito(c))
            return false;
    return true;
}

qint64 DigitosIniciales(const QString& texto)
{
    constexpr qint64 tope = std::numeric_limits<qint64>::max();
    qint64 v = 0;
    for (QChar c : texto) {
        if (!EsDigito(c))
            break;
        const int d = c.unicode() - '0';
        // The test comes before the multiplication, as signed overflow is undefined: (tope - d) /
        // 10 is the largest v for which v * 10 + d still fits. Once v is tope, further digits
        // leave it there.
        v = v > (tope - d) / 10 ? tope : v * 10 + d;
    }
    return v;
}

std::optional<double> Decimal(const QString& texto)
{
    return SiConvierte([&](bool* ok) { return texto.toDouble(ok); });
}

std::optional<double> Decimal(const QVariant& valor)
{
    return SiConvierte([&](bool* ok) { return valor.toDouble(ok); });
}

std::optional<qint64> Entero64(const QString& texto)
{
    return SiConvierte([&](bool* ok) { return qint64(texto.toLongLong(ok)); });
}

std::optional<qint32> Entero32(const QVariant& valor)
{
    return SiConvierte([&](bool* ok) { return qint32(valor.toInt(ok)); });
}

std::optional<quint32> Natural32(const QString& texto)
{
    return SiConvierte([&](bool* ok) { return quint32(texto.toUInt(ok)); });
}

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
    // This must come first, because NumeroInicial would read "12abc" as 12 and a text without a
    // number as 0.
    if (!EsNumero(texto))
        return Lectura::NoEsNumero;
    return EnRango(RedondeoPar(NumeroInicial(texto)), rango, valor);
}

Lectura ParDeDecimal(const QString& texto, Rango rango, qint64& valor)
{
    const std::optional<double> d = Decimal(texto.trimmed());
    if (!d)
        return Lectura::NoEsNumero;
    return EnRango(RedondeoPar(*d), rango, valor);
}

Lectura EnteroExacto(const QString& texto, Rango rango, qint64& valor)
{
    // The value stays an integer throughout, so large numbers lose no digits to a double. A text
    // beyond 64 bits does not convert and is told as NoEsNumero, not FueraDeRango.
    const std::optional<qint64> n = Entero64(texto.trimmed());
    if (!n)
        return Lectura::NoEsNumero;
    if (*n < rango.minimo || *n > rango.maximo)
        return Lectura::FueraDeRango;
    valor = *n;
    return Lectura::Bien;
}

Lectura InicialLejosDeCero(const QString& texto, Rango rango, qint64& valor)
{
    return EnRango(RedondeoLejosDeCero(NumeroInicial(texto)), rango, valor);
}

qint64 InicialTruncadoAcotado(const QString& texto, Rango rango)
{
    const double n = NumeroInicial(texto);
    // Bounded first, then cut by the cast: in Rango16, 3.9 gives 3 and 40000 gives 32767.
    return qint64(qBound<double>(double(rango.minimo), n, double(rango.maximo)));
}

qint64 ParAcotado(double v, Rango rango)
{
    // Infinity gives 0 as well, not the end of the range.
    if (!std::isfinite(v))
        return 0;
    return qint64(qBound<double>(double(rango.minimo), RedondeoPar(v), double(rango.maximo)));
}

Fallo FalloDeLectura(Lectura lectura, const QString& campo, Redaccion redaccion, const char* queNoEs)
{
    if (lectura == Lectura::Bien)
        return {};
    const bool noEsNumero = lectura == Lectura::NoEsNumero;
    // Bien has already returned, so what is left besides NoEsNumero is FueraDeRango.
    const qint32 numero = noEsNumero ? ErrorEjecucion::TiposNoCoinciden : ErrorEjecucion::Desbordamiento;
    if (redaccion == Redaccion::DeAjuste)
        return Fallo::de(numero, noEsNumero ? QStringLiteral("%1 no es %2.").arg(campo, QLatin1String(queNoEs))
                                            : QStringLiteral("%1 esta fuera de rango.").arg(campo));
    const QString donde = campo.isEmpty() ? QString() : QStringLiteral(" (%1)").arg(campo);
    return Fallo::de(
        numero, (noEsNumero ? QStringLiteral("No coinciden los tipos") : QStringLiteral("Desbordamiento")) + donde);
}

Fallo ALargo(const QString& texto, qint32& valor, const QString& campo)
{
    return Redondea(texto, Rango32, valor, campo);
}

Fallo AEntero(const QString& texto, qint16& valor)
{
    return Redondea(texto, Rango16, valor);
}

Fallo DigitoPuerto(const QString& serie, qint32& puerto, const QString& campo)
{
    // A serie of fewer than four characters gives an empty text, which fails with 13.
    return ALargo(serie.mid(3, 1), puerto, campo);
}

qint32 NumeroDeMaquina(const QString& texto, MaquinaIlegible siNoSeLee)
{
    qint64 n = 0;
    // Both kinds of failure take the same fallback: an empty text and "3000000000" give 1 or 0 by
    // siNoSeLee, while "7.5" reads as 8.
    if (ParDeTexto(texto, Rango32, n) != Lectura::Bien)
        return siNoSeLee == MaquinaIlegible::EsUno ? 1 : 0;
    return qint32(n);
}

} // namespace Numeros
