#pragma once

#include <QString>
#include <QtGlobal>

// The one error value of the program. Platform failures are mapped onto the
// numbers the operators already know from the logs and boxes: the database
// provider's below, the old runtime's in Numeros.h.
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

// "Number, a blank and the description", the form most boxes and log lines use.
QString TextoFallo(const Fallo& f);

// The number as the standard number-to-text conversion renders it: a leading
// blank when it is not negative.
QString NumeroComoTexto(qint32 n);
