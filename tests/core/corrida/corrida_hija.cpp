// One collection run from the clocks, as the program makes it, in a process of
// its own so a test can kill it midway. Test use only:
//     quorvik_corrida_hija CARPETA PUERTO...
// CARPETA is the program folder; a missing quorvik.mdb there is made with one
// network clock per PUERTO on 127.0.0.1, each with its own file Reg-n.vlt.
#include "DialogosGuion.h"
#include "RegistradoresPrueba.h"
#include "VentanaGrabadora.h"
#include "comun/BaseLocal.h"
#include "comun/FuenteTiempo.h"
#include "configuracion/Configuracion.h"
#include "corrida/Corrida.h"
#include "corrida/DependenciasCorrida.h"
#include "corrida/EscritoresCorrida.h"
#include "corrida/FabricaConexiones.h"
#include "reloj/ControlZk.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QStringList>
#include <cstdio>

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() < 3) {
        std::fputs("uso: quorvik_corrida_hija CARPETA PUERTO...\n", stderr);
        return 2;
    }
    const QDir carpeta(args[1]);
    Configuracion cfg = ConfiguracionPredeterminada();
    cfg.Origen = 0;
    cfg.Automatico = 1;
    cfg.LinkTXT = 1;
    cfg.DirTXT = carpeta.filePath(QStringLiteral("fichadas.txt"));
    cfg.DirQuorvikBD = carpeta.filePath(QStringLiteral("quorvik.mdb"));
    if (!QFile::exists(cfg.DirQuorvikBD)) {
        if (CreaBaseLocalVacia(cfg.DirQuorvikBD))
            return 3;
        for (int i = 2; i < args.size(); ++i) {
            Registrador r = RegistradorDePrueba(i - 1, quint16(args[i].toUInt()));
            r.rel_archivo = carpeta.filePath(QStringLiteral("Reg-%1.vlt").arg(i - 1));
            if (AgregaRegistrador(cfg.DirQuorvikBD, r))
                return 3;
        }
    }

    RelojSistema tiempo;
    ControlZk control(tiempo);
    control.FijaRed(ControlZk::Red::Tcp);
    control.FijaEsperaMs(5000);
    VentanaGrabadora ventana;
    ventana.reloj = &control;
    DialogosGuion dialogos;
    FabricaConexionesReal fabrica;
    const QString programa = carpeta.path();
    TablaRegistradores registradores;
    DependenciasCorrida dep{cfg,
                            programa,
                            ventana,
                            dialogos,
                            tiempo,
                            fabrica,
                            registradores,
                            EscritoresReales(),
                            [&](Dialogos& cajas) { return GrabaConfiguracion(cfg, programa, cajas); },
                            [](qint16) {},
                            QStringLiteral("Quorvik"),
                            {}};
    EjecutaComunicacion(dep);
    return 0;
}
