#pragma once

#include "reloj/EnlaceZk.h"

#include <QUdpSocket>
#include <memory>

// A clock link over UDP: one payload per datagram, nothing to reassemble.
class EnlaceUdp final : public EnlaceZk
{
public:
    static std::unique_ptr<EnlaceUdp> Abre(const QString& direccion, quint16 puerto, QString& error);

    bool Envia(const QByteArray& carga, QString& error) override;
    bool Recibe(QByteArray& carga, int esperaMs, QString& error) override;
    bool EsDatagrama() const override { return true; }

private:
    QUdpSocket m_socket;
};
