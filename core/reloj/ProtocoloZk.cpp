#include "reloj/ProtocoloZk.h"

namespace ProtocoloZk {

quint16 LeeU16(const QByteArray& b, qsizetype pos)
{
    if (pos < 0 || pos + 2 > b.size())
        return 0;
    return quint16(quint8(b[pos]) | (quint8(b[pos + 1]) << 8));
}

quint32 LeeU32(const QByteArray& b, qsizetype pos)
{
    if (pos < 0 || pos + 4 > b.size())
        return 0;
    return quint32(LeeU16(b, pos)) | (quint32(LeeU16(b, pos + 2)) << 16);
}

void PoneU16(QByteArray& b, qsizetype pos, quint16 v)
{
    b[pos] = char(v & 0xFF);
    b[pos + 1] = char(v >> 8);
}

void PoneU32(QByteArray& b, qsizetype pos, quint32 v)
{
    PoneU16(b, pos, quint16(v & 0xFFFF));
    PoneU16(b, pos + 2, quint16(v >> 16));
}

QByteArray U16(quint16 v)
{
    QByteArray b(2, '\0');
    PoneU16(b, 0, v);
    return b;
}

QByteArray U32(quint32 v)
{
    QByteArray b(4, '\0');
    PoneU32(b, 0, v);
    return b;
}

quint16 Suma(const QByteArray& carga)
{
    quint32 s = 0;
    const qsizetype n = carga.size();
    for (qsizetype i = 0; i < n; i += 2) {
        if (i == 2)
            continue; // the checksum field counts as zero
        quint32 palabra = quint8(carga[i]);
        if (i + 1 < n)
            palabra |= quint32(quint8(carga[i + 1])) << 8;
        s += palabra;
        s = (s & 0xFFFF) + (s >> 16);
    }
    s = (s & 0xFFFF) + (s >> 16);
    return quint16(~s & 0xFFFF);
}

QByteArray ArmaCarga(quint16 comando, quint16 sesion, quint16 respuesta, const QByteArray& datos)
{
    QByteArray c(TamanoCabecera, '\0');
    PoneU16(c, 0, comando);
    PoneU16(c, 4, sesion);
    PoneU16(c, 6, respuesta);
    c += datos;
    PoneU16(c, 2, Suma(c));
    return c;
}

QByteArray ArmaCarga(const Trama& t)
{
    return ArmaCarga(t.comando, t.sesion, t.respuesta, t.datos);
}

bool LeeCarga(const QByteArray& carga, Trama& t)
{
    if (carga.size() < TamanoCabecera)
        return false;
    t.comando = LeeU16(carga, 0);
    t.suma = LeeU16(carga, 2);
    t.sesion = LeeU16(carga, 4);
    t.respuesta = LeeU16(carga, 6);
    t.datos = carga.mid(TamanoCabecera);
    return true;
}

bool SumaValida(const QByteArray& carga)
{
    return carga.size() >= TamanoCabecera && LeeU16(carga, 2) == Suma(carga);
}

QByteArray EnvuelveTcp(const QByteArray& carga)
{
    QByteArray b("\x50\x50\x82\x7D", 4);
    b += U32(quint32(carga.size()));
    b += carga;
    return b;
}

namespace {

quint32 InvierteBits(quint32 v)
{
    quint32 r = 0;
    for (int i = 0; i < 32; ++i) {
        r = (r << 1) | (v & 1);
        v >>= 1;
    }
    return r;
}

} // namespace

QByteArray BytesClave(quint32 clave, quint16 sesion, quint8 ticks)
{
    const quint32 k = InvierteBits(clave) + sesion;
    QByteArray b = U32(k);
    static const char zkso[] = "ZKSO";
    for (int i = 0; i < 4; ++i)
        b[i] = char(b[i] ^ zkso[i]);
    const QByteArray cambiada = b.mid(2, 2) + b.left(2);
    b = cambiada;
    b[0] = char(b[0] ^ ticks);
    b[1] = char(b[1] ^ ticks);
    b[2] = char(ticks);
    b[3] = char(b[3] ^ ticks);
    return b;
}

bool ClaveCoincide(const QByteArray& bytes, quint32 clave, quint16 sesion)
{
    if (bytes.size() < 4)
        return false;
    return bytes.left(4) == BytesClave(clave, sesion, quint8(bytes[2]));
}

} // namespace ProtocoloZk
