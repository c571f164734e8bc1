#pragma once

#include <QString>
#include <QtGlobal>

// The one error value of the program. Platform failures are mapped onto the
// numbers the operators already know from the logs and boxes: the database
// provider's in Fallo, the old runtime's in ErrorEjecucion.
struct Fallo
{
    qint32 numero = 0;
    QString descripcion;

    bool hay() const { return numero != 0; }
    explicit operator bool() const { return hay(); }

    static constexpr qint32 Generico = qint32(0x80004005);   // generic, or an unusable database
    static constexpr qint32 FaltaTabla = qint32(0x80040E37); // missing table
    static constexpr qint32 FaltaCampo = qint32(0x80040E10); // missing field
    static constexpr qint32 SentenciaRechazada = qint32(0x80040E14);
    static constexpr qint32 LoginRechazado = qint32(0x80040E4D);

    static Fallo de(qint32 n, const QString& d) { return Fallo{n, d}; }
};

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

// "Number, a blank and the description", the form most boxes and log lines use.
QString TextoFallo(const Fallo& f);

// "Error: ", the number, ". " and the description: the line the run's log
// gives a failure that has no text of its own.
QString LineaDeError(const Fallo& f);

// The number as the standard number-to-text conversion renders it: a leading
// blank when it is not negative.
QString NumeroComoTexto(qint32 n);
