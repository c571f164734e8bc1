#pragma once

#include "DatosEmulador.h"
#include "SesionEmulada.h"
#include "reloj/ReensambladorTcp.h"

#include <QHash>
#include <QObject>
#include <QSet>
#include <memory>

class QSocketNotifier;
class QTcpServer;
class QTcpSocket;
class QUdpSocket;

// The emulated clock's listeners. Lives in the emulator's own thread, so the
// control under test can block on its sockets in the test's thread.
class ServidorEmulado : public QObject
{
    Q_OBJECT

public:
    explicit ServidorEmulado(DatosEmulador& datos);
    ~ServidorEmulado() override;

public:
    quint16 EscuchaTcp(quint16 puerto);
    quint16 EscuchaUdp(quint16 puerto);
    QString AbreSerie();
    void Para();

private:
    struct Flujo
    {
        ReensambladorTcp reensamblador;
        std::unique_ptr<SesionEmulada> sesion;
        bool muerto = false; // after a drop: silent until the next CONNECT
    };

    void NuevaConexion();
    void LeeTcp(QTcpSocket* s);
    void LeeUdp();
    void LeeSerie();
    // The answer to one payload, or nothing when it is to be ignored.
    bool Atiende(SesionEmulada& sesion, const QByteArray& carga, SesionEmulada::Respuesta& r);
    void EscribeFlujo(const std::function<void(const QByteArray&)>& escribe, const std::function<bool()>& vivo,
                      const SesionEmulada::Respuesta& r);
    // Sends an answer that is held out (trickled or stale), as long as the
    // client is there and the emulator is not stopping.
    void EntregaLenta(const std::function<void(const QByteArray&)>& escribe, const std::function<bool()>& vivo,
                      const SesionEmulada::Respuesta& r, bool flujo);
    bool Pausa(int ms, const std::function<bool()>& vivo) const;
    void EscribeSerie(const QByteArray& bytes);

    DatosEmulador& m_datos;
    QTcpServer* m_tcp = nullptr;
    QUdpSocket* m_udp = nullptr;
    QHash<QTcpSocket*, Flujo*> m_conexiones;
    QHash<QString, Flujo*> m_pares; // UDP peers by address and port
    int m_maestro = -1, m_esclavo = -1;
    QSocketNotifier* m_avisoSerie = nullptr;
    std::unique_ptr<Flujo> m_serie;
};
