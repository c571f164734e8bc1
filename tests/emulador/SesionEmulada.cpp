/*
 * Works out what the emulated clock answers to each payload. Atiende holds the data mutex
 * throughout, and the private methods rely on that: Responde decodes the payload, checks session
 * and authentication and runs the command on the shared data, then Entorpece may spoil the
 * finished answer as the options ask. Some work spans several commands and is kept in the session
 * meanwhile: a chunked read takes CmdPreparaBuffer and then CmdLeeBuffer, and a template upload
 * takes CmdPreparaDatos, CmdDatos and then CmdPlantillaEscribe.
 */
#include "SesionEmulada.h"

#include "comun/Formatos.h"

#include <QAtomicInt>
#include <algorithm>
#include <utility>

using namespace ProtocoloZk;
using namespace RegistrosZk;

namespace {
// Shared by every session in the process, and atomic because each emulator runs in a thread of its
// own.
QAtomicInt proximaSesion(0x3A00);
}

QByteArray SesionEmulada::Trama(quint16 comando, const QByteArray& datos) const
{
    return ArmaCarga(comando, m_sesion, m_respuesta, datos);
}

void SesionEmulada::Datos(Respuesta& r, const QByteArray& datos, bool entero) const
{
    // The lower bound of 1 makes empty data still give one frame, and keeps the step for whole
    // data above 0.
    const qsizetype paso = m_datagramas && !entero ? DatosPorDatagrama : qMax<qsizetype>(datos.size(), 1);
    for (qsizetype p = 0; p < qMax<qsizetype>(datos.size(), 1); p += paso) {
        QByteArray c = Trama(CmdDatos, datos.mid(p, paso));
        if (m_datos.opciones.sumaErronea)
            PoneU16(c, 2, quint16(~Suma(c)));
        r.cargas.append(c);
    }
}

QByteArray SesionEmulada::Tamanos() const
{
    QByteArray t(92, '\0');
    int admins = 0, claves = 0;
    for (const UsuarioZk& u : m_datos.usuarios) {
        admins += NivelPrivilegio(u.privilegio) > 0;
        claves += !u.clave.isEmpty();
    }
    PoneU32(t, PosUsuarios, quint32(m_datos.usuarios.size()));
    PoneU32(t, PosHuellas, quint32(m_datos.plantillas.size()));
    PoneU32(t, PosFichadas, quint32(m_datos.fichadas.size()));
    PoneU32(t, 48, quint32(admins));
    PoneU32(t, 52, quint32(claves));
    // For templates, users and punches, in that order; the free counts follow from 68 on. With 3
    // users, 5000 - 3 = 4997 is written at 72.
    const quint32 capacidades[3] = {3000, 5000, 200000};
    PoneU32(t, 56, capacidades[0]);
    PoneU32(t, 60, capacidades[1]);
    PoneU32(t, 64, capacidades[2]);
    PoneU32(t, 68, capacidades[0] - quint32(m_datos.plantillas.size()));
    PoneU32(t, 72, capacidades[1] - quint32(m_datos.usuarios.size()));
    PoneU32(t, 76, capacidades[2] - quint32(m_datos.fichadas.size()));
    return t;
}

QByteArray SesionEmulada::Opcion(const QByteArray& clave) const
{
    if (clave == "~DeviceName")
        return Formatos::A1252(m_datos.opciones.modelo);
    if (clave == "~Platform")
        return "ZEMU_TFT";
    if (clave == "~SerialNumber")
        return "EMU0000001";
    if (clave == "~ZKFPVersion")
        return "10";
    // An empty value means there is no such option, and CmdOpcionesLeer answers RespError; an
    // empty modelo ends the same way.
    return {};
}

