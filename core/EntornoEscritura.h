#pragma once

#include <QString>

struct Configuracion;
class LogCorrida;
class FuenteTiempo;

// What every destination writer needs from the run that calls it: the settings
// (some writers advance them, such as Transaccion), the open run log, the
// program folder for the debug logs, and the time source.
struct EntornoEscritura
{
    Configuracion& cfg;
    LogCorrida& log;
    QString carpetaPrograma;
    const FuenteTiempo& tiempo;
};
