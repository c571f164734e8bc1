#include "AplicacionQuorvik.h"
#include "ArrancaPrograma.h"
#include "CicloProgramadoCliente.h"

// The client edition: the same program with a tick that never collects.
int main(int argc, char** argv)
{
    AplicacionQuorvik app(argc, argv);
    return ArrancaPrograma(QCoreApplication::applicationDirPath(), QStringLiteral("Quorvikw"),
                           [](const ProgramaEnMarcha&) -> std::unique_ptr<CicloTimer> {
                               return std::make_unique<CicloProgramadoCliente>();
                           });
}
