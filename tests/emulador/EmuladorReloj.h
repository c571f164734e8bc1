#pragma once

#include "DatosEmulador.h"

#include <QMutexLocker>
#include <QThread>
#include <memory>

class ServidorEmulado;

// A clock on 127.0.0.1 that speaks the clocks' protocol, for tests and for a
// person trying the program. It runs in a thread of its own.
class EmuladorReloj
{
public:
    EmuladorReloj();
    ~EmuladorReloj();
    EmuladorReloj(const EmuladorReloj&) = delete;
    EmuladorReloj& operator=(const EmuladorReloj&) = delete;

    // The port listened on, 0 when it could not listen. 0 asks for any free port.
    quint16 EscuchaTcp(quint16 puerto = 0);
    quint16 EscuchaUdp(quint16 puerto = 0);
    // TCP and UDP on one port, as a real clock listens.
    quint16 EscuchaRed(quint16 puerto = 0);
    // The path of the pseudo-terminal a serial client opens; empty on failure.
    QString AbreSerie();

    // Reads or changes the clock's state under its lock.
    template <typename F> auto Con(F&& f)
    {
        QMutexLocker cerrojo(&m_datos.cerrojo);
        return f(m_datos);
    }
    void Opciones(const OpcionesEmulador& o);
    OpcionesEmulador Opciones();
    void AgregaUsuario(const RegistrosZk::UsuarioZk& u);
    void AgregaFichada(const RegistrosZk::FichadaZk& f);
    // n punches for the users there are (or uid n % 50 + 1), one minute apart.
    void AgregaFichadas(int n);
    void AgregaPlantilla(quint16 uid, int dedo, const QByteArray& plantilla);

private:
    DatosEmulador m_datos;
    QThread m_hilo;
    ServidorEmulado* m_servidor = nullptr;
};
