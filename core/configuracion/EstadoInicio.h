#pragma once

#include "configuracion/Configuracion.h"

#include <QDate>
#include <QString>
#include <QtGlobal>

// The values start-up fills in and that live until exit: what the core reads
// of the program's state. The windows hold it inside their own EstadoPrograma.
struct EstadoInicio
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
};
