#pragma once

#include "reloj/ControlReloj.h"
#include "reloj/RegistrosZk.h"

#include <QList>
#include <memory>
#include <optional>

class FuenteTiempo;
class SesionZk;

// The clock control over the clocks' own protocol: TCP or UDP on the port the
// caller gives, or the same frames over a serial port.
class ControlZk final : public ControlReloj
{
public:
    enum class Red
    {
        Automatica,
        Tcp,
        Udp
    }; // Automatica: TCP, and UDP when TCP is refused

    // rutaSerie, when given, replaces the "COMn" device (a pty in the tests).
    explicit ControlZk(const FuenteTiempo& tiempo, QString rutaSerie = {});
    ~ControlZk() override;

    void FijaRed(Red red) { m_red = red; }
    void FijaRutaSerie(const QString& ruta) { m_rutaSerie = ruta; }
    // The longest wait for one answer of the clock.
    void FijaEsperaMs(int ms);
    // "COMn" as a device path: /dev/ttyS(n-1).
    static QString RutaDePuerto(qint32 puerto);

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

    qint32 NumeroTarjeta() const override { return m_tarjeta; }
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
    void FijaAtencion(std::function<void()> atiende) override;
    void FijaInterrupcion(std::function<bool()> interrumpe) override;

    Fallo UltimoFallo() const override { return m_fallo; }

private:
    using UsuarioZk = RegistrosZk::UsuarioZk;

    bool Falla(const QString& texto);
    bool FallaSesion(const QString& paso);
    bool Conectado();
    bool Inicia(std::unique_ptr<class EnlaceZk> enlace);
    bool OrdenYRefresca(quint16 comando, const QByteArray& datos, const QString& paso);
    bool Tamanos(QByteArray& tamanos);
    bool Deshabilita();
    bool Habilita();
    // The clock's users; kept for the whole exchange while a transfer is on.
    bool Usuarios(QList<UsuarioZk>*& lista);
    bool LeeUsuarios(QList<UsuarioZk>& lista);
    const UsuarioZk* BuscaUsuario(const QList<UsuarioZk>& lista, const QString& enrolamiento) const;
    bool LeeUsuario(const QString& enrolamiento, QString& nombre, QString& clave, qint32* privilegio, bool& habilitado);
    bool EscribeUsuario(const QString& enrolamiento, const QString& nombre, const QString& clave, qint32 privilegio,
                        bool habilitado, int tamanoSinUsuarios);
    bool EscribeHuella(const QString& enrolamiento, qint32 dedo, const QString& plantilla);
    bool BorraHuella(const QString& enrolamiento, qint32 dedo);
    bool BorraUsuario(const QString& enrolamiento);
    bool UidDe(const QString& enrolamiento, quint16& uid);
    const RegistrosZk::FichadaZk* SiguienteFichada();
    const UsuarioZk* SiguienteUsuario();

    const FuenteTiempo& m_tiempo;
    QString m_rutaSerie;
    Red m_red = Red::Automatica;
    int m_esperaMs = 10000;
    std::function<void()> m_atiende;
    std::function<bool()> m_interrumpe;
    quint32 m_clave = 0;
    std::unique_ptr<SesionZk> m_sesion;
    Fallo m_fallo;

    QList<RegistrosZk::FichadaZk> m_fichadas;
    qsizetype m_proximaFichada = 0;
    QList<UsuarioZk> m_leidos;
    qsizetype m_proximoUsuario = 0;
    std::optional<QList<UsuarioZk>> m_usuarios; // while a transfer is on
    int m_tamanoUsuario = 0;                    // 28 or 72 once a read told us

    qint32 m_tarjeta = 0;
    bool m_tarjetaFijada = false;
    bool m_transferencia = false;
};
