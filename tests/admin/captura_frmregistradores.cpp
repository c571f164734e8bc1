// Draws the clock window with three clocks and saves it as a PNG, for the
// documentation. Not a test: run it by hand under a display server.
#include "AbmRegistradores.h"
#include "BaseLocal.h"
#include "ControlZk.h"
#include "DialogosGuion.h"
#include "EstadoPrograma.h"
#include "FuenteTiempo.h"
#include "frmRegistradores.h"

#include <QApplication>
#include <QTemporaryDir>
#include <QTimer>
#include <QTreeWidget>
#include <memory>

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    // The first argument is the output path; without it the PNG goes to the working directory.
    const QString salida = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QStringLiteral("frmRegistradores.png");
    QTemporaryDir dir;
    EstadoPrograma estado;
    estado.cfg.DirQuorvikBD = dir.filePath(QStringLiteral("quorvik.mdb"));
    // A result that tests true is a failure, so the program ends with 1 before any window is
    // built.
    if (CreaBaseLocalVacia(estado.cfg.DirQuorvikBD))
        return 1;
    const struct
    {
        const char* descripcion;
        const char* ip;
        qint16 modelo;
    } relojes[] = {{"Entrada principal", "192.168.1.201", ModeloByN},
                   {"Deposito", "192.168.1.202", ModeloColor},
                   {"Oficinas piso 2", "192.168.1.203", ModeloByN}};
    int numero = 0;
    for (const auto& d : relojes) {
        Registrador r;
        r.idreloj = QStringLiteral("0");
        // Numbers run from 1 to 3 because the increment comes before the conversion.
        r.rel_numero = QString::number(++numero);
        r.rel_descripcion = QString::fromLatin1(d.descripcion);
        r.rel_tipo_comunicacion = 1;
        r.rel_serie = QStringLiteral("COM1");
        r.rel_velocidad = QStringLiteral("115200");
        r.rel_ip = QString::fromLatin1(d.ip);
        r.rel_tcp = QStringLiteral("4370");
        r.rel_activo = 1;
        r.rel_modelo = d.modelo;
        r.rel_archivo = QStringLiteral("/srv/quorvik/Reg-%1.vlt").arg(numero);
        AbmRegistradores::Grabacion g{};
        if (AbmRegistradores::Graba(estado.cfg.DirQuorvikBD, r, true, g))
            return 1;
    }
    RelojSistema tiempo;
    DialogosGuion dialogos;
    // Declared after the state, boxes and time source it is handed, so it is destroyed before
    // them.
    frmRegistradores ventana(estado, dialogos, std::make_unique<ControlZk>(tiempo), tiempo);
    // Ticks the second row so the picture shows a marked clock beside unmarked ones.
    ventana.findChild<QTreeWidget*>(QStringLiteral("lvRegistradores"))->topLevelItem(1)->setCheckState(0, Qt::Checked);
    ventana.show();
    // The half second lets the event loop show and paint the window before the grab. The exit code
    // is 0 only if the image was saved.
    QTimer::singleShot(500, &app, [&] { app.exit(ventana.grab().save(salida) ? 0 : 1); });
    return app.exec();
}
