/*
 * Wraps one clock control behind its own interface, so the code under test uses it like any other
 * ControlReloj. A test builds it around the real control, sets `falla` if something must fail,
 * runs its code and then examines `llamadas` or Llamadas(). Operations that go through Anota are
 * defined out of line; those forwarded inline leave no line and cannot be refused.
 */
#pragma once

#include "reloj/ControlReloj.h"

#include <QStringList>
#include <functional>

// Passes every call on to a real clock control and writes down each call with
// its arguments, e.g. "ConectaTCP(127.0.0.1,4370)". A call that `falla` names
// answers false without reaching the clock: the way to test a clock that stops
// answering one read.
class ControlRelojGrabado final : public ControlReloj
{
public:
    // Keeps a reference and does not own the control, which must outlive this object. Building it
    // makes no call to the clock.
    explicit ControlRelojGrabado(ControlReloj& real) : m_real(real) {}

    // The calls so far by name alone; with a filter, only those names.
    QStringList Llamadas(const QStringList& solo = {}) const;

    // Full lines in call order, refused ones included. Nothing here empties it, so a test that
    // checks a second phase clears it first.
    QStringList llamadas;
    // Gets the full line, arguments included, and answers true to refuse it; comparing with the
    // bare name "LeeEstado" would match nothing. It is asked once per recorded call, so it may
    // keep a count of its own.
    std::function<bool(const QString& llamada)> falla;

    bool EstableceClaveComunicacion(qint32 clave) override;
    bool ConectaTCP(const QString& direccion, qint32 puerto) override;
    bool ConectaSerie(qint32 puerto, qint32 maquina, qint32 baudios) override;
    void Desconecta() override;
    bool LeeEstado(qint32 maquina, qint32 contador, qint32& valor) override;
    bool LeeModelo(qint32 maquina, QString& modelo) override;
    bool PreparaLecturaFichadas(qint32 maquina) override;
    bool LeeFichadaByN(qint32 maquina, qint32& enrolamiento, qint32& verificacion, qint32& evento,
                       QString& fechaHora) override;
    bool LeeFichadaColor(qint32 maquina, QString& enrolamiento, qint32& verificacion, qint32& evento, qint32& anio,
                         qint32& mes, qint32& dia, qint32& hora, qint32& minuto, qint32& segundo,
                         qint32& codigoTrabajo) override;
    bool BorraFichadas(qint32 maquina) override;
    bool DeshabilitaRegistrador(qint32 maquina) override;
    bool HabilitaRegistrador(qint32 maquina) override;
    bool BorraAdministradores(qint32 maquina) override;
    bool FijaFechaHora(qint32 maquina) override;
    bool PreparaLecturaUsuarios(qint32 maquina) override;
    bool LeeUsuarioSiguienteByN(qint32 maquina, qint32& enrolamiento, QString& nombre, QString& clave,
                                qint32& privilegio, bool& habilitado) override;
    bool LeeUsuarioSiguienteColor(qint32 maquina, QString& enrolamiento, QString& nombre, QString& clave,
                                  qint32& privilegio, bool& habilitado) override;
    bool LeeUsuarioByN(qint32 maquina, qint32 enrolamiento, QString& nombre, QString& clave, qint32& privilegio,
                       bool& habilitado) override;
    bool LeeUsuarioColor(qint32 maquina, const QString& enrolamiento, QString& nombre, QString& clave,
                         qint32 privilegio, bool& habilitado) override;
    bool EscribeUsuarioByN(qint32 maquina, qint32 enrolamiento, const QString& nombre, const QString& clave,
                           qint32 privilegio, bool habilitado) override;
    bool EscribeUsuarioColor(qint32 maquina, const QString& enrolamiento, const QString& nombre, const QString& clave,
                             qint32 privilegio, bool habilitado) override;
    // Forwarded without a line: it can be read freely without altering the sequence a test
    // compares.
    qint32 NumeroTarjeta() const override { return m_real.NumeroTarjeta(); }
    void FijaNumeroTarjeta(qint32 tarjeta) override;
    bool EscribeHuellaByN(qint32 maquina, qint32 enrolamiento, qint32 respaldo, qint32 dedo, qint32 privilegio,
                          const QString& plantilla, qint32 bandera) override;
    bool EscribeHuellaColor(qint32 maquina, const QString& enrolamiento, qint32 dedo,
                            const QString& plantilla) override;
    bool BorraHuellaByN(qint32 maquina, qint32 enrolamiento, qint32 dedo) override;
    bool BorraHuellaColor(qint32 maquina, const QString& enrolamiento, qint32 dedo) override;
    bool BorraUsuarioByN(qint32 maquina, qint32 enrolamiento, qint32 respaldo, qint32 tipo) override;
    bool BorraUsuarioColor(qint32 maquina, const QString& enrolamiento, qint32 tipo) override;
    bool LeeHuella(qint32 maquina, qint32 enrolamiento, qint32 dedo, QString& plantilla, qint32& longitud) override;
    void FijaIndicadorTransferencia(bool activo) override;
    // Not recorded: it is how the caller waits, not a call to the clock.
    void FijaAtencion(std::function<void()> atiende) override { m_real.FijaAtencion(std::move(atiende)); }
    // Left out of the record for the same reason as FijaAtencion, and moved on because the
    // function was received by value.
    void FijaInterrupcion(std::function<bool()> interrumpe) override { m_real.FijaInterrupcion(std::move(interrumpe)); }
    // Comes straight from the real control, which knows nothing of a call refused by `falla`:
    // after such a refusal this still tells of whatever that control did before.
    Fallo UltimoFallo() const override { return m_real.UltimoFallo(); }

private:
    // Records the call; false when the test wants it to fail.
    bool Anota(const QString& llamada);

    // Not owned; it has to stay alive as long as this wrapper is used.
    ControlReloj& m_real;
};
