#include "CicloProgramado.h"
#include "ControlZk.h"
#include "Corrida.h"
#include "DependenciasCorrida.h"
#include "DialogosQt.h"
#include "ElectorArchivo.h"
#include "EstadoPrograma.h"
#include "FabricaConexiones.h"
#include "FuenteTiempo.h"
#include "IniciaPrograma.h"
#include "VentanasAdministracionPendientes.h"
#include "frmPrincipal.h"

#include <QApplication>
#include <cstdio>

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    // The main window hides into the tray; only its unloading ends the program.
    app.setQuitOnLastWindowClosed(false);
    const QString carpeta = QCoreApplication::applicationDirPath();
    try {
        EstadoPrograma estado;
        RelojSistema reloj;
        DialogosQt dialogos(nullptr, carpeta);
        ElectorArchivoQt elector;
        ControlZk czkem(reloj);
        VentanasAdministracionPendientes administracion;
        FabricaConexionesReal fabrica;
        CicloProgramado ciclo(estado, reloj, [&](VentanaCorrida& ventana) {
            DependenciasCorrida dep = DependenciasDelPrograma(estado, ventana, dialogos, reloj, fabrica);
            EjecutaComunicacion(dep);
        });
        frmPrincipal principal(estado, {dialogos, reloj, elector, ciclo, administracion, czkem});
        dialogos.FijaPadre(&principal);
        if (const Fallo f = IniciaPrograma(carpeta, estado, dialogos, principal, reloj)) {
            std::fprintf(stderr, "quorvik: %s\n", qPrintable(TextoFallo(f)));
            return 1;
        }
    } catch (...) {
        return 1;
    }
    return 0;
}
