#pragma once

#include "comun/Fallo.h"
#include "corrida/EscritoresCorrida.h"
#include "corrida/Espera.h"
#include "registradores/Registrador.h"

#include <QString>
#include <functional>

struct Configuracion;
class VentanaCorrida;
class Dialogos;
class FuenteTiempo;
class FabricaConexiones;

// Everything a collection run works with, handed in by the main window (or a test).
struct DependenciasCorrida
{
    Configuracion& cfg;
    QString carpetaPrograma;
    VentanaCorrida& ventana;
    Dialogos& dialogos;
    const FuenteTiempo& tiempo;
    FabricaConexiones& fabrica;
    // Where the clocks origin loads registradores.
    TablaRegistradores& registradores;
    EscritoresCorrida escritores;
    // Saves the settings (file and cfgcomunicacion), raising its boxes on the
    // dialogs it is given. Empty: nothing is saved.
    std::function<Fallo(Dialogos&)> grabaConfiguracion;
    std::function<void(qint16)> espera = Espera;
    // The ODBC data source of the ATT2000 database.
    QString NombreDSN = QStringLiteral("Quorvik");
    // The name of the stop signal the program took ("SIGTERM"), empty while
    // none came: the run then ends at its next safe point. Empty: never.
    std::function<QString()> detencion;
};

struct EstadoInicio;

// The program's own wiring: the settings saved to Quorvik.dat and
// cfgcomunicacion, the real writers and the program's data source name. The
// run loads the clocks into `registradores`, the table the clock window shows.
DependenciasCorrida DependenciasDelPrograma(EstadoInicio& estado, TablaRegistradores& registradores,
                                            VentanaCorrida& ventana, Dialogos& dialogos, const FuenteTiempo& tiempo,
                                            FabricaConexiones& fabrica);