SesionEmulada::Respuesta SesionEmulada::ConjuntoPedido(const ProtocoloZk::Trama& t)
{
    Respuesta r;
    const quint16 comando = LeeU16(t.datos, 1);
    const quint32 fct = LeeU32(t.datos, 3);
    QByteArray registros;
    const OpcionesEmulador& o = m_datos.opciones;
    if (comando == ConjuntoFichadas.comando && fct == ConjuntoFichadas.fct) {
        for (const FichadaZk& f : m_datos.fichadas)
            registros += CodificaFichada(f, o.tamanoFichada);
        m_datos.fichadasLeidas = true;
        // Arrives after registros was built, so the punch is in the clock but not in the data this
        // read returns.
        if (o.llegaTrasLectura) {
            m_datos.opciones.llegaTrasLectura = false;
            m_datos.fichadas.append(o.llegada);
        }
    } else if (comando == ConjuntoUsuarios.comando && fct == ConjuntoUsuarios.fct) {
        for (const UsuarioZk& u : m_datos.usuarios)
            registros += CodificaUsuario(u, o.tamanoUsuario);
    } else {
        r.cargas.append(Trama(RespError));
        return r;
    }
    // The leading count leaves itself out: 3 punches of 40 bytes give a count of 120 and a set of
    // 124 bytes.
    const QByteArray conjunto = U32(quint32(registros.size())) + registros;
    // A UDP datagram holds less than 64 KiB, so larger sets go in chunks there. With 40-byte
    // punches, 1499 make 59964 bytes and go whole, while 1500 make 60004 and do not.
    if (!o.troceado && (!m_datagramas || conjunto.size() <= 60000)) {
        Datos(r, conjunto, true);
        if (m_datos.opciones.cortaEnLectura) {
            // Clears itself, so the client's next try is not cut.
            m_datos.opciones.cortaEnLectura = false;
            r.corta = true;
        }
        return r;
    }
    // Kept for the CmdLeeBuffer requests that follow, so later changes to the punches or users do
    // not shift their offsets.
    m_conjunto = conjunto;
    r.cargas.append(Trama(RespOk, QByteArray(1, '\0') + U32(quint32(conjunto.size())) + U32(0)));
    return r;
}

SesionEmulada::Respuesta SesionEmulada::TrozoPedido(const ProtocoloZk::Trama& t)
{
    Respuesta r;
    const quint32 inicio = LeeU32(t.datos, 0);
    const quint32 tamano = LeeU32(t.datos, 4);
    // Added in 64 bits: in 32, an inicio of 4294967295 with a tamano of 2 would wrap to 1 and
    // could pass.
    if (t.datos.size() < 8 || tamano == 0 || quint64(inicio) + tamano > quint64(m_conjunto.size())) {
        r.cargas.append(Trama(RespError));
        return r;
    }
    r.cargas.append(Trama(CmdPreparaDatos, U32(tamano) + U32(0)));
    Datos(r, m_conjunto.mid(inicio, tamano));
    r.cargas.append(Trama(RespOk));
    // Past the first chunk when there are more, so the client holds part of the data.
    const bool ultimo = quint64(inicio) + tamano >= quint64(m_conjunto.size());
    // With 100000 bytes read by 60000, the request at 0 is answered in full and the one at 60000
    // is cut; a set read in one chunk is cut right there.
    if (m_datos.opciones.cortaEnLectura && (inicio > 0 || ultimo)) {
        m_datos.opciones.cortaEnLectura = false;
        r.corta = true;
    }
    return r;
}

SesionEmulada::Respuesta SesionEmulada::PlantillaPedida(const ProtocoloZk::Trama& t)
{
    Respuesta r;
    const auto p =
        m_datos.plantillas.constFind(qMakePair(LeeU16(t.datos, 0), int(quint8(t.datos.size() > 2 ? t.datos[2] : 0))));
    if (t.datos.size() < 3 || p == m_datos.plantillas.cend()) {
        r.cargas.append(Trama(RespError));
        return r;
    }
    r.cargas.append(Trama(CmdPreparaDatos, U32(quint32(p->size())) + U32(0)));
    Datos(r, *p);
    r.cargas.append(Trama(RespOk));
    return r;
}

SesionEmulada::Respuesta SesionEmulada::Atiende(const QByteArray& carga)
{
    QMutexLocker cerrojo(&m_datos.cerrojo);
    Respuesta r = Responde(carga);
    Entorpece(LeeU16(carga, 0), r);
    return r;
}

