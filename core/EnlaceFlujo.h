/*
 * Pairs one open device with the reassembler for its incoming bytes, behind the payload interface
 * shared with UDP.
 */
#pragma once

#include "EnlaceZk.h"
#include "ReensambladorTcp.h"

#include <QIODevice>
#include <memory>

// A clock link over a byte stream: a TCP socket or a serial port.
class EnlaceFlujo final : public EnlaceZk
{
public:
    // Takes ownership. The device must not be null and should already be open, because nothing
    // here opens it.
    explicit EnlaceFlujo(std::unique_ptr<QIODevice> dispositivo);
    ~EnlaceFlujo() override;

    static std::unique_ptr<EnlaceFlujo> AbreTcp(const QString& direccion, quint16 puerto, int esperaMs, QString& error);
    static std::unique_ptr<EnlaceFlujo> AbreSerie(const QString& ruta, qint32 baudios, QString& error);

    bool Envia(const QByteArray& carga, QString& error) override;
    bool Recibe(QByteArray& carga, int esperaMs, QString& error) override;
    bool EsDatagrama() const override { return false; }

private:
    bool Vivo() const;

    std::unique_ptr<QIODevice> m_dispositivo;
    // Kept between calls to Recibe.
    ReensambladorTcp m_reensamblador;
};
