#pragma once

#include "comun/Fallo.h"

#include <QString>
#include <QtGlobal>

// The numbers the old program's runtime gave its failures. The logs and the
// boxes have always shown them, and operators look them up by number.
namespace ErrorEjecucion {

inline constexpr qint32 Desbordamiento = 6;    // outside the range of the variable
inline constexpr qint32 SubindiceFuera = 9;    // a key, line or index outside what exists
inline constexpr qint32 TiposNoCoinciden = 13; // not a number where one is needed
inline constexpr qint32 ArchivoNoEncontrado = 53;
inline constexpr qint32 ErrorEntradaSalida = 57; // a read or write of a file that failed
inline constexpr qint32 PermisoDenegado = 70;    // a refused access, or a file another process holds
inline constexpr qint32 ErrorDeAcceso = 75;      // any other failure of a path or a file
inline constexpr qint32 FaltaCarpeta = 76;       // a folder that does not exist
inline constexpr qint32 UsoNoValidoDeNulo = 94;  // a null where a value is needed
inline constexpr qint32 SinFilaActual = 3021;    // a table without the row it must hold

} // namespace ErrorEjecucion

// Texts read as whole numbers of a range. The readers differ in what they take
// as a number and in how they round, because their callers always have; each
// name says both, so a caller picks the rule it needs rather than writing its own.
namespace Numeros {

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

// A number text as Formatos::EsNumero takes it (decimals and exponents too),
// rounded half to even. The clock settings, the run and the panel read so.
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

// The failure of a reading as the clock calls and the run report it:
// 13 "No coinciden los tipos" or 6 "Desbordamiento", the field named between
// parentheses when given. No failure for Bien.
Fallo FalloDeLectura(Lectura lectura, const QString& campo = {});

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
