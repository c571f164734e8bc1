#pragma once

#include <QString>
#include <QtGlobal>

// One person. The clock-side password and enabled flag travel to and from the
// clocks only; the database keeps neither.
struct DatosPersona
{
    qint32 idPersona = 0;
    qint32 per_numero = 0;
    QString per_nombre;
    QString per_apellido;
    QString per_nombre_corto;
    QString per_fecha_alta;
    qint32 per_tipo = 0; // privilege 0..3
    QString clave;
    qint16 habilitado = 0;
    qint32 per_tarjeta = 0;
};
