#pragma once

#include <QByteArray>

// Cuts a byte stream (TCP or serial) into frame payloads. One read may carry
// several frames or part of one, so bytes wait here until a whole frame is in.
class ReensambladorTcp
{
public:
    enum Resultado
    {
        Falta,
        Completa,
        Invalida
    };

    void Agrega(const QByteArray& bytes) { m_pendiente += bytes; }
    // The next whole payload, Falta while more bytes are needed, Invalida when
    // the stream holds no frame start or an impossible length; the stream is
    // unusable after that.
    Resultado Siguiente(QByteArray& carga);
    qsizetype Pendientes() const { return m_pendiente.size(); }
    void Vacia() { m_pendiente.clear(); }

private:
    QByteArray m_pendiente;
};
