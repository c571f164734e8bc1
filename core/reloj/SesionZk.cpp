#include "reloj/SesionZk.h"

using namespace ProtocoloZk;

SesionZk::SesionZk(std::unique_ptr<EnlaceZk> enlace, int esperaMs) : m_enlace(std::move(enlace)), m_esperaMs(esperaMs)
{
}

bool SesionZk::Falla(const QString& texto)
{
    m_error = texto;
    return false;
}

bool SesionZk::Envia(quint16 comando, const QByteArray& datos)
{
    if (m_primera)
        m_primera = false;
    else
        ++m_respuesta;
    QString error;
    if (!m_enlace->Envia(ArmaCarga(comando, m_sesion, m_respuesta, datos), error))
        return Falla(error);
    return true;
}

QDeadlineTimer SesionZk::Plazo(const QDeadlineTimer& inicio, quint64 bytes) const
{
    const quint64 porTamano = bytes * 1000 / qMax<quint32>(1, m_enlace->CaudalMinimo());
    return inicio + qint64(m_esperaMs) + qint64(porTamano);
}

namespace {

QString Descartadas(int viejas, int ajenas)
{
    auto veces = [](int n) {
        return QString::number(n) + (n == 1 ? QStringLiteral(" vez") : QStringLiteral(" veces"));
    };
    QString texto;
    if (viejas > 0)
        texto += QStringLiteral("; el reloj respondio ") + veces(viejas) +
                 QStringLiteral(" con numeros de respuesta viejos");
    if (ajenas > 0)
        texto += QStringLiteral("; el reloj respondio ") + veces(ajenas) + QStringLiteral(" con otra sesion");
    return texto;
}

} // namespace

bool SesionZk::Recibe(Trama& t, const QDeadlineTimer& plazo)
{
    // A late answer to an earlier command (UDP after a timeout) carries an older
    // reply number, and a frame of another session is no answer to ours: skip
    // them, within the same deadline, instead of taking them for this answer.
    int viejas = 0, ajenas = 0;
    while (viejas + ajenas < 256) {
        QByteArray carga;
        QString error;
        if (!m_enlace->Recibe(carga, int(qMax<qint64>(0, plazo.remainingTime())), error))
            return Falla(error + Descartadas(viejas, ajenas));
        if (!SumaValida(carga))
            return Falla(QStringLiteral("suma de control erronea en la respuesta del reloj"));
        LeeCarga(carga, t);
        if (m_conectada && t.sesion != m_sesion)
            ++ajenas;
        else if (t.respuesta != m_respuesta)
            ++viejas;
        else
            return true;
    }
    return Falla(QStringLiteral("respuestas fuera de secuencia") + Descartadas(viejas, ajenas));
}

bool SesionZk::OrdenHasta(quint16 comando, const QByteArray& datos, Trama& t, const QDeadlineTimer& plazo)
{
    return Envia(comando, datos) && Recibe(t, plazo);
}

bool SesionZk::Orden(quint16 comando, const QByteArray& datos, Trama& respuesta)
{
    return OrdenHasta(comando, datos, respuesta, Plazo(QDeadlineTimer::current()));
}

bool SesionZk::OrdenOk(quint16 comando, const QByteArray& datos)
{
    Trama t;
    if (!Orden(comando, datos, t))
        return false;
    if (t.comando != RespOk)
        return Falla(QStringLiteral("el reloj rechazo la orden %1 (respuesta %2)").arg(comando).arg(t.comando));
    return true;
}

bool SesionZk::Conecta(quint32 clave)
{
    m_sesion = 0;
    m_respuesta = 0;
    m_primera = true;
    m_conectada = false;
    m_claveRechazada = false;
    Trama t;
    if (!Orden(CmdConecta, {}, t))
        return false;
    m_sesion = t.sesion;
    m_conectada = true;
    if (t.comando == RespOk)
        return true;
    if (t.comando != RespNoAutorizado)
        return Falla(QStringLiteral("el reloj no acepto la conexion (respuesta %1)").arg(t.comando));
    if (!Orden(CmdAutentica, BytesClave(clave, m_sesion), t))
        return false;
    if (t.comando != RespOk) {
        m_claveRechazada = true;
        return Falla(QStringLiteral("el reloj rechazo la clave de comunicacion"));
    }
    return true;
}

void SesionZk::Sale()
{
    QString error;
    m_enlace->Envia(ArmaCarga(CmdSale, m_sesion, ++m_respuesta), error);
    Trama t;
    Recibe(t, QDeadlineTimer(qMin(m_esperaMs, 1000)));
}

