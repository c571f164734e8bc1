#include "personas/SubePersonasRegistrador.h"

#include "comun/BaseLocal.h"
#include "comun/Dialogos.h"
#include "comun/Fallo.h"
#include "comun/Numeros.h"
#include "personas/AvisoFalloBase.h"
#include "personas/TransferenciaRegistrador.h"
#include "registradores/AperturaRegistrador.h"
#include "registradores/Registrador.h"
#include "reloj/ControlReloj.h"

#include <QCoreApplication>
#include <QSqlQuery>
#include <QVariant>

namespace {

// One row of the upload's query: a person, and one template when they travel.
struct FilaSubida
{
    qint32 idPersona = 0;
    qint32 numero = 0;
    QString nombreCorto;
    QString fechaAlta;
    qint32 tipo = 0;
    qint32 tarjeta = 0;
    qint32 dedo = 0;
    QString plantilla;
};

Fallo LeeFila(const QSqlQuery& q, bool conHuella, FilaSubida& f)
{
    f.idPersona = q.value(0).toInt();
    f.numero = q.value(1).toInt();
    f.nombreCorto = q.value(2).toString();
    f.fechaAlta = q.value(3).toString();
    f.tipo = q.value(4).toInt();
    f.tarjeta = q.value(5).isNull() ? 0 : q.value(5).toInt();
    if (conHuella) {
        if (const Fallo fallo = Numeros::ALargo(q.value(6).toString(), f.dedo))
            return fallo;
        f.plantilla = q.value(7).toString();
    }
    return {};
}

class Subida
{
public:
    Subida(const TransferenciaRegistrador& t, const OpcionesSubida& o, const QString& clave)
        : m_t(t), m_o(o), m_clave(clave), m_byN(EsModeloByN(t.registrador)),
          m_maquina(MaquinaRegistrador(t.registrador))
    {
    }

    void Fila(const FilaSubida& f, qint32& recordada, ResultadoSubida& r)
    {
        if (m_o.huella && m_o.forzarHuella) {
            if (m_byN)
                m_t.reloj.BorraHuellaByN(1, f.numero, f.dedo);
            else
                m_t.reloj.BorraHuellaColor(m_maquina, QString::number(f.numero), f.dedo);
        }
        if (m_o.infoUsuario && f.idPersona != recordada) {
            if (EscribeUsuario(f, 1))
                InformaUsuario(f);
            else
                m_t.dialogos.Mensaje(m_byN ? QStringLiteral("error setuserinfo1")
                                           : QStringLiteral("error ssr_set userinfo"));
            recordada = f.idPersona;
            if (m_o.tarjetas)
                PasoTarjeta(f);
        }
        if (m_o.huella) {
            const bool bien =
                m_byN ? m_t.reloj.EscribeHuellaByN(1, f.numero, 1, f.dedo, f.tipo, f.plantilla, 0)
                      : m_t.reloj.EscribeHuellaColor(m_maquina, QString::number(f.numero), f.dedo, f.plantilla);
            ++(bien ? r.subidas : r.rechazadas);
            m_t.Informa(QStringLiteral("Subiendo a ") + f.nombreCorto + QStringLiteral(", idenroll: ") +
                        QString::number(f.numero) + QStringLiteral(", dedo: ") + QString::number(f.dedo) +
                        (bien ? QStringLiteral(" OK") : QStringLiteral(" ERR")));
        }
    }

private:
    bool EscribeUsuario(const FilaSubida& f, qint32 maquinaByN)
    {
        if (m_byN)
            return m_t.reloj.EscribeUsuarioByN(maquinaByN, f.numero, f.nombreCorto, m_clave, f.tipo, true);
        return m_t.reloj.EscribeUsuarioColor(m_maquina, QString::number(f.numero), f.nombreCorto, m_clave, f.tipo,
                                             true);
    }

    void InformaUsuario(const FilaSubida& f)
    {
        m_t.Informa(QStringLiteral("Subiendo a ") + f.nombreCorto + QStringLiteral(", tarjeta: ") +
                    (m_o.tarjetas ? QString::number(f.tarjeta) : QString()) + QStringLiteral(" OK"));
    }

    // The card travels with the user record: read the user, set the card, write it again.
    void PasoTarjeta(const FilaSubida& f)
    {
        QString nombre, clave;
        qint32 privilegio = 0;
        bool habilitado = false;
        const bool leido =
            m_byN ? m_t.reloj.LeeUsuarioByN(m_maquina, f.numero, nombre, clave, privilegio, habilitado)
                  : m_t.reloj.LeeUsuarioColor(m_maquina, QString::number(f.numero), nombre, clave, 0, habilitado);
        if (leido) {
            m_t.reloj.NumeroTarjeta();
            m_t.reloj.FijaNumeroTarjeta(f.tarjeta);
        } else if (m_byN) {
            m_t.dialogos.Mensaje(QStringLiteral("error get info F7"));
        }
        if (EscribeUsuario(f, m_maquina))
            InformaUsuario(f);
        else if (m_byN)
            m_t.dialogos.Mensaje(QStringLiteral("error set user imfo 2 f7"));
    }

