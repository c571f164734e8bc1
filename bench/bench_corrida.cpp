// A collection run of the real program, timed from outside: an emulated clock
// on 127.0.0.1 holding N punches, and a copy of the given program in a folder
// of its own, set for one automatic run of that clock into the local store and
// the text export (the clock cleared at the end), after which it closes.
// The run is set for two seconds after the start. Prints the seconds from the
// run's first line in the log to the program's exit, the whole process's
// seconds, and what the run left: rows in fichadas, lines in the export,
// punches still on the clock, and whether it was cleared.
//   bench_corrida PROGRAMA [--fichadas N] [--conserva]
// --conserva keeps the folder and prints it, so that a profiler can still
// read the copy of the program it ran.
#include "EmuladorReloj.h"
#include "ProgramaEnCarpeta.h"
#include "RegistradoresPrueba.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTime>
#include <QTimer>
#include <cstdio>

namespace {

// Whether the run has written its opening line: from then on it is the run that is timed,
// not the pause the program takes before its first run.
bool CorridaEmpezada(const QString& log)
{
    QFile f(log);
    return f.open(QIODevice::ReadOnly) && f.read(4096).contains("= Comienza proceso");
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() < 2) {
        std::fprintf(stderr, "uso: bench_corrida PROGRAMA [--fichadas N] [--conserva]\n");
        return 2;
    }
    const qsizetype i = args.indexOf(QStringLiteral("--fichadas"));
    const int fichadas = i > 0 && i + 1 < args.size() ? args[i + 1].toInt() : 100000;

    QTemporaryDir dir;
    if (args.contains(QStringLiteral("--conserva"))) {
        dir.setAutoRemove(false);
        std::printf("carpeta %s\n", qPrintable(dir.path()));
    }
    EmuladorReloj emulador;
    emulador.AgregaFichadas(fichadas);
    const quint16 puerto = emulador.EscuchaTcp();
    // The first run two seconds after start, not the usual fifteen.
    const QString inicio = QTime::currentTime().addSecs(2).toString(QStringLiteral("HH:mm:ss"));
    const QString programa = ProgramaEnCarpeta::Prepara(dir.path(), args[1], puerto, inicio);
    if (puerto == 0 || programa.isEmpty()) {
        std::fprintf(stderr, "no se pudo preparar la carpeta del programa\n");
        return 1;
    }
    const QString log = dir.filePath(QStringLiteral("quorvik.log"));

    QProcess p;
    QElapsedTimer reloj;
    qint64 comienzo = -1;
    QTimer mira;
    QObject::connect(&mira, &QTimer::timeout, [&] {
        if (comienzo < 0 && CorridaEmpezada(log)) {
            comienzo = reloj.nsecsElapsed();
            mira.stop();
        }
    });
    QObject::connect(&p, &QProcess::finished, &app, &QCoreApplication::quit);
    reloj.start();
    ProgramaEnCarpeta::Arranca(p, programa, dir.path());
    mira.start(10);
    app.exec();
    const qint64 fin = reloj.nsecsElapsed();

    const QStringList lineasLog = LineasArchivo(log);
    const bool borrado = lineasLog.contains(QStringLiteral("    - Borrado de registraciones exitoso"));
    const int quedan = emulador.Con([](DatosEmulador& d) { return int(d.fichadas.size()); });
    std::printf("corrida %.2f s, programa %.2f s, salida %d, filas %lld, lineas %lld, quedan en el reloj %d, %s\n",
                comienzo < 0 ? -1.0 : (fin - comienzo) / 1e9, fin / 1e9, p.exitCode(),
                qint64(FilasFichadas(dir.filePath(QStringLiteral("quorvik.mdb"))).size()),
                qint64(LineasArchivo(dir.filePath(QStringLiteral("fichadas.txt"))).size()), quedan,
                borrado ? "borrado" : "sin borrar");
    return 0;
}
