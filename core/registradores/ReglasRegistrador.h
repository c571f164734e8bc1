#pragma once

#include <QString>
#include <QtGlobal>
#include <optional>

// The clock editor's rules, apart from its window.
namespace ReglasRegistrador {

inline constexpr int LargoDescripcion = 30;

// The save takes a key that is a number of at most six digits.
bool ClaveValida(const QString& texto);

// What the key box writes into the clock as it is typed: the rounded value of a
// number within 32 bits; nothing for any other text, so the last value stays.
std::optional<qint32> ClaveDelTexto(const QString& texto);

// A clock's own punch file may not be the general export file (exact match).
bool ArchivoPermitido(const QString& archivo, const QString& dirTxt);

// The description as saved: its first 30 characters.
QString Descripcion(const QString& texto);

// The folder of the local database file, with its separator; "" for a bare name.
QString CarpetaBaseLocal(const QString& dirQuorvikBD);

// What NUEVO REGISTRADOR proposes when the list holds `filas` clocks.
struct Propuesta
{
    QString numero;
    QString descripcion;
    QString velocidad;
    QString serie;
    QString ip;
    QString tcp;
    QString archivo;
    QString clave;
};
Propuesta ProponeNuevo(int filas, const QString& dirQuorvikBD);

} // namespace ReglasRegistrador
