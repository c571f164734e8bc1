#include "corrida/DependenciasCorrida.h"

#include "configuracion/Configuracion.h"
#include "configuracion/EstadoInicio.h"

DependenciasCorrida DependenciasDelPrograma(EstadoInicio& estado, TablaRegistradores& registradores,
                                            VentanaCorrida& ventana, Dialogos& dialogos, const FuenteTiempo& tiempo,
                                            FabricaConexiones& fabrica)
{
    auto graba = [&estado](Dialogos& cajas) { return GrabaConfiguracion(estado.cfg, estado.carpetaPrograma, cajas); };
    const QString dsn = estado.NombreDSN.isEmpty() ? QStringLiteral("Quorvik") : estado.NombreDSN;
    return DependenciasCorrida{estado.cfg,    estado.carpetaPrograma, ventana, dialogos, tiempo, fabrica,
                               registradores, EscritoresReales(),     graba,   Espera,   dsn,    {}};
}
