#pragma once

#include <QByteArray>
#include <QtGlobal>

// Frames of the clocks' standalone protocol: the command header, its checksum,
// the TCP envelope and the communication key. Pure functions over bytes, so the
// emulator and the fuzz target share them with the control.
namespace ProtocoloZk {

enum Comando : quint16
{
    CmdOpcionesLeer = 11,
    CmdBorraFichadas = 15,
    CmdBorraAdministradores = 20,
    CmdUsuarioEscribe = 8,
    CmdPlantillaLee = 9,
    CmdUsuarioBorra = 18,
    CmdPlantillaBorra = 19,
    CmdTamanos = 50,
    CmdPlantillaEscribe = 87,
    CmdFijaHora = 202,
    CmdConecta = 1000,
    CmdSale = 1001,
    CmdHabilita = 1002,
    CmdDeshabilita = 1003,
    CmdRefresca = 1013,
    CmdAutentica = 1102,
    CmdPreparaDatos = 1500,
    CmdDatos = 1501,
    CmdLiberaDatos = 1502,
    CmdPreparaBuffer = 1503,
    CmdLeeBuffer = 1504,
    RespOk = 2000,
    RespError = 2001,
    RespDatos = 2002,
    RespNoAutorizado = 2005,
};

// The bulk datasets, as (command, fct, ext) of PREPARE_BUFFER.
struct Conjunto
{
    quint16 comando;
    quint32 fct;
    quint32 ext;
};
inline constexpr Conjunto ConjuntoFichadas{13, 0, 0};
inline constexpr Conjunto ConjuntoUsuarios{9, 5, 0};
inline constexpr Conjunto ConjuntoPlantillas{7, 2, 0};

inline constexpr int TamanoCabecera = 8;
inline constexpr int TamanoSobreTcp = 8;
// Largest payload we accept from a peer; a 100 000-punch dataset is 4 MB.
inline constexpr quint32 MaximoCarga = 64u * 1024u * 1024u;
// Chunk sizes of READ_BUFFER, and the data bytes of one UDP DATA datagram.
inline constexpr quint32 TrozoTcp = 0xFFC0;
inline constexpr quint32 TrozoUdp = 16 * 1024;
inline constexpr int DatosPorDatagrama = 1024;

struct Trama
{
    quint16 comando = 0;
    quint16 suma = 0;
    quint16 sesion = 0;
    quint16 respuesta = 0;
    QByteArray datos;
};

// One's-complement 16-bit sum over the payload with its checksum field taken as zero.
quint16 Suma(const QByteArray& carga);

// The payload of a frame with its checksum filled in.
QByteArray ArmaCarga(quint16 comando, quint16 sesion, quint16 respuesta, const QByteArray& datos = {});
QByteArray ArmaCarga(const Trama& t);

// Splits a payload; false when it is shorter than a header. The checksum is not
// checked here: SumaValida says whether it holds.
bool LeeCarga(const QByteArray& carga, Trama& t);
bool SumaValida(const QByteArray& carga);

// "50 50 82 7D", the u32 length, the payload.
QByteArray EnvuelveTcp(const QByteArray& carga);

// The four key bytes of AUTH for a key and the session the device gave.
QByteArray BytesClave(quint32 clave, quint16 sesion, quint8 ticks = 50);
// Whether four received key bytes were built from this key and session,
// whatever ticks the sender used (byte 2 carries it in the clear).
bool ClaveCoincide(const QByteArray& bytes, quint32 clave, quint16 sesion);

// Little-endian readers that answer 0 past the end, so a short reply cannot overrun.
quint16 LeeU16(const QByteArray& b, qsizetype pos);
quint32 LeeU32(const QByteArray& b, qsizetype pos);
void PoneU16(QByteArray& b, qsizetype pos, quint16 v);
void PoneU32(QByteArray& b, qsizetype pos, quint32 v);
QByteArray U16(quint16 v);
QByteArray U32(quint32 v);

} // namespace ProtocoloZk
