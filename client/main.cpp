#include "DialogosQt.h"
#include "EstadoPrograma.h"
#include "FuenteTiempo.h"
#include "IniciaPrograma.h"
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
        frmPrincipal principal(estado);
        DialogosQt dialogos(&principal, carpeta);
        RelojSistema reloj;
        if (const Fallo f = IniciaPrograma(carpeta, estado, dialogos, principal, reloj)) {
            std::fprintf(stderr, "Quorvikw: %s\n", qPrintable(TextoFallo(f)));
            return 1;
        }
    } catch (...) {
        return 1;
    }
    return 0;
}
