/*
 * Declares a ControlReloj that wraps another one, so code written against the interface can be
 * given the wrapper without knowing. A test builds it around a control, hands it over and
 * afterwards reads llamadas, directly or through Llamadas. The two const getters, NumeroTarjeta
 * and UltimoFallo, are forwarded without leaving a name. Nothing here empties the list, so a test
 * with several stages has to clear it between them or compare the whole sequence.
 */
#pragma once

#include "ControlReloj.h"

#include <QStringList>

// Stands between a window and a real clock control: every call goes through to
// it and its name is noted, so a test sees calls that never reach the wire.
class ControlRelojEspia final : public ControlReloj
{
public:
    // Keeps only a reference and makes no call on it, so the object passed in must outlive the
    // spy.
    explicit ControlRelojEspia(ControlReloj& real) : m_real(real) {}

    // The calls so far, by name; with a filter, only those names.
    QStringList Llamadas(const QStringList& solo = {}) const;
    // Oldest call first, one entry per call, repeats included. It is public, so a test can also
    // empty it to start from a given point.
    QStringList llamadas;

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
    // Being const, it can't append to llamadas, so asking for the number leaves the sequence as it
    // was.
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
    // Asks the real control at that moment and is not noted, so checking for a failure after each
    // call does not change the list.
    Fallo UltimoFallo() const override { return m_real.UltimoFallo(); }

private:
    // resultado is computed by the caller before this body runs, which is why passing the real
    // call as the argument is enough to forward it. R is deduced from that call, so the answer
    // keeps its type. nombre is read as Latin-1, which suits the plain ASCII method names used.
    template <typename R> R Nota(const char* nombre, R resultado)
    {
        llamadas.append(QLatin1String(nombre));
        return resultado;
    }

    ControlReloj& m_real;
};
