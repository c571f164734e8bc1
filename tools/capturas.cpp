// Grabs the main window, one picture per tab, for the README:
//   xvfb-run -a -s "-screen 0 1024x768x24" env QT_QPA_PLATFORM=xcb quorvik_capturas docs
#include "BaseLocal.h"
#include "CicloProgramadoCliente.h"
#include "Configuracion.h"
#include "ControlZk.h"
#include "DialogosQt.h"
#include "ElectorArchivo.h"
#include "EstadoPrograma.h"
#include "FuenteTiempo.h"
#include "VentanasAdministracionPendientes.h"
#include "frmPrincipal.h"

#include <QApplication>
#include <QDir>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTest>
#include <cstdio>

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    const QString destino = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QStringLiteral("docs");
    QTemporaryDir carpeta;
    QTemporaryDir config;
    qputenv("XDG_CONFIG_HOME", QFile::encodeName(config.path()));

    EstadoPrograma estado;
    estado.carpetaPrograma = carpeta.path();
    estado.cfg = ConfiguracionPredeterminada();
    estado.cfg.DirQuorvikBD = QStringLiteral("/opt/quorvik/quorvik.mdb");
    estado.cfg.DirTXT = QStringLiteral("/srv/fichadas/fichadas.txt");
    estado.cfg.LinkTXT = 1;
    estado.cfg.DirVX = QStringLiteral("localhost:/srv/veltra/veltra.fdb");
    estado.cfg.DirFBVX = QStringLiteral("/usr/lib/x86_64-linux-gnu/libfbclient.so.2");
    RelojSistema reloj;
    DialogosQt dialogos(nullptr, carpeta.path());
    ElectorArchivoQt elector;
    ControlZk czkem(reloj);
    VentanasAdministracionPendientes administracion;
    CicloProgramadoCliente ciclo; // no run: nothing but the picture is wanted
    frmPrincipal ventana(estado, {dialogos, reloj, elector, ciclo, administracion, czkem});
    dialogos.FijaPadre(&ventana);
    ventana.EscribeProximoProceso(QStringLiteral("Proxima ejecucion: 10:10:00 - Hora actual: 10:00:05"));
    ventana.FijaLblInfo(QStringLiteral("DETENIDO"));
    ventana.FijaLblLastDate(QStringLiteral("Ultima lectura: 05/03/2024 10:00:00"));
    ventana.setWindowTitle(QStringLiteral("Interfaz VELTRA - ZK. Version ") + QStringLiteral(QUORVIK_VERSION));
    ventana.show();
    if (!QTest::qWaitForWindowExposed(&ventana))
        return 1;

    QDir().mkpath(destino);
    auto* pestanas = ventana.findChild<QTabWidget*>(QStringLiteral("tabDestino"));
    const char* nombres[] = {"principal-administrar.png", "principal-texto.png", "principal-veltra.png"};
    for (int i = 0; i < pestanas->count(); ++i) {
        pestanas->setCurrentIndex(i);
        QTest::qWait(200);
        const QString ruta = QDir(destino).filePath(QLatin1String(nombres[i]));
        if (!ventana.grab().save(ruta)) {
            std::fprintf(stderr, "no se pudo grabar %s\n", qPrintable(ruta));
            return 1;
        }
    }
    return 0;
}
