#include "reloj/EnlaceFlujo.h"

#include "reloj/ProtocoloZk.h"

#include <QDeadlineTimer>
#include <QSerialPort>
#include <QTcpSocket>
#include <QThread>

EnlaceFlujo::EnlaceFlujo(std::unique_ptr<QIODevice> dispositivo) : m_dispositivo(std::move(dispositivo)) {}

EnlaceFlujo::~EnlaceFlujo()
{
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

namespace {

// The event loop completes the connection while the caller is attended;
// waitForConnected cannot be cut into slices, it drops the attempt at its end.
bool EsperaConexion(QTcpSocket& s, int esperaMs, const std::function<void()>& atiende)
{
    if (!atiende)
        return s.waitForConnected(esperaMs);
    const QDeadlineTimer plazo(esperaMs);
    while (s.state() != QAbstractSocket::ConnectedState && s.state() != QAbstractSocket::UnconnectedState &&
           !plazo.hasExpired()) {
        atiende();
        QThread::msleep(5);
    }
    return s.state() == QAbstractSocket::ConnectedState;
}

} // namespace

std::unique_ptr<EnlaceFlujo> EnlaceFlujo::AbreTcp(const QString& direccion, quint16 puerto, int esperaMs,
                                                  QString& error, const std::function<void()>& atiende)
{
    auto s = std::make_unique<QTcpSocket>();
    s->connectToHost(direccion, puerto);
    if (!EsperaConexion(*s, esperaMs, atiende)) {
        // Still trying when the wait ran out: the address never answered.
        error = s->state() == QAbstractSocket::UnconnectedState
                    ? TextoError(*s)
                    : QStringLiteral("la direccion no contesto (tiempo agotado al conectar)");
        s->abort();
        return nullptr;
    }
    s->setSocketOption(QAbstractSocket::LowDelayOption, 1);
    return std::make_unique<EnlaceFlujo>(std::move(s));
}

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
    // A wait that ran out leaves TimeoutError behind; the port is still fine.
    if (auto* p = qobject_cast<const QSerialPort*>(m_dispositivo.get()))
        return p->isOpen() && (p->error() == QSerialPort::NoError || p->error() == QSerialPort::TimeoutError);
    return m_dispositivo->isOpen();
}

bool EnlaceFlujo::Envia(const QByteArray& carga, QString& error)
{
    if (!Vivo() || m_dispositivo->write(ProtocoloZk::EnvuelveTcp(carga)) < 0) {
        error = QStringLiteral("enlace cortado al enviar");
        return false;
    }
    const QDeadlineTimer plazo(10000);
    while (m_dispositivo->bytesToWrite() > 0) {
        if (!Vivo()) {
            error = QStringLiteral("enlace cortado al enviar");
            return false;
        }
        if (plazo.hasExpired()) {
            error = QStringLiteral("tiempo agotado al enviar");
            return false;
        }
        if (Atiende() && m_dispositivo->bytesToWrite() == 0)
            break;
        m_dispositivo->waitForBytesWritten(Tramo(plazo.remainingTime()));
    }
    return true;
}

bool EnlaceFlujo::Recibe(QByteArray& carga, int esperaMs, QString& error)
{
    const QDeadlineTimer plazo(esperaMs);
    for (;;) {
        m_reensamblador.Agrega(m_dispositivo->readAll());
        switch (m_reensamblador.Siguiente(carga)) {
        case ReensambladorTcp::Completa:
            return true;
        case ReensambladorTcp::Invalida:
            m_reensamblador.Vacia();
            error = QStringLiteral("trama invalida del reloj");
            return false;
        case ReensambladorTcp::Falta:
            break;
        }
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
        // Attending the window may run the socket's own notifier, which takes
        // the bytes in: they are read at the top, not waited for.
        const bool atendida = Atiende();
        if (Interrumpida()) {
            error = TextoInterrupcion();
            return false;
        }
        if (atendida && m_dispositivo->bytesAvailable() > 0)
            continue;
        m_dispositivo->waitForReadyRead(Tramo(plazo.remainingTime()));
    }
}
