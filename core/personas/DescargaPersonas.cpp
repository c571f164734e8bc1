#include "personas/DescargaPersonas.h"

#include "comun/BaseLocal.h"
#include "comun/Dialogos.h"
#include "comun/Fallo.h"
#include "comun/Numeros.h"
#include "personas/AltaPersona.h"
#include "personas/AvisoFalloBase.h"
#include "personas/BuscaIdPersona.h"
#include "personas/DatosPersona.h"
#include "personas/Privilegios.h"
#include "personas/TransferenciaRegistrador.h"
#include "registradores/AperturaRegistrador.h"
#include "registradores/DatosConexionDe.h"
#include "registradores/Registrador.h"
#include "reloj/ConectaRegistrador.h"
#include "reloj/ControlReloj.h"
#include "reloj/SesionRegistrador.h"

#include <QCoreApplication>
#include <QSqlQuery>

namespace {

DatosPersona PersonaDeFila(const FilaReloj& fila, qint32 numero, const QDate& hoy)
{
    DatosPersona p;
    p.per_numero = numero;
    p.per_nombre_corto = fila.nombre.trimmed();
    p.per_apellido = QStringLiteral(" ");
    p.per_nombre = QStringLiteral(" ");
    p.per_fecha_alta = hoy.toString(QStringLiteral("yyyyMMdd"));
    p.per_tipo = PrivilegioDeTextoReloj(fila.privilegio);
    return p;
}

Fallo GrabaHuella(ConexionLocal& conexion, bool insertar, qint32 idPersona, const QString& dedo,
                  const QString& plantilla)
{
    QSqlQuery q(conexion.Db());
    if (insertar) {
        if (const Fallo f =
                Prepara(q, QStringLiteral("insert into huellas (idpersona, hue_dedo, hue_tmp) values (?, ?, ?)")))
            return f;
        q.addBindValue(idPersona);
        q.addBindValue(dedo);
        q.addBindValue(plantilla);
    } else {
        if (const Fallo f =
                Prepara(q, QStringLiteral("update huellas set hue_tmp = ? where idpersona = ? and hue_dedo = ?")))
            return f;
        q.addBindValue(plantilla);
        q.addBindValue(idPersona);
        q.addBindValue(dedo);
    }
    return Ejecuta(q);
}

class Descarga
{
public:
    Descarga(const TransferenciaRegistrador& t, const OpcionesDescarga& o, const QDate& hoy, ConexionLocal& conexion)
        : m_t(t), m_o(o), m_hoy(hoy), m_conexion(conexion)
    {
    }

    Fallo Fila(const FilaReloj& fila, ResultadoDescarga& r)
    {
        // The number is needed only for a row that may be taken.
        if (m_o.seleccion == SeleccionDescarga::Seleccion && !fila.marcado)
            return {};
        qint32 numero = 0;
        if (const Fallo f = Numeros::ALargo(fila.enrolamiento, numero))
            return f;
        DatosPersona p = PersonaDeFila(fila, numero, m_hoy);
        Fallo fallo;
        const qint32 encontrada = BuscaIdPersona(m_t.rutaBase, numero, fallo);
        if (fallo)
            return fallo;
        if (!UsuarioTomado(m_o.seleccion, fila.marcado, encontrada))
            return {};
        ++r.personas;
        if (m_o.huellaEInformacion)
            LeeUsuario(p);
        const bool existente = encontrada != -3;
        p.idPersona = existente ? encontrada : AltaPersona(p, m_conexion, 0, m_t.dialogos);
        // A person that could not be created has no id to keep templates under.
        if (p.idPersona <= 0)
            return {};
        for (qint32 dedo = 0; dedo <= 9; ++dedo) {
            QCoreApplication::processEvents();
            if (const Fallo f = Dedo(p, existente, dedo, r))
                return f;
        }
        return {};
    }

private:
    void LeeUsuario(DatosPersona& p)
    {
        QString nombre, clave;
        qint32 privilegio = 0;
        bool habilitado = false;
        if (!m_t.reloj.LeeUsuarioByN(1, p.per_numero, nombre, clave, privilegio, habilitado))
            return;
        p.per_nombre_corto = nombre;
        p.claveReloj = clave;
        p.per_tipo = privilegio;
        p.habilitadoReloj = habilitado ? -1 : 0;
        p.per_tarjeta = m_t.reloj.NumeroTarjeta();
    }

