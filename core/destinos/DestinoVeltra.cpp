#include "destinos/DestinoVeltra.h"

#include "comun/BaseLocal.h"
#include "comun/ConexionSql.h"
#include "comun/FormatoNumero.h"
#include "comun/Formatos.h"
#include "comun/FuenteTiempo.h"
#include "comun/LogCorrida.h"
#include "comun/ModoArchivo.h"
#include "comun/Numeros.h"
#include "configuracion/Configuracion.h"
#include "destinos/ConexionVeltra.h"
#include "destinos/EntornoEscritura.h"
#include "destinos/Fichada.h"

#include <QDir>
#include <QFile>
#include <QSqlError>
#include <QSqlQuery>
#include <QVariant>
#include <cmath>
#include <map>
#include <memory>

namespace {

enum class Sabor
{
    Firebird,
    MsSql,
    Oracle,
    Postgres,
    Otro
};

Sabor SaborDe(qint16 tipoBDVX)
{
    switch (tipoBDVX) {
    case 0:
        return Sabor::Firebird;
    case 1:
        return Sabor::MsSql;
    case 2:
        return Sabor::Oracle;
    case 3:
        return Sabor::Postgres;
    default:
        return Sabor::Otro;
    }
}

// vx.log in the program folder, open for one call when debugVX is 1.
class LogVx
{
public:
    explicit LogVx(const EntornoEscritura& e) : m_e(e) {}

    Fallo Abre()
    {
        m_archivo.setFileName(QDir(m_e.carpetaPrograma).filePath(QStringLiteral("vx.log")));
        if (!AbreArchivoPropio(m_archivo, QIODevice::WriteOnly | QIODevice::Append))
            return Fallo::de(QDir(m_e.carpetaPrograma).exists() ? ErrorEjecucion::ErrorDeAcceso
                                                                : ErrorEjecucion::FaltaCarpeta,
                             QStringLiteral("No se puede abrir vx.log: ") + m_archivo.errorString());
        return {};
    }

    void Linea(const QString& texto)
    {
        if (!m_archivo.isOpen())
            return;
        m_archivo.write(
            Formatos::A1252(Formatos::FechaHoraGeneral(m_e.tiempo.Ahora()) + QStringLiteral(" > ") + texto));
        m_archivo.write("\r\n");
        m_archivo.flush();
    }

private:
    const EntornoEscritura& m_e;
    QFile m_archivo;
};

// A statement as it runs (with placeholders and bound values) and as vx.log
// shows it (with the values written in).
struct Sentencia
{
    QString sql;
    QString log;
    QVariantList valores;

    Sentencia& Fijo(const QString& s)
    {
        sql += s;
        log += s;
        return *this;
    }
    Sentencia& Valor(const QVariant& v, const QString& comoTexto)
    {
        sql += QLatin1Char('?');
        log += comoTexto;
        valores << v;
        return *this;
    }
    Sentencia& Texto(const QString& v) { return Valor(v, Citado(v)); }

    static QString Citado(QString v)
    {
        return QLatin1Char('\'') + v.replace(QLatin1Char('\''), QLatin1String("''")) + QLatin1Char('\'');
    }
};

} // namespace

// The writer's statements on one connection, each prepared the first time it
// is run and kept for the next punches. A statement only lasts one call where
// the driver ties it to the transaction it was prepared in: Qt's Firebird
// driver keeps that transaction's handle in it, which is gone after the commit.
class SentenciasVeltra
{
public:
    SentenciasVeltra() = default;
    SentenciasVeltra(const SentenciasVeltra&) = delete;
    SentenciasVeltra& operator=(const SentenciasVeltra&) = delete;

    static bool DuranLaCorrida(const QSqlDatabase& cnx) { return cnx.driverName() != QLatin1String("QIBASE"); }

    // The statement prepared on the connection, or null with the failure.
    QSqlQuery* Prepara(const QSqlDatabase& cnx, const QString& sql, QSqlError& error)
    {
        auto& q = m_preparadas[sql];
        if (q)
            return q.get();
        auto nueva = std::make_unique<QSqlQuery>(cnx);
        nueva->setForwardOnly(true);
        if (!nueva->prepare(sql)) {
            error = nueva->lastError();
            m_preparadas.erase(sql);
            return nullptr;
        }
        q = std::move(nueva);
        return q.get();
    }

