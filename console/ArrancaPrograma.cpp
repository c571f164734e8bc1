#include "ArrancaPrograma.h"

#include "CicloTimer.h"
#include "DialogosQt.h"
#include "ElectorArchivo.h"
#include "VentanasAdministracionQt.h"
#include "comun/FuenteTiempo.h"
#include "configuracion/EstadoPrograma.h"
#include "configuracion/IniciaPrograma.h"
#include "configuracion/InstanciaUnica.h"
#include "frmPrincipal.h"
#include "reloj/ControlZk.h"

#include <QApplication>
#include <cstdio>

int ArrancaPrograma(const QString& carpetaPrograma, const QString& nombre, const CreaCiclo& creaCiclo)
{
    // The main window hides into the tray; only its unloading ends the program.
    QApplication::setQuitOnLastWindowClosed(false);
    try {
        EstadoPrograma estado;
        RelojSistema reloj;
        DialogosQt dialogos(nullptr, carpetaPrograma);
        // Before anything reads or writes the folder's files or a clock.
        const std::unique_ptr<InstanciaUnica> instancia = TomaInstanciaUnica(carpetaPrograma, dialogos);
        if (!instancia)
            return 1;
        ElectorArchivoQt elector;
        ControlZk czkem(reloj);
        VentanasAdministracionQt administracion(estado, dialogos, reloj);
        const std::unique_ptr<CicloTimer> ciclo = creaCiclo(ProgramaEnMarcha{estado, reloj, dialogos});
        frmPrincipal principal(estado, {dialogos, reloj, elector, *ciclo, administracion, czkem});
        dialogos.FijaPadre(&principal);
        if (const Fallo f = IniciaPrograma(carpetaPrograma, estado, dialogos, principal, reloj)) {
            std::fprintf(stderr, "%s: %s\n", qPrintable(nombre), qPrintable(TextoFallo(f)));
            return 1;
        }
    } catch (...) {
        return 1;
    }
    return 0;
}
