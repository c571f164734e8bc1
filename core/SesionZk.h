#pragma once

#include "EnlaceZk.h"
#include "ProtocoloZk.h"

#include <memory>

// One session with a clock: the session and reply numbers, the key, and the
// exchanges every operation is made of (a command and its answer, a bulk read,
// a data upload). A failure leaves its text in Error().
class SesionZk
{
public:
    SesionZk(std::unique_ptr<EnlaceZk> enlace, int esperaMs);

    // CONNECT, and AUTH with the key when the clock asks for it.
    bool Conecta(quint32 clave);
    bool ClaveRechazada() const { return m_claveRechazada; }
    // EXIT; the answer does not matter.
    void Sale();

    bool Orden(quint16 comando, const QByteArray& datos, ProtocoloZk::Trama& respuesta);
    // A command whose answer must be ACK_OK.
    bool OrdenOk(quint16 comando, const QByteArray& datos = {});
    // A whole dataset, u32 total first, one-shot or chunk by chunk. Fails rather
    // than hand on part of it.
    bool LeeConjunto(const ProtocoloZk::Conjunto& conjunto, QByteArray& datos);
    // A command answered with data (PREPARE_DATA, DATA..., ACK_OK, or one DATA).
    // hay is false when the clock answers ACK_ERROR: it has no such data.
    bool OrdenConDatos(quint16 comando, const QByteArray& datos, QByteArray& salida, bool& hay);
    // PREPARE_DATA with the size, then the bytes in DATA frames.
    bool EnviaDatos(const QByteArray& datos);

    const QString& Error() const { return m_error; }
    void FijaEspera(int ms) { m_esperaMs = ms; }

private:
    bool Envia(quint16 comando, const QByteArray& datos);
    bool Recibe(ProtocoloZk::Trama& t);
    bool RecibeDatos(quint32 tamano, bool preparado, QByteArray& salida);
    bool Falla(const QString& texto);

    std::unique_ptr<EnlaceZk> m_enlace;
    int m_esperaMs;
    quint16 m_sesion = 0;
    quint16 m_respuesta = 0;
    bool m_primera = true;
    bool m_claveRechazada = false;
    QString m_error;
};
