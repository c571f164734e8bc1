#pragma once

#include <QByteArray>
#include <QString>
#include <functional>

// How frame payloads reach a clock: TCP and serial carry them in the TCP
// envelope over a byte stream, UDP one per datagram. Every wait is bounded.
class EnlaceZk
{
public:
    virtual ~EnlaceZk() = default;
    virtual bool Envia(const QByteArray& carga, QString& error) = 0;
    // The next payload that arrives within esperaMs; false on a timeout or a broken link.
    virtual bool Recibe(QByteArray& carga, int esperaMs, QString& error) = 0;
    // Datagrams hold less than a stream chunk, so the bulk reader asks.
    virtual bool EsDatagrama() const = 0;
    // The slowest rate, in bytes a second, at which a bulk transfer still
    // counts as alive: its deadline grows with its size at this rate.
    virtual quint32 CaudalMinimo() const { return CaudalRed; }

    // Called over and over while a wait lasts, so that the caller's window
    // keeps answering; empty: the wait just blocks.
    void FijaAtencion(std::function<void()> atiende) { m_atiende = std::move(atiende); }
    // Asked after each attention: true ends the wait at once, as a failure.
    void FijaInterrupcion(std::function<bool()> interrumpe) { m_interrumpe = std::move(interrumpe); }

    // About 32 kbit/s: a clock behind the slowest link still in use gets through.
    static constexpr quint32 CaudalRed = 4096;
    // Short enough that the window does not feel held.
    static constexpr int TramoAtencionMs = 20;

protected:
    // A blocking wait of at most restanteMs; in short slices when someone is
    // attended between them.
    int Tramo(qint64 restanteMs) const
    {
        const qint64 tramo = m_atiende ? qMin<qint64>(restanteMs, TramoAtencionMs) : restanteMs;
        return int(qMax<qint64>(1, tramo));
    }
    bool Atiende() const
    {
        if (!m_atiende)
            return false;
        m_atiende();
        return true;
    }
    bool Interrumpida() const { return m_interrumpe && m_interrumpe(); }
    static QString TextoInterrupcion() { return QStringLiteral("espera interrumpida: el programa se detiene"); }

private:
    std::function<void()> m_atiende;
    std::function<bool()> m_interrumpe;
};
