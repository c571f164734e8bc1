#pragma once

#include "DatosEmulador.h"
#include "reloj/ProtocoloZk.h"

// One client's session with the emulated clock, whatever carries its frames.
class SesionEmulada
{
public:
    struct Respuesta
    {
        QList<QByteArray> cargas;
        bool corta = false;  // send only part of it, then drop the link
        bool cierra = false; // close the link after sending it
        int goteoMs = 0;     // trickle it out goteoBytes at a time
        int goteoBytes = 1;
        int viejasMs = 0; // send cargas[0] again and again instead, this far apart
    };

    SesionEmulada(DatosEmulador& datos, bool datagramas) : m_datos(datos), m_datagramas(datagramas) {}

    // The answer to one received payload (none when it is dropped).
    Respuesta Atiende(const QByteArray& carga);

private:
    Respuesta Responde(const QByteArray& carga);
    // The holding faults of the options, on the answer to command.
    void Entorpece(quint16 comando, Respuesta& r) const;
    QByteArray Trama(quint16 comando, const QByteArray& datos = {}) const;
    // DATA frames of at most one datagram each, unless the data goes whole (one-shot).
    void Datos(Respuesta& r, const QByteArray& datos, bool entero = false) const;
    Respuesta ConjuntoPedido(const ProtocoloZk::Trama& t);
    Respuesta TrozoPedido(const ProtocoloZk::Trama& t);
    Respuesta PlantillaPedida(const ProtocoloZk::Trama& t);
    QByteArray Tamanos() const;
    QByteArray Opcion(const QByteArray& clave) const;

    DatosEmulador& m_datos;
    bool m_datagramas;
    quint16 m_sesion = 0;
    quint16 m_respuesta = 0;
    bool m_autenticado = false;
    QByteArray m_conjunto; // the dataset a chunked read is taking
    QByteArray m_subida;   // bytes uploaded with PREPARE_DATA/DATA
};
