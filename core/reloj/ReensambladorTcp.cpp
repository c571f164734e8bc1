#include "reloj/ReensambladorTcp.h"

#include "reloj/ProtocoloZk.h"

ReensambladorTcp::Resultado ReensambladorTcp::Siguiente(QByteArray& carga)
{
    using namespace ProtocoloZk;
    static const QByteArray inicio("\x50\x50\x82\x7D", 4);
    if (m_pendiente.size() < TamanoSobreTcp)
        return m_pendiente.isEmpty() || inicio.startsWith(m_pendiente.left(4)) ? Falta : Invalida;
    if (!m_pendiente.startsWith(inicio))
        return Invalida;
    const quint32 largo = LeeU32(m_pendiente, 4);
    if (largo < quint32(TamanoCabecera) || largo > MaximoCarga)
        return Invalida;
    if (quint64(m_pendiente.size()) < quint64(TamanoSobreTcp) + largo)
        return Falta;
    carga = m_pendiente.mid(TamanoSobreTcp, largo);
    m_pendiente.remove(0, TamanoSobreTcp + largo);
    return Completa;
}
