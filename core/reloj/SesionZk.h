#pragma once

#include "reloj/EnlaceZk.h"
#include "reloj/ProtocoloZk.h"

#include <QDeadlineTimer>
#include <memory>

// One session with a clock: the session and reply numbers, the key, and the
// exchanges every operation is made of (a command and its answer, a bulk read,
// a data upload). A failure leaves its text in Error().
//
// Each exchange has one deadline, set when its command goes out: the wait for
// its answer, late answers skipped on the way and bytes that trickle in all
// count against it. A command gets the session's wait; a bulk transfer gets
// that wait plus its size at the link's slowest acceptable rate.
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
    // than hand on part of it. esperado is the size the clock's counters let
    // one expect, for the deadline of a one-shot answer; 0 when unknown.
    bool LeeConjunto(const ProtocoloZk::Conjunto& conjunto, QByteArray& datos, quint64 esperado = 0);
    // A command answered with data (PREPARE_DATA, DATA..., ACK_OK, or one DATA).
    // hay is false when the clock answers ACK_ERROR: it has no such data.
    bool OrdenConDatos(quint16 comando, const QByteArray& datos, QByteArray& salida, bool& hay);
    // PREPARE_DATA with the size, then the bytes in DATA frames.
    bool EnviaDatos(const QByteArray& datos);

    const QString& Error() const { return m_error; }
    void FijaEspera(int ms) { m_esperaMs = ms; }
    void FijaAtencion(std::function<void()> atiende) { m_enlace->FijaAtencion(std::move(atiende)); }
    void FijaInterrupcion(std::function<bool()> interrumpe) { m_enlace->FijaInterrupcion(std::move(interrumpe)); }

private:
    // The deadline of an exchange that starts at inicio and moves bytes bytes.
    QDeadlineTimer Plazo(const QDeadlineTimer& inicio, quint64 bytes = 0) const;
    bool Envia(quint16 comando, const QByteArray& datos);
    bool Recibe(ProtocoloZk::Trama& t, const QDeadlineTimer& plazo);
    bool OrdenHasta(quint16 comando, const QByteArray& datos, ProtocoloZk::Trama& t, const QDeadlineTimer& plazo);
    bool RecibeDatos(quint32 tamano, bool preparado, QByteArray& salida, const QDeadlineTimer& plazo);
    bool Falla(const QString& texto);

    std::unique_ptr<EnlaceZk> m_enlace;
    int m_esperaMs;
    quint16 m_sesion = 0;
    quint16 m_respuesta = 0;
    bool m_primera = true;
    bool m_conectada = false; // the clock gave its session id
    bool m_claveRechazada = false;
    QString m_error;
};
