#pragma once

#include "configuracion/Configuracion.h"
#include "personas/DatosPersona.h"
#include "registradores/Registrador.h"

#include <QDate>
#include <QString>
#include <QtGlobal>

// The values that live from start-up to exit. One instance, made by main() and
// passed by reference to whoever needs it; core keeps no copy of its own.
struct EstadoPrograma
{
    Configuracion cfg;

    // The folder of the executable: Quorvik.dat and the logs live there.
    QString carpetaPrograma;

    // Answer of the database-file dialog: "" when cancelled, else the path of
    // an existing file. Callers clear it before each use.
    QString RutaElegida;

    // The next-run time of day "HH:mm:ss", and the date on which it falls.
    QString ProximoProceso;
    QDate FechaProximoProceso;

    // Data source of the vendor's attendance database.
    QString NombreDSN;

    // -1 until the main window's first activation has hidden it into the tray.
    qint16 OcultarAlActivar = 0;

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
