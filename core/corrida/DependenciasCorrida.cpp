#include "corrida/DependenciasCorrida.h"

#include "configuracion/Configuracion.h"
#include "configuracion/EstadoPrograma.h"

DependenciasCorrida DependenciasDelPrograma(EstadoPrograma& estado, VentanaCorrida& ventana, Dialogos& dialogos,
                                            const FuenteTiempo& tiempo, FabricaConexiones& fabrica)
{
    auto graba = [&estado](Dialogos& cajas) { return GrabaConfiguracion(estado.cfg, estado.carpetaPrograma, cajas); };
    const QString dsn = estado.NombreDSN.isEmpty() ? QStringLiteral("Quorvik") : estado.NombreDSN;
    return DependenciasCorrida{estado.cfg,           estado.carpetaPrograma, ventana, dialogos, tiempo, fabrica,
                               estado.Registradores, EscritoresReales(),     graba,   Espera,   dsn,    {}};
}
