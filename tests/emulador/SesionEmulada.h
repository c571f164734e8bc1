#pragma once

#include "DatosEmulador.h"
#include "ProtocoloZk.h"

// One client's session with the emulated clock, whatever carries its frames.
class SesionEmulada
{
public:
    struct Respuesta
    {
        QList<QByteArray> cargas;
        bool corta = false;  // send only part of it, then drop the link
        bool cierra = false; // close the link after sending it
    };

    SesionEmulada(DatosEmulador& datos, bool datagramas) : m_datos(datos), m_datagramas(datagramas) {}

    // The answer to one received payload (none when it is dropped).
    Respuesta Atiende(const QByteArray& carga);

private:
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
