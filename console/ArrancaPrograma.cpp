#include "ArrancaPrograma.h"

#include "CicloTimer.h"
#include "DialogosQt.h"
#include "ElectorArchivo.h"
#include "EstadoPrograma.h"
#include "SenalesDeParada.h"
#include "VentanasAdministracionQt.h"
#include "comun/BaseLocal.h"
#include "comun/FuenteTiempo.h"
#include "configuracion/IniciaPrograma.h"
#include "configuracion/InstanciaUnica.h"
#include "corrida/Detencion.h"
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
        SenalesDeParada senales;
        const std::unique_ptr<CicloTimer> ciclo = creaCiclo(ProgramaEnMarcha{estado, reloj, dialogos, senales});
        frmPrincipal principal(estado, {dialogos, reloj, elector, *ciclo, administracion, czkem});
        dialogos.FijaPadre(&principal);
        // A run in progress sees the signal and ends where it is safe, logging
        // the stop itself; the window unloads once it has.
        QObject::connect(&senales, &SenalesDeParada::Pedida, &principal, [&] {
            principal.DetenerComunicacion();
            if (!principal.EjecucionEnCurso())
                AnotaDetencion(carpetaPrograma, reloj, senales.Senal());
            principal.SalirDelPrograma();
        });
        const Fallo f = IniciaPrograma(carpetaPrograma, estado, dialogos, principal, reloj);
        // The local database's connection closes while Qt is still up: its
        // last close folds the log into the file.
        SueltaBaseLocalEnReposo();
        if (f) {
            std::fprintf(stderr, "%s: %s\n", qPrintable(nombre), qPrintable(TextoFallo(f)));
            return 1;
        }
    } catch (...) {
        return 1;
    }
    return 0;
}
