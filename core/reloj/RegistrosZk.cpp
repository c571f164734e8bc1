#include "reloj/RegistrosZk.h"

#include "comun/Formatos.h"
#include "reloj/AtencionPorTramos.h"
#include "reloj/ProtocoloZk.h"

#include <QDate>

using ProtocoloZk::LeeU16;
using ProtocoloZk::LeeU32;
using ProtocoloZk::PoneU16;
using ProtocoloZk::PoneU32;

namespace RegistrosZk {

bool FechaHoraZk::EsValida() const
{
    return QDate::isValid(anio, mes, dia) && hora >= 0 && hora < 24 && minuto >= 0 && minuto < 60 && segundo >= 0 &&
           segundo < 60;
}

QString FechaHoraZk::Texto() const
{
    return QString::asprintf("%04d-%02d-%02d %02d:%02d:%02d", anio, mes, dia, hora, minuto, segundo);
}

FechaHoraZk DecodificaHora(quint32 t)
{
    FechaHoraZk f;
    f.segundo = int(t % 60);
    t /= 60;
    f.minuto = int(t % 60);
    t /= 60;
    f.hora = int(t % 24);
    t /= 24;
    f.dia = int(t % 31) + 1;
    t /= 31;
    f.mes = int(t % 12) + 1;
    t /= 12;
    f.anio = int(t) + 2000;
    return f;
}

quint32 CodificaHora(const FechaHoraZk& f)
{
    const quint32 dias = quint32(f.anio % 100) * 372 + quint32(f.mes - 1) * 31 + quint32(f.dia - 1);
    return dias * 86400 + quint32((f.hora * 60 + f.minuto) * 60 + f.segundo);
}

bool CodificaHora(const QDateTime& t, quint32& codificada)
{
    const QDate d = t.date();
    const QTime h = t.time();
    if (!d.isValid() || d.year() < 2000 || d.year() > 2099)
        return false;
    codificada = CodificaHora(FechaHoraZk{d.year(), d.month(), d.day(), h.hour(), h.minute(), h.second()});
    return true;
}

namespace {

// A fixed text field, up to its first NUL.
QString Texto(const QByteArray& r, int pos, int largo)
{
    QByteArray b = r.mid(pos, largo);
    const qsizetype nul = b.indexOf('\0');
    if (nul >= 0)
        b.truncate(nul);
    return Formatos::De1252(b);
}

void PoneTexto(QByteArray& r, int pos, int largo, const QString& s)
{
    const QByteArray b = Formatos::A1252(s).left(largo);
    for (int i = 0; i < b.size(); ++i)
        r[pos + i] = b[i];
}

// 16-byte records: sources name bytes 8 and 9 either way round. The state is
// normally 0..5, so when byte 9 leaves that range and byte 8 stays in it, the
// dataset has them swapped. This is the one place that decides it.
bool EstadoEnByte8(const QByteArray& registros, int tamano)
{
    bool noveno = true, octavo = true;
    for (qsizetype p = 0; p + tamano <= registros.size(); p += tamano) {
        noveno = noveno && quint8(registros[p + 9]) <= 5;
        octavo = octavo && quint8(registros[p + 8]) <= 5;
    }
    return !noveno && octavo;
}

} // namespace

bool DecodificaFichadas(const QByteArray& registros, int tamano, QList<FichadaZk>& salida,
                        const std::function<void()>& atiende)
{
    if (!(tamano == 8 || tamano == 16 || tamano >= 40) || registros.size() % tamano != 0)
        return false;
    const bool estado8 = tamano == 16 && EstadoEnByte8(registros, tamano);
    AtencionPorTramos atencion(atiende);
    for (qsizetype p = 0; p + tamano <= registros.size(); p += tamano) {
        atencion.Paso();
        const QByteArray r = registros.mid(p, tamano);
        FichadaZk f;
        if (tamano == 8) {
            f.uid = LeeU16(r, 0);
            f.enrolamiento = QString::number(f.uid);
            f.estado = quint8(r[2]);
            f.verificacion = quint8(r[3]);
            f.momento = DecodificaHora(LeeU32(r, 4));
        } else if (tamano == 16) {
            f.enrolamiento = QString::number(LeeU32(r, 0));
            f.momento = DecodificaHora(LeeU32(r, 4));
            f.verificacion = quint8(r[estado8 ? 9 : 8]);
            f.estado = quint8(r[estado8 ? 8 : 9]);
            f.codigoTrabajo = LeeU32(r, 12);
        } else {
            f.uid = LeeU16(r, 0);
            f.enrolamiento = Texto(r, 2, 24);
            f.verificacion = quint8(r[26]);
            f.momento = DecodificaHora(LeeU32(r, 27));
            f.estado = quint8(r[31]);
        }
        salida.append(f);
    }
    return true;
}

QByteArray CodificaFichada(const FichadaZk& f, int tamano)
{
    QByteArray r(tamano, '\0');
    const quint32 t = CodificaHora(f.momento);
    if (tamano == 8) {
        PoneU16(r, 0, f.uid);
        r[2] = char(f.estado);
        r[3] = char(f.verificacion);
        PoneU32(r, 4, t);
    } else if (tamano == 16) {
        PoneU32(r, 0, f.enrolamiento.toUInt());
        PoneU32(r, 4, t);
        r[8] = char(f.verificacion);
        r[9] = char(f.estado);
        PoneU32(r, 12, f.codigoTrabajo);
    } else {
        PoneU16(r, 0, f.uid);
        PoneTexto(r, 2, 24, f.enrolamiento);
        r[26] = char(f.verificacion);
        PoneU32(r, 27, t);
        r[31] = char(f.estado);
    }
    return r;
}

bool DecodificaUsuarios(const QByteArray& registros, int tamano, QList<UsuarioZk>& salida,
                        const std::function<void()>& atiende)
{
    if ((tamano != 28 && tamano != 72) || registros.size() % tamano != 0)
        return false;
    AtencionPorTramos atencion(atiende);
    for (qsizetype p = 0; p + tamano <= registros.size(); p += tamano) {
        atencion.Paso();
        const QByteArray r = registros.mid(p, tamano);
        UsuarioZk u;
        u.uid = LeeU16(r, 0);
        u.privilegio = quint8(r[2]);
        if (tamano == 28) {
            u.clave = Texto(r, 3, 5);
            u.nombre = Texto(r, 8, 8);
            u.tarjeta = LeeU32(r, 16);
            u.grupo = quint8(r[21]);
            u.enrolamiento = QString::number(LeeU32(r, 24));
        } else {
            u.clave = Texto(r, 3, 8);
            u.nombre = Texto(r, 11, 24);
            u.tarjeta = LeeU32(r, 35);
            u.enrolamiento = Texto(r, 48, 24);
        }
        salida.append(u);
    }
    return true;
}

QByteArray CodificaUsuario(const UsuarioZk& u, int tamano)
{
    QByteArray r(tamano, '\0');
    PoneU16(r, 0, u.uid);
    r[2] = char(u.privilegio);
    if (tamano == 28) {
        PoneTexto(r, 3, 5, u.clave);
        PoneTexto(r, 8, 8, u.nombre);
        PoneU32(r, 16, u.tarjeta);
        r[21] = char(u.grupo);
        PoneU32(r, 24, u.enrolamiento.toUInt());
    } else {
        PoneTexto(r, 3, 8, u.clave);
        PoneTexto(r, 11, 24, u.nombre);
        PoneU32(r, 35, u.tarjeta);
        // Bytes 39..47 (group, time zones) disagree between sources: zeros.
        PoneTexto(r, 48, 24, u.enrolamiento);
    }
    return r;
}

int NivelPrivilegio(quint8 b)
{
    const int nivel = (b >> 1) & 7;
    if (nivel >= 7)
        return 3;
    if (nivel >= 3)
        return 2;
    return nivel >= 1 ? 1 : 0;
}

bool Habilitado(quint8 b)
{
    return (b & 1) == 0;
}

quint8 BytePrivilegio(int nivel, bool habilitado)
{
    static const quint8 bytes[4] = {0, 2, 6, 14};
    return quint8(bytes[qBound(0, nivel, 3)] | (habilitado ? 0 : 1));
}

int TamanoRegistro(quint32 total, qint32 cuenta, const QList<int>& permitidos)
{
    if (cuenta <= 0 || total % quint32(cuenta) != 0)
        return 0;
    const quint32 t = total / quint32(cuenta);
    for (int p : permitidos)
        if (quint32(p) == t || (p == 40 && t > 40 && t <= 64))
            return int(t);
    return 0;
}

bool ContadorEstado(const QByteArray& tamanos, int contador, qint32& valor)
{
    static const int posiciones[13] = {-1, 48, PosUsuarios, PosHuellas, 52, 40, PosFichadas, 56, 60, 64, 68, 72, 76};
    if (contador < 1 || contador > 12 || tamanos.size() < posiciones[contador] + 4)
        return false;
    valor = qint32(LeeU32(tamanos, posiciones[contador]));
    return true;
}

} // namespace RegistrosZk