    // Closes what the punch left open before its transaction ends.
    void Terminadas()
    {
        for (auto& [sql, q] : m_preparadas)
            q->finish();
    }

private:
    std::map<QString, std::unique_ptr<QSqlQuery>> m_preparadas;
};

namespace {

// A window or row date of the Veltra texts, read back into a moment.
QDateTime LeeFecha(const QString& texto, bool anioPrimero)
{
    const QDate d =
        QDate::fromString(texto.left(10), anioPrimero ? QStringLiteral("yyyy.MM.dd") : QStringLiteral("dd.MM.yyyy"));
    const QString h = texto.mid(11);
    const QTime t = QTime::fromString(h, h.size() > 5 ? QStringLiteral("HH:mm:ss") : QStringLiteral("HH:mm"));
    if (!d.isValid() || !t.isValid() || texto.size() < 16 || texto[10] != QLatin1Char(' '))
        return {};
    // Plain wall-clock time: no zone, so no daylight-saving gap can move it.
    return QDateTime(d, t, Qt::UTC);
}

class Escritor
{
public:
    // Without the run's statements, each try prepares its own.
    Escritor(Fichada& f, QSqlDatabase& cnx, const Configuracion& cfg, LogVx& vx, SentenciasVeltra* deLaCorrida)
        : m_f(f), m_cnx(cnx), m_cfg(cfg), m_vx(vx), m_deLaCorrida(deLaCorrida), m_sabor(SaborDe(cfg.tipoBDVX))
    {
    }

    // One try at the whole punch, in one transaction: nothing of it stays
    // when a step fails.
    Fallo Intenta(bool& grabada)
    {
        grabada = false;
        SentenciasVeltra deEsteIntento;
        m_sentencias = m_deLaCorrida ? m_deLaCorrida : &deEsteIntento;
        if (!m_cnx.transaction())
            return FalloDe(m_cnx.lastError());
        Fallo f = Pasos(grabada);
        m_sentencias->Terminadas();
        if (f || !grabada) {
            m_cnx.rollback();
            grabada = false;
        } else if (!m_cnx.commit()) {
            f = FalloDe(m_cnx.lastError());
            m_cnx.rollback();
            grabada = false;
        }
        return f;
    }

private:
    static Fallo FalloDe(const QSqlError& e)
    {
        Fallo f = FalloSql(e);
        if (!f)
            f = Fallo::de(Fallo::Generico, QStringLiteral("La conexion no admite transacciones."));
        return f;
    }

    // Runs a statement; q is the statement prepared for it.
    Fallo Corre(const Sentencia& s, QSqlQuery*& q)
    {
        m_vx.Linea(s.log);
        QSqlError error;
        q = m_sentencias->Prepara(m_cnx, s.sql, error);
        if (!q)
            return FalloDe(error);
        for (qsizetype i = 0; i < s.valores.size(); ++i)
            q->bindValue(int(i), s.valores[i]);
        if (!q->exec())
            return FalloDe(q->lastError());
        return {};
    }

    Fallo Corre(const Sentencia& s)
    {
        QSqlQuery* q = nullptr;
        return Corre(s, q);
    }

    // The first row, if any. A fetch can fail too (Firebird's "with lock"
    // meets the other writer's lock there), and that is no empty result.
    static Fallo Primera(QSqlQuery& q, bool& hay)
    {
        hay = q.next();
        if (!hay && q.lastError().isValid())
            return FalloDe(q.lastError());
        return {};
    }