    Fallo Dedo(const DatosPersona& p, bool existente, qint32 dedo, ResultadoDescarga& r)
    {
        QString plantilla;
        qint32 longitud = 0;
        if (!m_t.reloj.LeeHuella(1, p.per_numero, dedo, plantilla, longitud))
            return {};
        ++r.leidas;
        m_t.Informa(QStringLiteral("descargando= ") + p.per_nombre_corto + QStringLiteral(" huella= ") +
                    QString::number(dedo));
        const QString hueDedo = QString::number(dedo);
        bool insertar = true;
        if (existente) {
            Fallo fallo;
            insertar = FaltaHuella(p.idPersona, hueDedo, m_conexion, fallo);
            if (fallo)
                return fallo;
            if (!insertar && !m_o.sobrescribir)
                return {};
        }
        if (const Fallo f = GrabaHuella(m_conexion, insertar, p.idPersona, hueDedo, plantilla))
            return f;
        ++r.grabadas;
        return {};
    }

    const TransferenciaRegistrador& m_t;
    const OpcionesDescarga& m_o;
    const QDate m_hoy;
    ConexionLocal& m_conexion;
};

} // namespace

bool BuscaPersonasEnRegistrador(const TransferenciaRegistrador& t, QList<FilaReloj>& usuarios)
{
    if (!t.reloj.EstableceClaveComunicacion(t.registrador.rel_clave)) {
        t.dialogos.Mensaje(QStringLiteral("Error de datos, no se puede establecer la clave de comunicacion"));
        return false;
    }
    if (!ConectaRegistrador(t.reloj, DatosConexionDe(t.registrador, TipoEthernet::SalvoCero)).conectado) {
        t.dialogos.Mensaje(
            QStringLiteral("no se pudo comunicar con el registrador, verifique los parametros y vuelva a intentar."));
        return false;
    }
    SesionRegistrador sesion(t.reloj);
    usuarios.clear();
    if (t.reloj.PreparaLecturaUsuarios(1)) {
        const bool byN = EsModeloByN(t.registrador);
        const qint32 maquina = MaquinaRegistrador(t.registrador);
        for (;;) {
            FilaReloj fila;
            QString nombre, clave;
            qint32 privilegio = 0;
            bool habilitado = false;
            if (byN) {
                qint32 numero = 0;
                if (!t.reloj.LeeUsuarioSiguienteByN(1, numero, nombre, clave, privilegio, habilitado))
                    break;
                fila.enrolamiento = QString::number(numero);
            } else if (!t.reloj.LeeUsuarioSiguienteColor(maquina, fila.enrolamiento, nombre, clave, privilegio,
                                                         habilitado)) {
                break;
            }
            fila.nombre = nombre.trimmed().isEmpty() ? QStringLiteral("NUll") : nombre.trimmed();
            fila.privilegio = TextoPrivilegioReloj(privilegio);
            usuarios.append(fila);
        }
    }
    return true;
}

ResultadoDescarga DescargaPersonas(const TransferenciaRegistrador& t, const OpcionesDescarga& opciones,
                                   const QList<FilaReloj>& lista, const QDate& hoy)
{
    ResultadoDescarga r;
    AperturaRegistrador apertura(t.reloj, t.registrador, t.dialogos, AperturaRegistrador::Uso::Transferencia);
    if (!apertura.Conectado())
        return r;
    Fallo fallo;
    {
        ConexionLocal conexion(t.rutaBase);
        fallo = conexion.Abre();
        if (!fallo) {
            Descarga descarga(t, opciones, hoy, conexion);
            for (const FilaReloj& fila : lista) {
                fallo = descarga.Fila(fila, r);
                if (fallo)
                    break;
            }
        }
    }
    if (fallo) {
        apertura.Desconecta();
        AvisaErrorProducido(t.dialogos, fallo);
        return r;
    }
    t.dialogos.Mensaje(QStringLiteral("Personas leidas: ") + QString::number(r.personas) +
                           QStringLiteral(". Huellas leidas: ") + QString::number(r.leidas) +
                           QStringLiteral(". Huellas grabadas: ") + QString::number(r.grabadas),
                       QStringLiteral("FIN DE LA DESCARGA"), Dialogos::Botones::Aceptar, Dialogos::Icono::Informacion);
    t.Informa(QStringLiteral("Fin de la descarga. ") + QString::number(r.personas) + QStringLiteral(" personas, ") +
              QString::number(r.leidas) + QStringLiteral(" huellas leidas, ") + QString::number(r.grabadas) +
              QStringLiteral(" huellas grabadas."));
    return r;
}
