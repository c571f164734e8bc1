#pragma once

#include <QByteArray>
#include <QDateTime>
#include <QList>
#include <QString>
#include <functional>

// The clocks' record layouts and their time encoding. Everything here decodes
// bytes from a device, so it never trusts a length and never throws.
namespace RegistrosZk {

// A date and time as the clock sent it. Real devices send impossible dates
// (30 February); they stay as fields and text so the punch is not lost.
struct FechaHoraZk
{
    int anio = 2000, mes = 1, dia = 1, hora = 0, minuto = 0, segundo = 0;
    bool EsValida() const;
    // "yyyy-MM-dd HH:mm:ss" of the fields as they are, valid or not.
    QString Texto() const;
    bool operator==(const FechaHoraZk&) const = default;
};

FechaHoraZk DecodificaHora(quint32 t);
// Encodes the fields as they are (the emulator stores impossible dates this way).
quint32 CodificaHora(const FechaHoraZk& f);
// False for a moment outside 2000-2099, which the encoding cannot hold.
bool CodificaHora(const QDateTime& t, quint32& codificada);

struct FichadaZk
{
    quint16 uid = 0;
    QString enrolamiento; // the user id text; for 8-byte records the uid in digits
    int verificacion = 0;
    int estado = 0;
    FechaHoraZk momento;
    quint32 codigoTrabajo = 0;
};

// Steps through the records by the computed size: 8, 16, or 40 and more (some
// firmware sends 49). False when the size is none of these or does not divide.
// atiende, when given, is called in slices while a long dataset is decoded.
bool DecodificaFichadas(const QByteArray& registros, int tamano, QList<FichadaZk>& salida,
                        const std::function<void()>& atiende = {});
// One record of 8, 16 or 40 bytes.
QByteArray CodificaFichada(const FichadaZk& f, int tamano);

struct UsuarioZk
{
    quint16 uid = 0;
    quint8 privilegio = 0; // the device byte: bit 0 disabled, bits 1-3 the level
    QString clave;
    QString nombre;
    quint32 tarjeta = 0;
    quint8 grupo = 1;
    QString enrolamiento; // the user id (a number on 28-byte clocks)
};

bool DecodificaUsuarios(const QByteArray& registros, int tamano, QList<UsuarioZk>& salida,
                        const std::function<void()>& atiende = {});
QByteArray CodificaUsuario(const UsuarioZk& u, int tamano);

// Privilege 0..3 (user, enroller, admin, supervisor) to and from the device byte.
int NivelPrivilegio(quint8 b);
bool Habilitado(quint8 b);
quint8 BytePrivilegio(int nivel, bool habilitado);

// The record size of a dataset: its byte total divided by the record count,
// when that gives one of the sizes allowed; 0 otherwise.
int TamanoRegistro(quint32 total, qint32 cuenta, const QList<int>& permitidos);

// A status counter out of the FREE_SIZES reply: 1 admins, 2 users,
// 3 fingerprints, 4 passwords, 5 operation records, 6 punches, 7-9 capacities
// (fingerprints, users, punches), 10-12 what is left of them.
bool ContadorEstado(const QByteArray& tamanos, int contador, qint32& valor);
inline constexpr int PosUsuarios = 16, PosHuellas = 24, PosFichadas = 32;

} // namespace RegistrosZk
