#include "reloj/EnlaceUdp.h"

#include <QDeadlineTimer>
#include <QHostAddress>
#include <QNetworkDatagram>
#include <QVariant>

std::unique_ptr<EnlaceUdp> EnlaceUdp::Abre(const QString& direccion, quint16 puerto, QString& error)
{
    const QHostAddress destino(direccion);
    if (destino.isNull()) {
        error = QStringLiteral("direccion invalida");
        return nullptr;
    }
    auto e = std::make_unique<EnlaceUdp>();
    e->m_socket.connectToHost(destino, puerto);
    if (!e->m_socket.waitForConnected(1000)) {
        error = e->m_socket.errorString();
        return nullptr;
    }
    // A chunk answer arrives as a burst of datagrams.
    e->m_socket.setSocketOption(QAbstractSocket::ReceiveBufferSizeSocketOption, QVariant(4 * 1024 * 1024));
    return e;
}

bool EnlaceUdp::Envia(const QByteArray& carga, QString& error)
{
    if (m_socket.write(carga) != carga.size()) {
        error = m_socket.errorString();
        return false;
    }
    return true;
}

bool EnlaceUdp::Recibe(QByteArray& carga, int esperaMs, QString& error)
{
    const QDeadlineTimer plazo(esperaMs);
    for (;;) {
        if (m_socket.hasPendingDatagrams()) {
            const QNetworkDatagram d = m_socket.receiveDatagram();
            if (d.isValid()) {
                carga = d.data();
                return true;
            }
        }
        if (plazo.hasExpired()) {
            error = QStringLiteral("tiempo agotado esperando al reloj");
            return false;
        }
        const bool atendida = Atiende();
        if (Interrumpida()) {
            error = TextoInterrupcion();
            return false;
        }
        if (atendida && m_socket.hasPendingDatagrams())
            continue;
        if (!m_socket.waitForReadyRead(Tramo(plazo.remainingTime())) &&
            m_socket.error() == QAbstractSocket::ConnectionRefusedError) {
            error = QStringLiteral("el reloj no responde (puerto cerrado)");
            return false;
        }
    }
}
