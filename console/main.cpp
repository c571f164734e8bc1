/*
 * Starts the application and gives ArrancaPrograma a factory for the scheduled cycle. The inner
 * callback assembles a run's dependencies, adds the stop signal as a function to poll, and passes
 * them to EjecutaComunicacion.
 */
#include "AplicacionQuorvik.h"
#include "ArrancaPrograma.h"
#include "CicloProgramado.h"
#include "EstadoPrograma.h"
#include "SenalesDeParada.h"
#include "corrida/Corrida.h"
#include "corrida/DependenciasCorrida.h"
#include "corrida/FabricaConexiones.h"

int main(int argc, char** argv)
{
    AplicacionQuorvik app(argc, argv);
    FabricaConexionesReal fabrica;
    return ArrancaPrograma(
        QCoreApplication::applicationDirPath(), QStringLiteral("quorvik"),
        [&fabrica](const ProgramaEnMarcha& p) -> std::unique_ptr<CicloTimer> {
            // fabrica is captured by reference, so it has to live in main for as long as the cycle
            // can run.
            return std::make_unique<CicloProgramado>(p.estado, p.tiempo, [&fabrica, p](VentanaCorrida& ventana) {
                DependenciasCorrida dep =
                    DependenciasDelPrograma(p.estado, p.estado.Registradores, ventana, p.dialogos, p.tiempo, fabrica);
                dep.detencion = [&s = p.senales] { return s.Senal(); };
                EjecutaComunicacion(dep);
            });
        });
}
