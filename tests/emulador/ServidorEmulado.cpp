/*
 * Carries the emulated clock's sessions over TCP, UDP and a pseudo-terminal. Stream bytes go
 * through a reassembler and each datagram is one payload; Atiende counts the payload and asks that
 * link's own session, and the answer leaves through EscribeFlujo, EntregaLenta or the datagram
 * loop. The handlers write synchronously in one thread, so while an answer is being sent or
 * delayed no other link is served. m_datos is shared with the sessions, and its mutex is released
 * before sleeping or writing.
 */
#include "ServidorEmulado.h"

#include <QNetworkDatagram>
#include <QSocketNotifier>
#include <QTcpServer>
#include <QTcpSocket>
#include <QThread>
#include <QUdpSocket>
#include <cerrno>
#include <fcntl.h>
#include <pty.h>
#include <termios.h>
#include <unistd.h>
#include <utility>

using namespace ProtocoloZk;

ServidorEmulado::ServidorEmulado(DatosEmulador& datos) : m_datos(datos) {}

ServidorEmulado::~ServidorEmulado()
{
    Para();
}

quint16 ServidorEmulado::EscuchaTcp(quint16 puerto)
{
    m_tcp = new QTcpServer(this);
    if (!m_tcp->listen(QHostAddress::LocalHost, puerto))
        return 0;
    connect(m_tcp, &QTcpServer::newConnection, this, &ServidorEmulado::NuevaConexion);
    return m_tcp->serverPort();
}

quint16 ServidorEmulado::EscuchaUdp(quint16 puerto)
{
    m_udp = new QUdpSocket(this);
    if (!m_udp->bind(QHostAddress::LocalHost, puerto))
        return 0;
    // An answer goes out as a burst of datagrams with no wait between them, so a large buffer is
    // requested; this takes effect only once bind has opened the socket.
    m_udp->setSocketOption(QAbstractSocket::SendBufferSizeSocketOption, QVariant(4 * 1024 * 1024));
    connect(m_udp, &QUdpSocket::readyRead, this, &ServidorEmulado::LeeUdp);
    return m_udp->localPort();
}

QString ServidorEmulado::AbreSerie()
{
    termios modo{};
    // Raw mode, or the line discipline would echo, translate or swallow bytes of the binary
    // frames.
    cfmakeraw(&modo);
    char nombre[256] = {};
    // The slave end stays open here too: on Linux, reading the master fails with EIO once nobody
    // holds the slave, as when a client closes it.
    if (openpty(&m_maestro, &m_esclavo, nombre, &modo, nullptr) != 0)
        return {};
    // LeeSerie reads until nothing is left, and on a blocking descriptor that last read would hang
    // the thread.
    fcntl(m_maestro, F_SETFL, fcntl(m_maestro, F_GETFL) | O_NONBLOCK);
    m_serie = std::make_unique<Flujo>();
    m_serie->sesion = std::make_unique<SesionEmulada>(m_datos, false);
    m_avisoSerie = new QSocketNotifier(m_maestro, QSocketNotifier::Read, this);
    connect(m_avisoSerie, &QSocketNotifier::activated, this, &ServidorEmulado::LeeSerie);
    return QString::fromLocal8Bit(nombre);
}

void ServidorEmulado::Para()
{
    const auto conexiones = std::exchange(m_conexiones, {});
    for (auto it = conexiones.begin(); it != conexiones.end(); ++it) {
        it.key()->disconnect(this);
        it.key()->abort();
        // The queued disconnected handler has the socket as its receiver, so deleting the socket
        // at once discards a call that abort has just posted.
        delete it.key();
        delete it.value();
    }
    qDeleteAll(m_pares);
    m_pares.clear();
    // Accepted sockets are children of the server, so it is deleted after them; the other order
    // would leave dead pointers in the table.
    delete m_tcp;
    m_tcp = nullptr;
    delete m_udp;
    m_udp = nullptr;
    // The notifier goes before its descriptor is closed, so it never watches a closed or reused
    // number.
    delete m_avisoSerie;
    m_avisoSerie = nullptr;
    if (m_maestro >= 0)
        ::close(m_maestro);
    if (m_esclavo >= 0)
        ::close(m_esclavo);
    m_maestro = m_esclavo = -1;
    m_serie.reset();
}

