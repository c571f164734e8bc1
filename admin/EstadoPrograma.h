#pragma once

#include "configuracion/EstadoInicio.h"
#include "personas/DatosPersona.h"
#include "registradores/Registrador.h"

#include <QtGlobal>

// The values that live from start-up to exit. One instance, made by main() and
// passed by reference to whoever needs it; core keeps no copy of its own and
// sees only the part start-up fills in. The rest is the windows' own.
struct EstadoPrograma : EstadoInicio
{
    // The clocks as loaded last from registradores, by a run or by the clock
    // window: both load into this one table.
    TablaRegistradores Registradores;

    // The clock shown in the clock window, kept between its openings; the
    // connection test, the upload and the download work on it. Its idreloj is
    // "-1" for no clock and "0" for a new one not saved yet.
    Registrador RegistradorActual;
    // -1 while a new clock is being entered.
    qint16 RegistradorNuevo = 0;

    // The persons the person and upload windows loaded last, the person shown
    // in the person window, and -1 while a new person is being entered there.
    TablaPersonas Personas;
    DatosPersona PersonaActual;
    qint16 PersonaNueva = 0;
};
