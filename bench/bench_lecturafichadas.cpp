// Reads 100 000 punches from the emulated clock over TCP and over UDP and
// prints the rate and the bytes moved. Figures only; nothing is asserted.
#include "EmuladorReloj.h"
#include "comun/FuenteTiempo.h"
#include "reloj/ControlZk.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTextStream>

namespace {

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
    const qint64 antes = emulador.Con([](DatosEmulador& d) { return d.bytesEnviados + d.bytesRecibidos; });
    QElapsedTimer reloj;
    reloj.start();
    int leidas = 0;
    if (control.PreparaLecturaFichadas(1)) {
        qint32 e, v, ev;
        QString t;
        while (control.LeeFichadaByN(1, e, v, ev, t))
            ++leidas;
    }
    const double segundos = double(reloj.nsecsElapsed()) / 1e9;
    const qint64 bytes = emulador.Con([](DatosEmulador& d) { return d.bytesEnviados + d.bytesRecibidos; }) - antes;
    control.Desconecta();
    salida << nombre << ": " << leidas << " de " << esperadas << " fichadas en " << QString::number(segundos, 'f', 3)
           << " s, " << QString::number(leidas / segundos, 'f', 0) << " fichadas/s, " << bytes << " bytes ("
           << QString::number(bytes / segundos / 1e6, 'f', 1) << " MB/s)" << Qt::endl;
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
    return 0;
}
