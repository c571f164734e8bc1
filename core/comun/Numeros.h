#pragma once

#include "comun/Fallo.h"

#include <QString>
#include <QtGlobal>
#include <optional>

class QVariant;

// Every reading of a number the program does, from a text or from a value a
// database hands over: whether a text is a number, the number it starts with,
// whole numbers of a range with the rounding each caller has always had, and
// the failure a reading gives. Printing numbers is left to the units that
// print them (FormatoNumero for the punch records).
namespace Numeros {

// Whether a text reads as a number, blanks around it allowed (C locale):
// [sign] digits [. digits] [E [sign] digits].
bool EsNumero(const QString& texto);

// The number at the start of a text, 0 when it does not begin with one. Blanks
// before and inside the digits are skipped, as the original reader did.
double NumeroInicial(const QString& texto);

// True for a text of the digits 0-9 alone, at least one: no blank, sign or point.
bool SoloDigitos(const QString& t);

// The value of the digits a text starts with: leading zeros drop out, and a text
// that starts with anything but a digit (a blank or a sign too) reads as 0.
// Saturates instead of overflowing.
qint64 DigitosIniciales(const QString& texto);

// Qt's own C-locale conversions, for the callers that take exactly what Qt
// takes: blanks around a text allowed, nothing when it does not convert.
// A decimal; "inf" and "nan" read too, so a caller that needs a finite value
// checks for one.
std::optional<double> Decimal(const QString& texto);
// A number the driver gave as it is, a text as above. A null of a number type
// reads as 0, as QVariant has it: a caller that refuses nulls says so first.
std::optional<double> Decimal(const QVariant& valor);
// [sign] digits within 64 bits.
std::optional<qint64> Entero64(const QString& texto);
// A whole number within 32 bits: a real rounded, a text of [sign] digits.
std::optional<qint32> Entero32(const QVariant& valor);
// [+] digits within 32 unsigned bits: no minus sign, not even on "-0".
std::optional<quint32> Natural32(const QString& texto);

// Texts read as whole numbers of a range. The readers differ in what they take
// as a number and in how they round, because their callers always have; each
// name says both, so a caller picks the rule it needs rather than writing its own.

struct Rango
{
    qint64 minimo;
    qint64 maximo;
};
inline constexpr Rango Rango16{-32768, 32767};
inline constexpr Rango Rango32{-2147483648LL, 2147483647LL};

enum class Lectura
{
    Bien,
    NoEsNumero,
    FueraDeRango
};

// Half to the even neighbour: 2.5 is 2, 3.5 is 4, -2.5 is -2.
double RedondeoPar(double v);
// Half away from zero: 2.5 is 3, -2.5 is -3.
double RedondeoLejosDeCero(double v);

// A number text as EsNumero takes it (decimals and exponents too), rounded
// half to even. The clock settings, the run and the panel read so.
Lectura ParDeTexto(const QString& texto, Rango rango, qint64& valor);

// A decimal as QString::toDouble reads it, blanks around it allowed, rounded
// half to even: the numbers the database hands over as text.
Lectura ParDeDecimal(const QString& texto, Rango rango, qint64& valor);

// Only a whole number spelt out ([sign] digits, blanks around it): "2.0" is no
// number, so nothing is ever rounded.
Lectura EnteroExacto(const QString& texto, Rango rango, qint64& valor);

// The number a text starts with, 0 when it starts with none, rounded half away
// from zero. Any text reads; only the range can fail.
Lectura InicialLejosDeCero(const QString& texto, Rango rango, qint64& valor);

// The number a text starts with, truncated toward zero and held inside the
// range. Never fails.
qint64 InicialTruncadoAcotado(const QString& texto, Rango rango);

// A value rounded half to even and held inside the range; one that is not
// finite is 0. Never fails.
qint64 ParAcotado(double v, Rango rango);

// How a failed reading is told. Both forms reach the operators, who know them.
enum class Redaccion
{
    // As the old runtime told it, in the clock calls and the run:
    // 13 "No coinciden los tipos" or 6 "Desbordamiento", the field named
    // between parentheses when given.
    DelRuntime,
    // As the settings tell it, the setting named in a sentence:
    // 13 "<campo> no es <queNoEs>." or 6 "<campo> esta fuera de rango.".
    DeAjuste
};

// The failure of a reading; no failure for Bien. queNoEs is only for
// DeAjuste: what the value should have been.
Fallo FalloDeLectura(Lectura lectura, const QString& campo = {}, Redaccion redaccion = Redaccion::DelRuntime,
                     const char* queNoEs = "un numero");

// The texts of a clock's settings as the numbers the clock control takes: a
// number text (ParDeTexto) rounded half to even, its failure in the runtime's
// form. campo, when given, is named in the failure (the column the run logs).
Fallo ALargo(const QString& texto, qint32& valor, const QString& campo = {});
Fallo AEntero(const QString& texto, qint16& valor);

// The port digit of "COMn": the fourth character alone, so "COM12" is port 1.
Fallo DigitoPuerto(const QString& serie, qint32& puerto, const QString& campo = {});

// What a machine number that does not read (rel_numero with no number, or one
// outside 32 bits) becomes. The run talks to such a clock as machine 1; the
// administration's calls send 0.
enum class MaquinaIlegible
{
    EsUno,
    EsCero
};

// A clock's machine number from its rel_numero, rounded half to even.
qint32 NumeroDeMaquina(const QString& texto, MaquinaIlegible siNoSeLee);

} // namespace Numeros