void SesionEmulada::Entorpece(quint16 comando, Respuesta& r) const
{
    const OpcionesEmulador& o = m_datos.opciones;
    if (r.cargas.isEmpty() || (o.ordenFalla != 0 && o.ordenFalla != comando))
        return;
    r.goteoMs = o.goteoMs;
    // At least 1, since the trickle loop advances by this amount.
    r.goteoBytes = qMax(1, o.goteoBytes);
    if (o.otraSesion && comando != CmdConecta) {
        for (QByteArray& c : r.cargas) {
            // XOR with a nonzero constant always changes the number: 0x3A00 becomes 0x605A. The
            // sum is redone afterwards, so the frame is not refused for that instead.
            PoneU16(c, 4, quint16(LeeU16(c, 4) ^ 0x5A5A));
            PoneU16(c, 2, Suma(c));
        }
    }
    if (o.viejasMs > 0) {
        QByteArray vieja = r.cargas.first();
        // One behind the request being answered, as a late reply to the previous one would be: 7
        // becomes 6, and 0 wraps to 65535.
        PoneU16(vieja, 6, quint16(LeeU16(vieja, 6) - 1));
        PoneU16(vieja, 2, Suma(vieja));
        r.cargas = {vieja};
        r.viejasMs = o.viejasMs;
        // The stale frame takes the place of the answer, so the link is not closed after it.
        r.cierra = false;
    }
}

