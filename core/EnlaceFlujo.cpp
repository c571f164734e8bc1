/*
 * Carries protocol payloads over a byte stream, a TCP socket or a serial port, behind one
 * QIODevice. The two factories open and set up the device, or return null with an error text.
 * Envia wraps a payload in the TCP envelope and waits for the bytes to be written; Recibe feeds
 * what has arrived to the reassembler, which keeps a partial frame from one call to the next. Both
 * consult Vivo, to tell a cut link from a slow one.
 */
#include "EnlaceFlujo.h"

#include "ProtocoloZk.h"

#include <QDeadlineTimer>
#include <QSerialPort>
#include <QTcpSocket>

EnlaceFlujo::EnlaceFlujo(std::unique_ptr<QIODevice> dispositivo) : m_dispositivo(std::move(dispositivo)) {}

EnlaceFlujo::~EnlaceFlujo()
{
    // abort closes the socket at once and discards unsent bytes.
    if (auto* s = qobject_cast<QAbstractSocket*>(m_dispositivo.get()))
        s->abort();
    else
        m_dispositivo->close();
}

QString EnlaceFlujo::TextoError(const QAbstractSocket& s)
{
    switch (s.error()) {
    case QAbstractSocket::ConnectionRefusedError:
        return QStringLiteral("conexion rechazada (nadie escucha en ese puerto)");
    case QAbstractSocket::SocketTimeoutError:
        return QStringLiteral("la direccion no contesto (tiempo agotado al conectar)");
    case QAbstractSocket::HostNotFoundError:
        return QStringLiteral("no se encontro la direccion");
    case QAbstractSocket::NetworkError:
        return QStringLiteral("la red no llega a la direccion (") + s.errorString() + QLatin1Char(')');
    default:
        return s.errorString();
    }
}

std::unique_ptr<EnlaceFlujo> EnlaceFlujo::AbreTcp(const QString& direccion, quint16 puerto, int esperaMs,
                                                  QString& error)
{
    auto s = std::make_unique<QTcpSocket>();
    s->connectToHost(direccion, puerto);
    if (!s->waitForConnected(esperaMs)) {
        error = TextoError(*s);
        s->abort();
        return nullptr;
    }
    // Turns off Nagle's algorithm, so a short command leaves at once and is not held back to be
    // joined with later data.
    s->setSocketOption(QAbstractSocket::LowDelayOption, 1);
    return std::make_unique<EnlaceFlujo>(std::move(s));
}

// At 9600 baud the minimum rate comes to 9600 / 20 = 480 bytes a second, before the cap at
// CaudalRed. The lower bound of 1 keeps it from reaching zero.
std::unique_ptr<EnlaceFlujo> EnlaceFlujo::AbreSerie(const QString& ruta, qint32 baudios, QString& error)
{
    auto p = std::make_unique<QSerialPort>();
    p->setPortName(ruta);
    if (!p->open(QIODevice::ReadWrite)) {
        error = p->errorString();
        return nullptr;
    }
    if (!p->setBaudRate(baudios) || !p->setDataBits(QSerialPort::Data8) || !p->setParity(QSerialPort::NoParity) ||
        !p->setStopBits(QSerialPort::OneStop) || !p->setFlowControl(QSerialPort::NoFlowControl)) {
        error = p->errorString();
        return nullptr;
    }
    // Discards bytes already in the port's buffers, which would otherwise be taken for the start
    // of the first frame.
    p->clear();
    auto enlace = std::make_unique<EnlaceFlujo>(std::move(p));
    // Half the line's rate at ten bits a byte, and never above the network's floor.
    enlace->m_caudalMinimo = quint32(qBound<qint64>(1, qint64(baudios) / 20, CaudalRed));
    return enlace;
}

bool EnlaceFlujo::Vivo() const
{
    if (auto* s = qobject_cast<const QAbstractSocket*>(m_dispositivo.get()))
        return s->state() == QAbstractSocket::ConnectedState;
    // A serial port has no connected state, so a recorded error stands for the cut link.
    if (auto* p = qobject_cast<const QSerialPort*>(m_dispositivo.get()))
        return p->isOpen() && p->error() == QSerialPort::NoError;
    return m_dispositivo->isOpen();
}

bool EnlaceFlujo::Envia(const QByteArray& carga, QString& error)
{
    if (!Vivo() || m_dispositivo->write(ProtocoloZk::EnvuelveTcp(carga)) < 0) {
        error = QStringLiteral("enlace cortado al enviar");
        return false;
    }
    // One deadline covers the whole frame: each wait gets only what is left of the 10 seconds, so
    // slow progress cannot stretch it.
    const QDeadlineTimer plazo(10000);
    while (m_dispositivo->bytesToWrite() > 0) {
        if (!m_dispositivo->waitForBytesWritten(int(plazo.remainingTime())) || plazo.hasExpired()) {
            error = Vivo() ? QStringLiteral("tiempo agotado al enviar") : QStringLiteral("enlace cortado al enviar");
            return false;
        }
    }
    return true;
}

bool EnlaceFlujo::Recibe(QByteArray& carga, int esperaMs, QString& error)
{
    const QDeadlineTimer plazo(esperaMs);
    for (;;) {
        // Reads before waiting, so a frame already buffered is delivered even when esperaMs is 0.
        m_reensamblador.Agrega(m_dispositivo->readAll());
        switch (m_reensamblador.Siguiente(carga)) {
        case ReensambladorTcp::Completa:
            return true;
        case ReensambladorTcp::Invalida:
            // After a bad frame the next boundary is unknown, so the whole buffer goes.
            m_reensamblador.Vacia();
            error = QStringLiteral("trama invalida del reloj");
            return false;
        case ReensambladorTcp::Falta:
            break;
        }
        // Bytes received before the link dropped are still parsed; it gives up only when none are
        // left to read.
        if (!Vivo() && m_dispositivo->bytesAvailable() == 0) {
            error = QStringLiteral("enlace cortado");
            return false;
        }
        if (plazo.hasExpired()) {
            error = QStringLiteral("tiempo agotado esperando al reloj");
            // A frame that was still coming in says the clock is too slow, not silent.
            if (m_reensamblador.Pendientes() > 0)
                error += QStringLiteral(": la respuesta llegaba demasiado lenta (%1 bytes de una trama)")
                             .arg(m_reensamblador.Pendientes());
            return false;
        }
        // The result is ignored because the next pass reads what came and checks the link and the
        // deadline itself.
        m_dispositivo->waitForReadyRead(int(qMax<qint64>(1, plazo.remainingTime())));
    }
}
