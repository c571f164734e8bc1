#pragma once

#include "reloj/EnlaceZk.h"
#include "reloj/ReensambladorTcp.h"

#include <QIODevice>
#include <memory>

class QAbstractSocket;

// A clock link over a byte stream: a TCP socket or a serial port.
class EnlaceFlujo final : public EnlaceZk
{
public:
    explicit EnlaceFlujo(std::unique_ptr<QIODevice> dispositivo);
    ~EnlaceFlujo() override;

    // atiende, when given, is called while the connection is awaited.
    static std::unique_ptr<EnlaceFlujo> AbreTcp(const QString& direccion, quint16 puerto, int esperaMs, QString& error,
                                                const std::function<void()>& atiende = {});
    static std::unique_ptr<EnlaceFlujo> AbreSerie(const QString& ruta, qint32 baudios, QString& error);

    bool Envia(const QByteArray& carga, QString& error) override;
    bool Recibe(QByteArray& carga, int esperaMs, QString& error) override;
    bool EsDatagrama() const override { return false; }
    quint32 CaudalMinimo() const override { return m_caudalMinimo; }

    // What went wrong with a socket, in the words the run log uses.
    static QString TextoError(const QAbstractSocket& s);

private:
    bool Vivo() const;

    std::unique_ptr<QIODevice> m_dispositivo;
    quint32 m_caudalMinimo = CaudalRed;
    ReensambladorTcp m_reensamblador;
};