bool ServidorEmulado::Atiende(SesionEmulada& sesion, const QByteArray& carga, SesionEmulada::Respuesta& r)
{
    int demora = 0;
    {
        // The lock covers just the counters and options. It must be free again before
        // sesion.Atiende, which takes the same mutex, and before the delay, so a test can reach
        // the data meanwhile.
        QMutexLocker cerrojo(&m_datos.cerrojo);
        m_datos.bytesRecibidos += carga.size();
        if (!SumaValida(carga)) {
            ++m_datos.sumasErroneas;
            if (m_datos.opciones.estricto)
                return false;
        }
        // Noted before the mudo check, so an order that gets no answer is still on record; one
        // dropped for its sum under estricto is not.
        m_datos.ordenes.append(LeeU16(carga, 0));
        if (m_datos.opciones.mudo)
            return false;
        demora = m_datos.opciones.demoraMs;
    }
    if (demora > 0)
        QThread::msleep(ulong(demora));
    r = sesion.Atiende(carga);
    return true;
}

// Sleeps in steps of 10 ms at most, so that a stop or a lost client is noticed soon: 25 ms become
// 10, 10 and 5. False tells the caller to stop sending.
bool ServidorEmulado::Pausa(int ms, const std::function<bool()>& vivo) const
{
    for (int hecho = 0; hecho < ms; hecho += 10) {
        if (m_datos.parando || !vivo())
            return false;
        QThread::msleep(ulong(qMin(10, ms - hecho)));
    }
    return !m_datos.parando && vivo();
}

void ServidorEmulado::EntregaLenta(const std::function<void(const QByteArray&)>& escribe,
                                   const std::function<bool()>& vivo, const SesionEmulada::Respuesta& r, bool flujo)
{
    const QByteArray vieja = flujo ? EnvuelveTcp(r.cargas.value(0)) : r.cargas.value(0);
    if (r.viejasMs > 0) {
        // A clock that never gets to the answer: bounded only so a forgotten
        // emulator cannot run forever.
        for (int i = 0; i < 100000 && Pausa(r.viejasMs, vivo); ++i)
            escribe(vieja);
        return;
    }
    // Just streams get here, as LeeUdp calls with viejasMs above 0. With goteoBytes at 8, 20 bytes
    // leave as 8, 8 and 4, with a pause before the second and the third.
    QByteArray todo;
    for (const QByteArray& c : r.cargas)
        todo += EnvuelveTcp(c);
    for (qsizetype p = 0; p < todo.size(); p += r.goteoBytes) {
        if (p > 0 && !Pausa(r.goteoMs, vivo))
            return;
        escribe(todo.mid(p, r.goteoBytes));
    }
}

void ServidorEmulado::EscribeFlujo(const std::function<void(const QByteArray&)>& escribe,
                                   const std::function<bool()>& vivo, const SesionEmulada::Respuesta& r)
{
    if (r.viejasMs > 0 || r.goteoMs > 0) {
        EntregaLenta(escribe, vivo, r, true);
        return;
    }
    bool separadas = false;
    int fragmento = 0;
    {
        QMutexLocker cerrojo(&m_datos.cerrojo);
        separadas = m_datos.opciones.tramasSeparadas;
        fragmento = m_datos.opciones.fragmento;
    }
    QList<QByteArray> piezas;
    QByteArray todo;
    for (const QByteArray& c : r.cargas)
        todo += EnvuelveTcp(c);
    // The first case that applies wins: a cut answer ignores fragmento and tramasSeparadas. Half
    // is counted in bytes, so the cut can fall inside a frame.
    if (r.corta) {
        piezas.append(todo.left(todo.size() / 2));
    } else if (fragmento > 0) {
        for (qsizetype p = 0; p < todo.size(); p += fragmento)
            piezas.append(todo.mid(p, fragmento));
    } else if (separadas) {
        for (const QByteArray& c : r.cargas)
            piezas.append(EnvuelveTcp(c));
    } else {
        piezas.append(todo);
    }
    for (qsizetype i = 0; i < piezas.size(); ++i) {
        escribe(piezas[i]);
        {
            QMutexLocker cerrojo(&m_datos.cerrojo);
            m_datos.bytesEnviados += piezas[i].size();
        }
        // A client that takes one frame per read needs the frames apart, also
        // from the first frame of the next answer.
        if (fragmento > 0)
            QThread::msleep(1);
        else if (separadas && !r.corta)
            QThread::msleep(15);
    }
}

void ServidorEmulado::NuevaConexion()
{
    while (QTcpSocket* s = m_tcp->nextPendingConnection()) {
        s->setSocketOption(QAbstractSocket::LowDelayOption, 1);
        auto* f = new Flujo;
        f->sesion = std::make_unique<SesionEmulada>(m_datos, false);
        m_conexiones.insert(s, f);
        connect(s, &QTcpSocket::readyRead, this, [this, s] { LeeTcp(s); });
        // Deferred: the signal can come from inside a write of LeeTcp.
        connect(
            s, &QTcpSocket::disconnected, s,
            [this, s] {
                delete m_conexiones.take(s);
                s->deleteLater();
            },
            Qt::QueuedConnection);
    }
}

