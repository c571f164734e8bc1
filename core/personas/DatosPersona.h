#pragma once

#include <QList>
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
    QString claveReloj;
    qint16 habilitadoReloj = 0;
    qint32 per_tarjeta = 0;
};

// The loaded persons, used from slot 1; slot 0 stays unused.
using TablaPersonas = QList<DatosPersona>;
