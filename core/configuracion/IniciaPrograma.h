#pragma once

#include "comun/Fallo.h"

#include <QString>

struct EstadoInicio;
class Dialogos;
class FuenteTiempo;
class VentanaInicio;

// The program's start: shared values, Quorvik.dat (made when missing), the
// settings, the first next-run time and the main window, shown until it
// unloads. The program folder is the caller's to give; only main() knows it.
// A failure returned here is one that start-up does not handle itself; the
// program then ends without a message.
Fallo IniciaPrograma(const QString& carpetaPrograma, EstadoInicio& estado, Dialogos& dialogos, VentanaInicio& ventana,
                     const FuenteTiempo& tiempo);
