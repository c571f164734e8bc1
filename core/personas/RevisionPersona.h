#pragma once

#include <QString>
#include <QtGlobal>

// What the person editor's boxes hold when GRABAR PERSONA is pressed.
struct EntradaPersona
{
    QString nombre;
    QString apellido;
    QString nombreCorto;
    QString numero;
    QString tarjeta;
};

enum class CampoPersona
{
    Ninguno,
    Nombre,
    Apellido,
    Numero,
    Tarjeta
};

// The outcome of the editor's checks. The boxes come back cut and completed as
// far as the checks went, also when one refused.
struct RevisionPersona
{
    EntradaPersona cajas;
    bool aceptada = false;
    QString aviso;  // the refusal's text
    QString titulo; // "" for the program's title
    bool advertencia = false;
    CampoPersona foco = CampoPersona::Ninguno;
    qint32 numero = 0;
    qint32 tarjeta = 0;
};

// First names and surnames longer than this are cut in their boxes.
constexpr int LargoNombrePersona = 25;

// The save's checks in their order: a person to save, first name, surname, the
// display name made up when empty, enrolment number, card.
RevisionPersona RevisaPersona(qint32 idPersonaActual, const EntradaPersona& entrada);

// Six letters of the first name, a blank and three of the surname.
QString NombreDisplayAutomatico(const QString& nombre, const QString& apellido);
