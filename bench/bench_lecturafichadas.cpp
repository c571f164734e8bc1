// Reads 100 000 punches from the emulated clock over TCP and over UDP and
// prints the rate and the bytes moved; then a colour clock whose 8-byte punches
// are matched to 20 000 and 200 000 users, with the longest the window went
// unattended. Figures only; nothing is asserted.
#include "EmuladorReloj.h"
#include "comun/FuenteTiempo.h"
#include "reloj/ControlZk.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTextStream>

namespace {

// Runs one complete measurement over `red` and prints one result line. The emulator is shared by
// both calls, but the client is made anew for each one and connects by itself.
void Mide(const char* nombre, ControlZk::Red red, EmuladorReloj& emulador, quint16 puerto, int esperadas)
{
    QTextStream salida(stdout);
    RelojSistema tiempo;
    ControlZk control(tiempo);
    control.FijaRed(red);
    if (!control.ConectaTCP(QStringLiteral("127.0.0.1"), puerto)) {
        salida << nombre << ": no conecta: " << control.UltimoFallo().descripcion << Qt::endl;
        return;
    }
    // The counters are read before and after the download, and the difference is the traffic
    // reported. Connecting comes earlier, so its bytes stay out.
    const qint64 antes = emulador.Con([](DatosEmulador& d) { return d.bytesEnviados + d.bytesRecibidos; });
    QElapsedTimer reloj;
    reloj.start();
    int leidas = 0;
    // A failed preparation leaves `leidas` at 0, and the line is still printed.
    if (control.PreparaLecturaFichadas(1)) {
        qint32 e, v, ev;
        QString t;
        while (control.LeeFichadaByN(1, e, v, ev, t))
            ++leidas;
    }
    // The time and the bytes are both taken before Desconecta, so closing the session does not
    // count.
    const double segundos = double(reloj.nsecsElapsed()) / 1e9;
    const qint64 bytes = emulador.Con([](DatosEmulador& d) { return d.bytesEnviados + d.bytesRecibidos; }) - antes;
    control.Desconecta();
    // A megabyte here is 1e6 bytes: 4 000 000 bytes in 0.5 s print as 8.0 MB/s.
    salida << nombre << ": " << leidas << " de " << esperadas << " fichadas en " << QString::number(segundos, 'f', 3)
           << " s, " << QString::number(leidas / segundos, 'f', 0) << " fichadas/s, " << bytes << " bytes ("
           << QString::number(bytes / segundos / 1e6, 'f', 1) << " MB/s)" << Qt::endl;
}

// A colour clock with as many users as punches: 8-byte records carry only the
// user's uid, so every punch is matched to the user list.
void MideUsuarios(int n)
{
    QTextStream salida(stdout);
    EmuladorReloj emulador;
    OpcionesEmulador o;
    o.troceado = true;
    o.tamanoFichada = 8;
    o.tamanoUsuario = 72;
    emulador.Opciones(o);
    emulador.Con([n](DatosEmulador& d) {
        d.usuarios.reserve(n);
        for (int i = 0; i < n; ++i) {
            RegistrosZk::UsuarioZk u;
            u.uid = quint16(i % 65535 + 1); // the uid is 16 bits: many users share one
            u.enrolamiento = QString::number(100000 + i);
            d.usuarios.append(u);
        }
    });
    emulador.AgregaFichadas(n);
    const quint16 puerto = emulador.EscuchaTcp();
    RelojSistema tiempo;
    ControlZk control(tiempo);
    control.FijaRed(ControlZk::Red::Tcp);
    control.FijaEsperaMs(600000);
    // The window is attended as the run does it; the longest stretch between
    // two calls is what it would feel.
    QElapsedTimer desdeAtencion;
    qint64 pausaMayor = 0;
    control.FijaAtencion([&] {
        if (desdeAtencion.isValid())
            pausaMayor = qMax(pausaMayor, desdeAtencion.restart());
        QCoreApplication::processEvents();
    });
    if (!control.ConectaTCP(QStringLiteral("127.0.0.1"), puerto)) {
        salida << "color: no conecta: " << control.UltimoFallo().descripcion << Qt::endl;
        return;
    }
    QElapsedTimer reloj;
    reloj.start();
    desdeAtencion.start();
    pausaMayor = 0;
    int leidas = 0;
    const bool preparada = control.PreparaLecturaFichadas(1);
    pausaMayor = qMax(pausaMayor, desdeAtencion.elapsed());
    const double segundos = double(reloj.nsecsElapsed()) / 1e9;
    if (preparada) {
        QString e;
        qint32 v, ev, a, me, d, h, mi, s, c;
        while (control.LeeFichadaColor(1, e, v, ev, a, me, d, h, mi, s, c))
            ++leidas;
    }
    control.FijaAtencion({});
    control.Desconecta();
    salida << "color, registros de 8 bytes, " << n << " usuarios: " << leidas << " de " << n
           << " fichadas preparadas en " << QString::number(segundos, 'f', 3) << " s; pausa mas larga de la ventana "
           << pausaMayor << " ms" << Qt::endl;
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    const int n = 100000;
    EmuladorReloj emulador;
    OpcionesEmulador o;
    o.troceado = true;
    emulador.Opciones(o);
    emulador.AgregaFichadas(n);
    const quint16 puerto = emulador.EscuchaRed();
    Mide("TCP, registros de 40 bytes", ControlZk::Red::Tcp, emulador, puerto, n);
    Mide("UDP, registros de 40 bytes", ControlZk::Red::Udp, emulador, puerto, n);
    for (int usuarios : {20000, 200000})
        MideUsuarios(usuarios);
    return 0;
}