SesionEmulada::Respuesta SesionEmulada::Responde(const QByteArray& carga)
{
    Respuesta r;
    ProtocoloZk::Trama t;
    if (!LeeCarga(carga, t))
        return r;
    // Set before any frame is built, because Trama echoes it.
    m_respuesta = t.respuesta;
    auto responde = [&](quint16 comando, const QByteArray& datos = {}) {
        r.cargas.append(Trama(comando, datos));
        return r;
    };
    if (t.comando == CmdConecta) {
        // Assigned before answering, since the header of this reply carries the new number to the
        // client.
        m_sesion = quint16(proximaSesion.fetchAndAddRelaxed(1));
        m_autenticado = m_datos.opciones.clave == 0;
        return responde(m_autenticado ? RespOk : RespNoAutorizado);
    }
    if (m_sesion == 0)
        return responde(RespNoAutorizado);
    if (t.comando == CmdAutentica) {
        m_autenticado = ClaveCoincide(t.datos, m_datos.opciones.clave, m_sesion);
        return responde(m_autenticado ? RespOk : RespNoAutorizado);
    }
    if (t.comando == CmdSale) {
        r.cierra = true;
        m_sesion = 0;
        m_autenticado = false;
        // Built from the request's session number, as m_sesion is already 0 and Trama would stamp
        // that.
        r.cargas.append(ArmaCarga(RespOk, t.sesion, m_respuesta));
        return r;
    }
    if (!m_autenticado)
        return responde(RespNoAutorizado);

    switch (t.comando) {
    case CmdHabilita:
        m_datos.habilitado = true;
        // Punches that arrived while the clock was disabled join the list now, and exchange leaves
        // esperando empty.
        m_datos.fichadas.append(std::exchange(m_datos.esperando, {}));
        return responde(RespOk);
    case CmdDeshabilita:
        m_datos.habilitado = false;
        m_datos.segundosDeshabilitado = LeeU32(t.datos, 0);
        return responde(RespOk);
    case CmdRefresca:
        return responde(RespOk);
    case CmdTamanos:
        responde(RespOk, Tamanos());
        // The counters above are already built, so this punch is not in the count the client gets.
        if (m_datos.opciones.llegaTrasEstado) {
            m_datos.opciones.llegaTrasEstado = false;
            m_datos.fichadas.append(m_datos.opciones.llegada);
        }
        if (m_datos.opciones.llegaTrasRecuento && m_datos.fichadasLeidas) {
            m_datos.opciones.llegaTrasRecuento = false;
            (m_datos.habilitado ? m_datos.fichadas : m_datos.esperando).append(m_datos.opciones.llegada);
        }
        return r;
    case CmdOpcionesLeer: {
        QByteArray clave = t.datos;
        if (clave.indexOf('\0') >= 0)
            clave.truncate(clave.indexOf('\0'));
        const QByteArray valor = Opcion(clave);
        if (valor.isEmpty())
            return responde(RespError);
        // For "~Platform" the reply is "~Platform=ZEMU_TFT" and a closing zero byte.
        return responde(RespOk, clave + '=' + valor + '\0');
    }
    case CmdFijaHora:
        if (t.datos.size() < 4)
            return responde(RespError);
        m_datos.horaFijada = LeeU32(t.datos, 0);
        return responde(RespOk);
    case CmdBorraFichadas:
        if (!m_datos.opciones.borraSinBorrar)
            m_datos.fichadas.clear();
        return responde(RespOk);
    case CmdBorraAdministradores:
        for (UsuarioZk& u : m_datos.usuarios)
            u.privilegio = BytePrivilegio(0, Habilitado(u.privilegio));
        return responde(RespOk);
    case CmdUsuarioEscribe: {
        QList<UsuarioZk> nuevo;
        // The data must be exactly one record long; the uses of nuevo[0] below depend on it.
        if (t.datos.size() != m_datos.opciones.tamanoUsuario ||
            !DecodificaUsuarios(t.datos, m_datos.opciones.tamanoUsuario, nuevo))
            return responde(RespError);
        bool hecho = false;
        for (UsuarioZk& u : m_datos.usuarios)
            if (u.uid == nuevo[0].uid) {
                u = nuevo[0];
                hecho = true;
            }
        if (!hecho)
            m_datos.usuarios.append(nuevo[0]);
        return responde(RespOk);
    }
    case CmdUsuarioBorra: {
        const quint16 uid = LeeU16(t.datos, 0);
        const qsizetype antes = m_datos.usuarios.size();
        m_datos.usuarios.removeIf([uid](const UsuarioZk& u) { return u.uid == uid; });
        if (m_datos.usuarios.size() == antes)
            return responde(RespError);
        // The user's templates go too, or a later user with the same uid would inherit them.
        for (int d = 0; d < 10; ++d)
            m_datos.plantillas.remove({uid, d});
        return responde(RespOk);
    }
    case CmdPlantillaLee:
        r = PlantillaPedida(t);
        return r;
    case CmdPlantillaBorra:
        return responde(
            m_datos.plantillas.remove(qMakePair(LeeU16(t.datos, 0), int(quint8(t.datos.size() > 2 ? t.datos[2] : 0))))
                ? RespOk
                : RespError);
    case CmdPreparaDatos:
        m_subida.clear();
        m_subida.reserve(LeeU32(t.datos, 0));
        return responde(RespOk);
    case CmdDatos:
        m_subida += t.datos;
        return responde(RespOk);
    case CmdPlantillaEscribe: {
        const quint16 uid = LeeU16(t.datos, 0);
        const int dedo = int(quint8(t.datos.size() > 2 ? t.datos[2] : 0));
        const quint16 tamano = LeeU16(t.datos, 4);
        const bool existe = std::any_of(m_datos.usuarios.cbegin(), m_datos.usuarios.cend(),
                                        [uid](const UsuarioZk& u) { return u.uid == uid; });
        // The upload must have come first: the size named here has to equal the bytes gathered by
        // CmdDatos, so an upload with a lost block is refused.
        if (t.datos.size() < 6 || !existe || dedo > 9 || tamano != m_subida.size() || tamano == 0)
            return responde(RespError);
        m_datos.plantillas.insert({uid, dedo}, m_subida);
        return responde(RespOk);
    }
    case CmdLiberaDatos:
        m_subida.clear();
        m_conjunto.clear();
        return responde(RespOk);
    case CmdPreparaBuffer:
        r = ConjuntoPedido(t);
        return r;
    case CmdLeeBuffer:
        r = TrozoPedido(t);
        return r;
    default:
        return responde(RespError);
    }
}