    // A date in the flavour's form. Firebird and PostgreSQL get the moment
    // itself: Qt's Firebird driver stores a date text as 1858-11-17, and
    // PostgreSQL reads a day-first text month-first.
    Fallo Fecha(Sentencia& s, const QString& texto)
    {
        switch (m_sabor) {
        case Sabor::MsSql:
            if (m_cfg.FormatoFecha == 1) {
                s.Fijo(QStringLiteral("convert(smalldatetime, ")).Texto(texto).Fijo(QStringLiteral(", 102)"));
                return {};
            }
            s.Texto(texto);
            return {};
        case Sabor::Oracle:
            s.Fijo(QStringLiteral("to_date(")).Texto(texto).Fijo(QStringLiteral(", 'YYYY.MM.DD HH24:MI:SS')"));
            return {};
        case Sabor::Firebird:
        case Sabor::Postgres: {
            const QDateTime t = LeeFecha(texto, m_cfg.FormatoFecha == 1);
            if (!t.isValid())
                return Fallo::de(Fallo::SentenciaRechazada, QStringLiteral("Fecha invalida: ") + texto);
            s.Valor(t, Sentencia::Citado(texto));
            return {};
        }
        case Sabor::Otro:
            s.Texto(texto);
            return {};
        }
        return {};
    }

    QString BloqueoContador() const
    {
        switch (m_sabor) {
        case Sabor::Firebird:
            return QStringLiteral(" with lock");
        case Sabor::MsSql:
            return QStringLiteral(" with (updlock, holdlock)");
        case Sabor::Oracle:
        case Sabor::Postgres:
            return QStringLiteral(" for update");
        case Sabor::Otro:
            break;
        }
        return {};
    }

    // A value as the statement binds it and as vx.log writes it.
    struct Dato
    {
        QVariant valor;
        QString texto;
    };

    // The minutes a duplicate falls in, in the date order of the texts.
    struct Ventana
    {
        QString inicio;
        QString fin;
    };

    // Runs a lookup; fila is the statement on its first row, null when it has none.
    Fallo Consulta(const Sentencia& s, QSqlQuery*& fila)
    {
        QSqlQuery* q = nullptr;
        bool hay = false;
        if (Fallo f = Corre(s, q); f || (f = Primera(*q, hay)))
            return f;
        fila = hay ? q : nullptr;
        return {};
    }

    Fallo Pasos(bool& grabada)
    {
        qint32 idPersona = -1;
        if (Fallo f = Persona(idPersona))
            return f;
        Dato reloj{qint32(-2), QStringLiteral("-2")};
        if (Fallo f = Reloj(reloj))
            return f;
        const Ventana ventana = VentanaDeDuplicado();
        bool duplicada = false;
        if (Fallo f = Duplicada(reloj, ventana, duplicada))
            return f;
        if (duplicada) {
            m_vx.Linea(QStringLiteral("No se graba, registro duplicado"));
            return {};
        }
        Dato contador;
        if (Fallo f = Contador(contador))
            return f;
        if (Fallo f = Inserta(reloj, ventana.fin, contador, idPersona))
            return f;
        grabada = true;
        return {};
    }

    // The person of the card, active rows only; -1 when there is none.
    Fallo Persona(qint32& idPersona)
    {
        Sentencia s;
        s.Fijo(QStringLiteral("select * from persona where tarjeta = "))
            .Texto(m_f.tarjeta)
            .Fijo(QStringLiteral(" and fecha_baja is null"));
        QSqlQuery* fila = nullptr;
        if (Fallo f = Consulta(s, fila); f || !fila)
            return f;
        const QVariant v = fila->value(QStringLiteral("id_persona"));
        const std::optional<qint32> id = v.isNull() ? std::nullopt : Numeros::Entero32(v);
        if (!id)
            return Fallo::de(Fallo::SentenciaRechazada,
                             QStringLiteral("id_persona no es un numero valido en persona."));
        idPersona = *id;
        return {};
    }

    // The clock's id as the table gives it; left as it came (-2) when the clock is unknown.
    Fallo Reloj(Dato& reloj)
    {
        Sentencia s;
        s.Fijo(QStringLiteral("select * from reloj where id_fabrica = ")).Texto(m_f.registrador);
        QSqlQuery* fila = nullptr;
        if (Fallo f = Consulta(s, fila); f || !fila)
            return f;
        reloj.valor = fila->value(QStringLiteral("id_reloj"));
        if (reloj.valor.isNull())
            return Fallo::de(Fallo::SentenciaRechazada, QStringLiteral("id_reloj nulo en reloj."));
        reloj.texto = reloj.valor.toString();
        return {};
    }