void ServidorEmulado::LeeTcp(QTcpSocket* s)
{
    // f stays valid through the loop: the handler that deletes it is queued and runs only after
    // control returns to the event loop.
    Flujo* f = m_conexiones.value(s);
    if (!f)
        return;
    QByteArray carga;
    for (;;) {
        // Bytes that arrive while an answer is being written raise no new
        // readyRead, so take them here.
        f->reensamblador.Agrega(s->readAll());
        const auto resultado = f->reensamblador.Siguiente(carga);
        if (resultado == ReensambladorTcp::Invalida) {
            s->abort();
            return;
        }
        if (resultado == ReensambladorTcp::Falta) {
            if (s->bytesAvailable() > 0)
                continue;
            return;
        }
        SesionEmulada::Respuesta r;
        if (!Atiende(*f->sesion, carga, r))
            continue;
        EscribeFlujo(
            [s](const QByteArray& b) {
                s->write(b);
                // No event loop runs here, so the write is pushed out now; otherwise the pieces
                // would gather in Qt's buffer and the sleeps between them would separate nothing.
                while (s->bytesToWrite() > 0 && s->waitForBytesWritten(5000))
                    ;
            },
            [s] { return s->state() == QAbstractSocket::ConnectedState; }, r);
        if (r.corta || r.cierra) {
            s->disconnectFromHost();
            return;
        }
    }
}

void ServidorEmulado::LeeUdp()
{
    while (m_udp && m_udp->hasPendingDatagrams()) {
        const QNetworkDatagram d = m_udp->receiveDatagram();
        const QString par = d.senderAddress().toString() + QLatin1Char(':') + QString::number(d.senderPort());
        Flujo*& f = m_pares[par];
        if (!f) {
            f = new Flujo;
            f->sesion = std::make_unique<SesionEmulada>(m_datos, true);
        }
        if (f->muerto && LeeU16(d.data(), 0) != CmdConecta)
            continue;
        f->muerto = false;
        SesionEmulada::Respuesta r;
        if (!Atiende(*f->sesion, d.data(), r))
            continue;
        if (r.viejasMs > 0) {
            const QHostAddress a = d.senderAddress();
            const quint16 p = d.senderPort();
            EntregaLenta([this, a, p](const QByteArray& b) { m_udp->writeDatagram(b, a, p); }, [] { return true; }, r,
                         false);
            continue;
        }
        // Counted in whole datagrams, rounded down: of 5 payloads 2 go out, of 1 none.
        const qsizetype enviar = r.corta ? r.cargas.size() / 2 : r.cargas.size();
        for (qsizetype i = 0; i < enviar; ++i) {
            m_udp->writeDatagram(r.cargas[i], d.senderAddress(), d.senderPort());
            QMutexLocker cerrojo(&m_datos.cerrojo);
            m_datos.bytesEnviados += r.cargas[i].size();
        }
        f->muerto = r.corta;
    }
}

void ServidorEmulado::EscribeSerie(const QByteArray& bytes)
{
    qsizetype hecho = 0;
    while (hecho < bytes.size()) {
        const ssize_t n = ::write(m_maestro, bytes.constData() + hecho, size_t(bytes.size() - hecho));
        // The master does not block, so a full buffer shows as EAGAIN and is tried again after 1
        // ms; a partial write goes on from hecho.
        if (n > 0)
            hecho += n;
        else if (n < 0 && errno != EAGAIN && errno != EINTR)
            return;
        else
            QThread::msleep(1);
    }
}

void ServidorEmulado::LeeSerie()
{
    char buf[4096];
    ssize_t n;
    while ((n = ::read(m_maestro, buf, sizeof buf)) > 0)
        m_serie->reensamblador.Agrega(QByteArray(buf, n));
    QByteArray carga;
    for (;;) {
        const auto resultado = m_serie->reensamblador.Siguiente(carga);
        if (resultado == ReensambladorTcp::Invalida) {
            // The terminal cannot be hung up like a TCP connection, so the damaged bytes are
            // dropped and the link stays open.
            m_serie->reensamblador.Vacia();
            return;
        }
        if (resultado == ReensambladorTcp::Falta)
            return;
        if (m_serie->muerto && LeeU16(carga, 0) != CmdConecta)
            continue;
        m_serie->muerto = false;
        SesionEmulada::Respuesta r;
        if (!Atiende(*m_serie->sesion, carga, r))
            continue;
        EscribeFlujo([this](const QByteArray& b) { EscribeSerie(b); }, [] { return true; }, r);
        m_serie->muerto = r.corta;
    }
}
