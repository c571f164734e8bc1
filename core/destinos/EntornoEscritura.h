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
    // A writer's 0 covers both a punch it skipped on purpose (a duplicate) and
    // one it failed to write; it sets this for the failure, so the run can hold
    // a clock back. The run clears it before every call.
    bool falloEscritura = false;
};
