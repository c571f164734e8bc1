#pragma once

#include <QByteArray>
#include <QList>
#include <QString>
#include <QVariant>

// Paradox tables for the Orvo tests, made and read with pxlib itself.
namespace TablaParadox {

// Field types, as pxlib numbers them.
enum Tipo : char
{
    Alfa = 0x01,
    Fecha = 0x02,
    Corto = 0x03,
    Largo = 0x04,
    Moneda = 0x05,
    Numero = 0x06,
    Logico = 0x09,
    Hora = 0x14,
    MarcaTiempo = 0x15,
    AutoInc = 0x16,
    Bcd = 0x17,
};

struct Campo
{
    QByteArray nombre;
    char tipo;
    int largo; // bytes in the record; for alpha fields the number of characters
};

// The two layouts of registra: with xwait, and the older one without it.
QList<Campo> Registra8();
QList<Campo> Registra7();

// Creates the table (without a primary key, unless claves > 0). Returns "" or the error.
QString Crea(const QString& ruta, const QList<Campo>& campos, int claves = 0);

struct Valor
{
    char tipo = 0;
    bool nulo = true; // decided from the field's own bytes
    QVariant valor;   // QString, QDate, QTime, QDateTime, bool, qint64 or double
    QByteArray crudo; // the field's bytes as stored
};

struct Tabla
{
    QString error; // "" when it was read
    QList<QByteArray> nombres;
    QList<QList<Valor>> filas;
    int columna(const QByteArray& nombre) const;
};

Tabla Lee(const QString& ruta);

} // namespace TablaParadox
