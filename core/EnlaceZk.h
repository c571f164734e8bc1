#pragma once

#include <QByteArray>
#include <QString>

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
};
