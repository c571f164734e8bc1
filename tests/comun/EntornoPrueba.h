#pragma once

#include "LogMemoria.h"
#include "comun/FuenteTiempo.h"
#include "configuracion/Configuracion.h"
#include "destinos/EntornoEscritura.h"

#include <QTemporaryDir>

// What a destination writer gets from the run, for a test: the settings, a run
// log kept in memory, a clock that stands still and a temporary program folder.
struct EntornoPrueba
{
    QTemporaryDir dir;
    Configuracion cfg;
    LogMemoria log;
    RelojFijo reloj{QDateTime(QDate(2009, 12, 8), QTime(9, 0))};
    EntornoEscritura e{cfg, log, dir.path(), reloj};
};