    // [punch minus MinutosDuplicado, with seconds; punch cut to the minute].
    Ventana VentanaDeDuplicado()
    {
        const QString& fh = m_f.fechaHora;
        Ventana v;
        v.fin = fh.mid(0, 2) + QLatin1Char('.') + fh.mid(3, 2) + QLatin1Char('.') + fh.mid(6, 10);
        v.inicio = RestaMinutosDuplicado(m_f.fechaHora, m_cfg.MinutosDuplicado);
        if (m_cfg.FormatoFecha == 1) {
            v.fin = v.fin.mid(6, 4) + QLatin1Char('.') + v.fin.mid(3, 2) + QLatin1Char('.') + v.fin.mid(0, 2) +
                    QLatin1Char(' ') + v.fin.mid(11, 5);
            v.inicio = v.inicio.mid(6, 4) + QLatin1Char('.') + v.inicio.mid(3, 2) + QLatin1Char('.') +
                       v.inicio.mid(0, 2) + QLatin1Char(' ') + v.inicio.mid(11, 8);
        }
        return v;
    }

    // A row of the same card and clock inside the window.
    Fallo Duplicada(const Dato& reloj, const Ventana& ventana, bool& duplicada)
    {
        Sentencia s;
        s.Fijo(QStringLiteral("select * from registracion where id_reloj = "))
            .Valor(reloj.valor, reloj.texto)
            .Fijo(QStringLiteral(" and fecha >= "));
        if (Fallo f = Fecha(s, ventana.inicio))
            return f;
        s.Fijo(QStringLiteral(" and fecha <= "));
        if (Fallo f = Fecha(s, ventana.fin))
            return f;
        s.Fijo(QStringLiteral(" and tarjeta = ")).Texto(m_f.tarjeta);
        QSqlQuery* fila = nullptr;
        const Fallo f = Consulta(s, fila);
        duplicada = fila != nullptr;
        return f;
    }

    // The next console number, taken and stored. The counter is read with a
    // lock so two writers never take one number; the new value is bound like
    // every other, so the statement is the same for every punch.
    Fallo Contador(Dato& nuevo)
    {
        Sentencia lee;
        lee.Fijo(QStringLiteral("select * from  ids_consola") + BloqueoContador());
        QSqlQuery* fila = nullptr;
        if (Fallo f = Consulta(lee, fila))
            return f;
        if (!fila)
            return Fallo::de(Fallo::Generico, QStringLiteral("La tabla ids_consola no tiene filas."));
        if (Fallo f = Siguiente(fila->value(QStringLiteral("id_consola")), nuevo))
            return f;
        Sentencia graba;
        graba.Fijo(QStringLiteral("UPDATE ids_consola set id_consola = ")).Valor(nuevo.valor, nuevo.texto);
        return Corre(graba);
    }

    // The number after the counter's value, whole while it can be.
    static Fallo Siguiente(const QVariant& v, Dato& nuevo)
    {
        const std::optional<double> actual = v.isNull() ? std::nullopt : Numeros::Decimal(v);
        if (!actual || !std::isfinite(*actual))
            return Fallo::de(Fallo::SentenciaRechazada, QStringLiteral("id_consola no es un numero."));
        const double siguiente = *actual + 1;
        const bool entero = siguiente == std::floor(siguiente) && std::fabs(siguiente) < 9.0e15;
        nuevo.valor = entero ? QVariant(qint64(siguiente)) : QVariant(siguiente);
        nuevo.texto = entero ? QString::number(qint64(siguiente)) : QString::number(siguiente, 'g', 15);
        return {};
    }

    // The punch itself, at the end of its window, with its person and the new number.
    Fallo Inserta(const Dato& reloj, const QString& fin, const Dato& contador, qint32 idPersona)
    {
        Sentencia s;
        s.Fijo(QStringLiteral("insert into registracion (id_reloj, comando, fecha, tarjeta, data, id_consola, "
                              "id_persona, id_aceptado) values ("))
            .Valor(reloj.valor, reloj.texto)
            .Fijo(QStringLiteral(", '20', "));
        if (Fallo f = Fecha(s, fin))
            return f;
        s.Fijo(QStringLiteral(", "))
            .Texto(m_f.tarjeta)
            .Fijo(QStringLiteral(", 'OK_data', "))
            .Valor(contador.valor, contador.texto)
            .Fijo(QStringLiteral(", "))
            .Valor(idPersona, QString::number(idPersona))
            .Fijo(QStringLiteral(", 0)"));
        return Corre(s);
    }

