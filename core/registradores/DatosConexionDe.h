#pragma once

#include "reloj/ConectaRegistrador.h"

struct Registrador;

// Which rel_tipo_comunicacion values mean Ethernet. The collection run has
// always taken only 1 (any other value is the serial port), the clock windows
// anything but 0; both readings stay, so that a clock saved with another
// value keeps connecting the way its operators know from each place.
enum class TipoEthernet
{
    SoloUno,   // the collection run
    SalvoCero, // the clock windows: transfers, operations on marked clocks
};

// The connect values of a clock of the table, Ethernet read by `tipo`.
DatosConexion DatosConexionDe(const Registrador& registrador, TipoEthernet tipo);