    const TransferenciaRegistrador& m_t;
    const OpcionesSubida& m_o;
    const QString& m_clave;
    const bool m_byN;
    const qint32 m_maquina;
};

// The rows in person order, so that each person's user record goes once.
QString ConsultaSubida(bool conHuella)
{
    if (conHuella)
        return QStringLiteral("select p.idpersona, p.per_numero, p.per_nombre_corto, p.per_fecha_alta, p.per_tipo, "
                              "p.per_tarjeta, h.hue_dedo, h.hue_tmp from personas p inner join huellas h "
                              "on p.idpersona = h.idpersona order by p.idpersona, h.rowid");
    return QStringLiteral("select idpersona, per_numero, per_nombre_corto, per_fecha_alta, per_tipo, per_tarjeta "
                          "from personas order by idpersona");
}

// Walks the selected rows of the query, pumping events once per row.
template <typename F>
Fallo RecorreSeleccionadas(const TransferenciaRegistrador& t, const OpcionesSubida& o, const QList<FilaMarcada>& lista,
                           bool conHuella, bool sinFilaSeToma, F&& porFila)
{
    ConexionLocal conexion(t.rutaBase);
    if (const Fallo f = conexion.Abre())
        return f;
    QSqlQuery q(conexion.Db());
    q.setForwardOnly(true);
    if (const Fallo f = Prepara(q, ConsultaSubida(conHuella)))
        return f;
    if (const Fallo f = Ejecuta(q))
        return f;
    while (q.next()) {
        QCoreApplication::processEvents();
        FilaSubida fila;
        Fallo f = LeeFila(q, conHuella, fila);
        if (!f && PersonaSeleccionada(o.seleccion, fila.idPersona, fila.fechaAlta, lista, sinFilaSeToma, o.desde, f))
            porFila(fila);
        if (f)
            return f;
    }
    return {};
}

} // namespace

ResultadoSubida SubePersonasRegistrador(const TransferenciaRegistrador& t, const OpcionesSubida& opciones,
                                        const QList<FilaMarcada>& lista, const QString& claveUsuarioReloj)
{
    ResultadoSubida r;
    AperturaRegistrador apertura(t.reloj, t.registrador, t.dialogos, AperturaRegistrador::Uso::Transferencia);
    if (apertura.Resultado() == AperturaRegistrador::Estado::ClaveRechazada)
        return r;
    Fallo fallo;
    if (apertura.Conectado()) {
        Subida subida(t, opciones, claveUsuarioReloj);
        qint32 recordada = 0;
        fallo = RecorreSeleccionadas(t, opciones, lista, opciones.huella, true,
                                     [&](const FilaSubida& f) { subida.Fila(f, recordada, r); });
    }
    apertura.Desconecta();
    if (fallo) {
        AvisaErrorProducido(t.dialogos, fallo);
        return r;
    }
    t.dialogos.Mensaje(QStringLiteral("FIN. Huellas subidas correctamente = ") + QString::number(r.subidas) +
                       QStringLiteral(". Huellas NO subidas = ") + QString::number(r.rechazadas));
    return r;
}

int BorraPersonasRegistrador(const TransferenciaRegistrador& t, const OpcionesSubida& opciones,
                             const QList<FilaMarcada>& lista)
{
    int fallidas = 0;
    AperturaRegistrador apertura(t.reloj, t.registrador, t.dialogos, AperturaRegistrador::Uso::Transferencia);
    if (!apertura.Conectado())
        return fallidas;
    const bool byN = EsModeloByN(t.registrador);
    const qint32 maquina = MaquinaRegistrador(t.registrador);
    const Fallo fallo = RecorreSeleccionadas(t, opciones, lista, false, false, [&](const FilaSubida& f) {
        const bool bien = byN ? t.reloj.BorraUsuarioByN(1, f.numero, 1, 12)
                              : t.reloj.BorraUsuarioColor(maquina, QString::number(f.numero), 12);
        if (!bien)
            ++fallidas;
        t.Informa(QStringLiteral("Procesando a: ") + f.nombreCorto +
                  (bien ? QStringLiteral(" = OK") : QStringLiteral(" = ERR")));
    });
    if (fallo) {
        apertura.Desconecta();
        AvisaErrorProducido(t.dialogos, fallo);
        return fallidas;
    }
    if (fallidas == 0)
        t.dialogos.Mensaje(QStringLiteral("FIN. Se han borrado correctamente todas las personas seleccionadas"));
    else
        t.dialogos.Mensaje(QStringLiteral("FIN. Alguna de las personas seleccionadas puede no haberse borrado "
                                          "completamente ya que no se pudieron borrar ") +
                           QString::number(fallidas) + QStringLiteral(" huellas"));
    return fallidas;
}