    Fichada& m_f;
    QSqlDatabase& m_cnx;
    const Configuracion& m_cfg;
    LogVx& m_vx;
    SentenciasVeltra* m_deLaCorrida;
    SentenciasVeltra* m_sentencias = nullptr;
    Sabor m_sabor;
};

// Two writers on one counter: the loser of a lock conflict tries again on a
// fresh transaction instead of losing the punch.
bool EsConflicto(const Fallo& f)
{
    const QString d = f.descripcion.toLower();
    for (const char* marca : {"deadlock", "update conflicts", "lock conflict", "could not serialize", "can't serialize",
                              "ora-08177", "ora-00060"}) {
        if (d.contains(QLatin1String(marca)))
            return true;
    }
    return false;
}

constexpr int IntentosPorConflicto = 3;

} // namespace

Fallo AbreConexionVeltra(const Configuracion& cfg, const QString& txtODBC, ConexionSql& salida)
{
    // Refused as a server refuses a login: the run says why and goes on.
    if (const ValorNoAdmitido v = ValorNoAdmitidoVeltra(cfg); !v.ajuste.isEmpty())
        return Fallo::de(Fallo::LoginRechazado, v.mensaje);
    const ConexionVeltra c = ArmaConexionVeltra(cfg, txtODBC);
    if (salida.Abre(QStringLiteral("veltra"), {c.driver, c.baseDatos, c.usuario, c.clave, c.opciones}))
        return {};
    if (!salida.ConControlador())
        return Fallo::de(Fallo::Generico, QStringLiteral("No se encuentra el controlador ") + c.driver);
    Fallo f = FalloSql(salida.Error());
    if (!f)
        f.numero = Fallo::Generico;
    f.descripcion = SinSecretos(f.descripcion, c);
    return f;
}

namespace {

qint16 GrabaConSentencias(Fichada& f, QSqlDatabase& cnx, EntornoEscritura& e, SentenciasVeltra* deLaCorrida)
{
    LogVx vx(e);
    if (e.cfg.debugVX == 1) {
        if (Fallo fa = vx.Abre()) {
            // Nothing is looked up; the run's log gets the failure as its handler writes one.
            e.log.LineaSimple(LineaDeError(fa));
            e.falloEscritura = true;
            return 0;
        }
    }
    f.tarjeta = CompletaDigitos(f.tarjeta, e.cfg.DigitosTarjeta);

    Escritor escritor(f, cnx, e.cfg, vx, deLaCorrida);
    for (int intento = 1;; ++intento) {
        bool grabada = false;
        const Fallo fa = escritor.Intenta(grabada);
        if (!fa)
            return grabada ? -1 : 0;
        vx.Linea(TextoFallo(fa));
        if (!EsConflicto(fa) || intento >= IntentosPorConflicto) {
            e.falloEscritura = true;
            return 0;
        }
    }
}

} // namespace

qint16 GrabaVeltraControl(Fichada& f, QSqlDatabase& cnx, EntornoEscritura& e)
{
    return GrabaConSentencias(f, cnx, e, nullptr);
}

SesionVeltra::SesionVeltra(QSqlDatabase& cnx)
    : m_cnx(cnx), m_sentencias(SentenciasVeltra::DuranLaCorrida(cnx) ? std::make_unique<SentenciasVeltra>() : nullptr)
{
}

SesionVeltra::~SesionVeltra() = default;

qint16 SesionVeltra::Graba(Fichada& f, EntornoEscritura& e)
{
    return GrabaConSentencias(f, m_cnx, e, m_sentencias.get());
}

VeltraDeLaCorrida::~VeltraDeLaCorrida()
{
    Cierra();
}

ConexionSql& VeltraDeLaCorrida::ParaAbrir()
{
    Cierra();
    return m_conexion;
}

SesionVeltra& VeltraDeLaCorrida::Sesion()
{
    if (!m_sesion)
        m_sesion.emplace(m_conexion.Db());
    return *m_sesion;
}

void VeltraDeLaCorrida::Cierra()
{
    m_sesion.reset();
    m_conexion.Cierra();
}