bool SesionZk::RecibeDatos(quint32 tamano, bool preparado, QByteArray& salida, const QDeadlineTimer& plazo)
{
    QByteArray parte;
    while (quint32(parte.size()) < tamano) {
        Trama t;
        if (!Recibe(t, plazo))
            return false;
        if (t.comando != CmdDatos)
            return Falla(QStringLiteral("el reloj corto los datos (respuesta %1)").arg(t.comando));
        parte += t.datos;
    }
    // Some firmware adds a byte past the size it declared; the declared size holds.
    parte.truncate(tamano);
    if (preparado) {
        Trama t;
        if (!Recibe(t, plazo))
            return false;
        if (t.comando != RespOk)
            return Falla(QStringLiteral("fin de datos inesperado (respuesta %1)").arg(t.comando));
    }
    salida += parte;
    return true;
}

bool SesionZk::LeeConjunto(const Conjunto& conjunto, QByteArray& datos, quint64 esperado)
{
    datos.clear();
    QByteArray pedido(1, '\x01');
    pedido += U16(conjunto.comando) + U32(conjunto.fct) + U32(conjunto.ext);
    const QDeadlineTimer inicio = QDeadlineTimer::current();
    Trama t;
    if (!OrdenHasta(CmdPreparaBuffer, pedido, t, Plazo(inicio, qMin<quint64>(esperado, MaximoCarga))))
        return false;
    if (t.comando == CmdDatos) {
        datos = t.datos;
    } else if (t.comando == RespOk) {
        const quint32 total = LeeU32(t.datos, 1);
        if (t.datos.size() < 5 || total > MaximoCarga)
            return Falla(QStringLiteral("tamano de datos invalido"));
        // The whole read, however its chunks fare, ends by this deadline.
        const QDeadlineTimer final = Plazo(inicio, total);
        const quint32 trozo = m_enlace->EsDatagrama() ? TrozoUdp : TrozoTcp;
        for (quint32 desde = 0; desde < total; desde += trozo) {
            const quint32 n = qMin(trozo, total - desde);
            const QDeadlineTimer plazo = qMin(final, Plazo(QDeadlineTimer::current(), n));
            if (!OrdenHasta(CmdLeeBuffer, U32(desde) + U32(n), t, plazo))
                return false;
            if (t.comando == CmdPreparaDatos) {
                if (LeeU32(t.datos, 0) != n)
                    return Falla(QStringLiteral("el reloj anuncio otro tamano de trozo"));
                if (!RecibeDatos(n, true, datos, plazo))
                    return false;
            } else if (t.comando == CmdDatos) {
                if (quint32(t.datos.size()) < n)
                    return Falla(QStringLiteral("trozo incompleto"));
                datos += t.datos.left(n);
            } else {
                return Falla(QStringLiteral("el reloj no entrego el trozo (respuesta %1)").arg(t.comando));
            }
        }
        OrdenOk(CmdLiberaDatos);
    } else {
        return Falla(QStringLiteral("el reloj no entrego los datos (respuesta %1)").arg(t.comando));
    }
    const quint32 declarado = LeeU32(datos, 0);
    if (datos.size() < 4 || quint64(declarado) + 4 > quint64(datos.size()))
        return Falla(QStringLiteral("datos incompletos del reloj"));
    datos.truncate(qsizetype(declarado) + 4);
    return true;
}

bool SesionZk::OrdenConDatos(quint16 comando, const QByteArray& datos, QByteArray& salida, bool& hay)
{
    salida.clear();
    hay = false;
    const QDeadlineTimer inicio = QDeadlineTimer::current();
    Trama t;
    if (!OrdenHasta(comando, datos, t, Plazo(inicio)))
        return false;
    switch (t.comando) {
    case RespError:
        return true;
    case CmdDatos:
        salida = t.datos;
        break;
    case CmdPreparaDatos: {
        const quint32 tamano = LeeU32(t.datos, 0);
        if (tamano > MaximoCarga)
            return Falla(QStringLiteral("tamano de datos invalido"));
        if (!RecibeDatos(tamano, true, salida, Plazo(inicio, tamano)))
            return false;
        break;
    }
    case RespOk:
        return true;
    default:
        return Falla(QStringLiteral("respuesta inesperada %1").arg(t.comando));
    }
    hay = !salida.isEmpty();
    return true;
}

bool SesionZk::EnviaDatos(const QByteArray& datos)
{
    if (!OrdenOk(CmdPreparaDatos, U32(quint32(datos.size()))))
        return false;
    const qsizetype trozo = m_enlace->EsDatagrama() ? DatosPorDatagrama : TrozoTcp;
    for (qsizetype p = 0; p < datos.size(); p += trozo)
        if (!OrdenOk(CmdDatos, datos.mid(p, trozo)))
            return false;
    return true;
}
