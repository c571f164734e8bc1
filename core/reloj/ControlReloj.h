#pragma once

#include "comun/Fallo.h"

#include <QString>
#include <functional>

// The clock control each window owns: every operation the program asks of a
// clock. ByN clocks take enrolment numbers as numbers, Color clocks as text.
// No call throws or crashes; a failed call answers false and leaves its reason
// in UltimoFallo() for the log.
class ControlReloj
{
public:
    virtual ~ControlReloj() = default;

    virtual bool EstableceClaveComunicacion(qint32 clave) = 0;
    virtual bool ConectaTCP(const QString& direccion, qint32 puerto) = 0;
    // puerto is n of "COMn".
    virtual bool ConectaSerie(qint32 puerto, qint32 maquina, qint32 baudios) = 0;
    virtual void Desconecta() = 0;

    // contador 6 is the number of stored punches.
    virtual bool LeeEstado(qint32 maquina, qint32 contador, qint32& valor) = 0;
    virtual bool LeeModelo(qint32 maquina, QString& modelo) = 0;

    virtual bool PreparaLecturaFichadas(qint32 maquina) = 0;
    // UltimoFallo() of a ByN fetch that ended on an enrolment that is not a
    // whole number is ErrorEjecucion::TiposNoCoinciden: the clock holds text
    // enrolments (a Color clock).
    // True while a punch came; fechaHora is the clock's own "yyyy-MM-dd HH:mm:ss".
    virtual bool LeeFichadaByN(qint32 maquina, qint32& enrolamiento, qint32& verificacion, qint32& evento,
                               QString& fechaHora) = 0;
    virtual bool LeeFichadaColor(qint32 maquina, QString& enrolamiento, qint32& verificacion, qint32& evento,
                                 qint32& anio, qint32& mes, qint32& dia, qint32& hora, qint32& minuto, qint32& segundo,
                                 qint32& codigoTrabajo) = 0;
    virtual bool BorraFichadas(qint32 maquina) = 0;
    // A disabled clock takes no punch until it is enabled again (or until its
    // own timeout, should the link drop), so its count holds still meanwhile.
    virtual bool DeshabilitaRegistrador(qint32 maquina) = 0;
    virtual bool HabilitaRegistrador(qint32 maquina) = 0;
    virtual bool BorraAdministradores(qint32 maquina) = 0;
    // Sets the clock to the computer's time.
    virtual bool FijaFechaHora(qint32 maquina) = 0;

    virtual bool PreparaLecturaUsuarios(qint32 maquina) = 0;
    virtual bool LeeUsuarioSiguienteByN(qint32 maquina, qint32& enrolamiento, QString& nombre, QString& clave,
                                        qint32& privilegio, bool& habilitado) = 0;
    virtual bool LeeUsuarioSiguienteColor(qint32 maquina, QString& enrolamiento, QString& nombre, QString& clave,
                                          qint32& privilegio, bool& habilitado) = 0;
    virtual bool LeeUsuarioByN(qint32 maquina, qint32 enrolamiento, QString& nombre, QString& clave, qint32& privilegio,
                               bool& habilitado) = 0;
    // The Color read takes the privilege in and does not fill it.
    virtual bool LeeUsuarioColor(qint32 maquina, const QString& enrolamiento, QString& nombre, QString& clave,
                                 qint32 privilegio, bool& habilitado) = 0;
    virtual bool EscribeUsuarioByN(qint32 maquina, qint32 enrolamiento, const QString& nombre, const QString& clave,
                                   qint32 privilegio, bool habilitado) = 0;
    virtual bool EscribeUsuarioColor(qint32 maquina, const QString& enrolamiento, const QString& nombre,
                                     const QString& clave, qint32 privilegio, bool habilitado) = 0;

    // The card of the user read last, or the one the next user write takes.
    virtual qint32 NumeroTarjeta() const = 0;
    virtual void FijaNumeroTarjeta(qint32 tarjeta) = 0;

    // Templates travel as base64 text of the clock's raw bytes.
    virtual bool EscribeHuellaByN(qint32 maquina, qint32 enrolamiento, qint32 respaldo, qint32 dedo, qint32 privilegio,
                                  const QString& plantilla, qint32 bandera) = 0;
    virtual bool EscribeHuellaColor(qint32 maquina, const QString& enrolamiento, qint32 dedo,
                                    const QString& plantilla) = 0;
    virtual bool BorraHuellaByN(qint32 maquina, qint32 enrolamiento, qint32 dedo) = 0;
    virtual bool BorraHuellaColor(qint32 maquina, const QString& enrolamiento, qint32 dedo) = 0;
    virtual bool BorraUsuarioByN(qint32 maquina, qint32 enrolamiento, qint32 respaldo, qint32 tipo) = 0;
    virtual bool BorraUsuarioColor(qint32 maquina, const QString& enrolamiento, qint32 tipo) = 0;
    virtual bool LeeHuella(qint32 maquina, qint32 enrolamiento, qint32 dedo, QString& plantilla, qint32& longitud) = 0;

    // Set to 1 around a bulk upload or download, 0 otherwise.
    virtual void FijaIndicadorTransferencia(bool activo) = 0;

    // Called again and again while a call waits on the clock, so that a window
    // keeps answering; empty (the default) lets the calls block.
    virtual void FijaAtencion(std::function<void()> atiende) = 0;
    // Asked after each attention: true gives up the wait and the call it
    // belongs to (a bulk read left halfway answers false). Enabling the clock
    // again and leaving it are never given up. Empty (the default): every wait
    // runs its course.
    virtual void FijaInterrupcion(std::function<bool()> interrumpe) = 0;

    virtual Fallo UltimoFallo() const = 0;
};
