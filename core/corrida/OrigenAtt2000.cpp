#include "corrida/OrigenAtt2000.h"

#include "comun/BaseLocal.h"
#include "comun/ConexionSql.h"
#include "comun/Formatos.h"
#include "comun/FuenteTiempo.h"
#include "comun/Numeros.h"
#include "configuracion/Configuracion.h"
#include "corrida/ContextoCorrida.h"
#include "corrida/DependenciasCorrida.h"
#include "corrida/DialogosEnEspera.h"
#include "corrida/EntregaFichada.h"
#include "corrida/ManejadorFallos.h"
#include "corrida/VentanaCorrida.h"
#include "destinos/Fichada.h"

#include <QDateTime>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QVariant>

namespace {

// Drivers give CHECKTIME as a date-time or as text, depending on how the column
// is declared; both end as the general date-time text. Empty when unreadable.
QString FechaHoraDeCheckTime(const QVariant& v)
{
    if (v.isNull())
        return {};
    QDateTime t;
    if (v.metaType().id() == QMetaType::QDateTime)
        t = v.toDateTime();
    else if (v.metaType().id() == QMetaType::QDate)
        t = v.toDate().startOfDay();
    else {
        QString s = v.toString().trimmed();
        s.replace(QLatin1Char('T'), QLatin1Char(' '));
        static const char* const formas[] = {"yyyy-MM-dd HH:mm:ss.zzz", "yyyy-MM-dd HH:mm:ss",
                                             "yyyy-MM-dd HH:mm",        "yyyy-MM-dd",
                                             "dd/MM/yyyy HH:mm:ss",     "dd/MM/yyyy HH:mm"};
        for (const char* forma : formas) {
            t = QDateTime::fromString(s, QLatin1String(forma));
            if (t.isValid())
                break;
        }
        if (!t.isValid() && s.size() > 23) // more fraction digits than Qt parses
            t = QDateTime::fromString(s.left(23), QStringLiteral("yyyy-MM-dd HH:mm:ss.zzz"));
    }
    if (!t.isValid())
        return {};
    return Formatos::FechaHoraGeneral(Formatos::RedondeaAlSegundo(t));
}

QString Entero(const QVariant& v)
{
    if (v.isNull())
        return {};
    const std::optional<double> d = Numeros::Decimal(v);
    if (d && *d == double(qint64(*d)))
        return QString::number(qint64(*d));
    return v.toString().trimmed();
}

// The LOGID bound as a number: whole numbers as integers so every driver
// compares them exactly.
bool LogIdComoNumero(const QString& texto, QVariant& salida)
{
    if (!Numeros::EsNumero(texto))
        return false;
    const QString t = texto.trimmed();
    const std::optional<qint64> n = Numeros::Entero64(t);
    salida = n ? QVariant(*n) : QVariant(t.toDouble());
    return true;
}

// BADGENUMBER and SENSORID are the vendor's texts: leading zeros are part of
// the card and of the clock number. Only a column the driver gives as a number
// is turned into one.
QString ComoTexto(const QVariant& v)
{
    if (v.metaType().id() == QMetaType::QString)
        return v.toString();
    return Entero(v);
}

QString DecimalGeneral(double v)
{
    return v == double(qint64(v)) ? QString::number(qint64(v)) : QString::number(v, 'g', 15);
}

// The failures of the destinations that must hold every row: the export when
// it is linked, and each other one whose borrar flag is 1. A duplicate or an
// invalid record they skip on purpose is no failure.
qint32 FallosQueRetienen(const ContextoCorrida& ctx)
{
    const Configuracion& cfg = ctx.cfg;
    return (cfg.LinkTXT != 0 ? ctx.FallosTexto : 0) + (cfg.borrarORVO == 1 ? ctx.FallosOrvo : 0) +
           (cfg.borrarVX == 1 ? ctx.FallosVX : 0) + (cfg.borrarQ73 == 1 ? ctx.FallosQ73 : 0);
}

// Delivers every row of the open query; false when the handler stopped the run.
// LastLogId moves only past rows that reached every destination that must
// hold them: this origin's twin of a clock's clear. The rows after the first
// that did not are still delivered, and read again by the next run.
bool ProcesaFilas(ContextoCorrida& ctx, QSqlQuery& q)
{
    bool hayFilas = false;
    QString ultimoLogId;
    bool retenida = false; // a row did not reach a destination that must hold it
    while (q.next()) {
        if (!hayFilas) {
            hayFilas = true;
            ctx.Anuncia(QStringLiteral("Procesando registros ..."));
        }
        const QString logId = Entero(q.value(5));
        const QString fechaHora = FechaHoraDeCheckTime(q.value(2));
        const QString tarjeta = ComoTexto(q.value(1));
        const QString previo = ultimoLogId;
        if (!logId.isEmpty() && !retenida)
            ultimoLogId = logId;
        if (fechaHora.isEmpty() || tarjeta.trimmed().isEmpty() || logId.isEmpty()) {
            // A row without a moment or a card is no punch; it is named and passed over.
            ctx.log.LineaSimple(QStringLiteral("  > Desde BD. Se omite la fila LogId= %1: %2")
                                    .arg(logId.isEmpty() ? QStringLiteral("?") : logId,
                                         fechaHora.isEmpty()           ? QStringLiteral("CHECKTIME ilegible")
                                         : tarjeta.trimmed().isEmpty() ? QStringLiteral("BADGENUMBER vacio")
                                                                       : QStringLiteral("LOGID ilegible")));
            continue;
        }
        ++ctx.Leidas;
        Fichada f =
            ArmaFichada(fechaHora, tarjeta, ComoTexto(q.value(4)), q.value(3).toString(), ctx.cfg.DigitosTarjeta);
        const qint32 fallosAntes = FallosQueRetienen(ctx);
        EntregaADestinos(ctx, f);
        if (ctx.Detenida)
            return false;
        if (!retenida && FallosQueRetienen(ctx) > fallosAntes) {
            retenida = true;
            ultimoLogId = previo;
            ctx.log.LineaSimple(QStringLiteral("  > Desde BD. La fila LogId= ") + logId +
                                QStringLiteral(" no se pudo grabar en todos los destinos: la proxima corrida vuelve a "
                                               "leer desde ella"));
        }
    }
    if (q.lastError().isValid() && ManejaFallo(ctx, FalloSql(q.lastError())) == TrasFallo::Detiene)
        return false;
    if (!hayFilas)
        return true;
    if (!ultimoLogId.isEmpty())
        ctx.cfg.LastLogId = ultimoLogId;
    ctx.cfg.LastDate = Formatos::FechaHoraGeneral(ctx.dep.tiempo.Ahora());
    ctx.log.LineaSimple(QStringLiteral("  > Termina con LogId= ") + ctx.cfg.LastLogId);
    DialogosEnEspera cajas(ctx.dep.dialogos);
    const bool sigue = ManejaFallo(ctx, ctx.GrabaConfiguracion(cajas)) == TrasFallo::Sigue;
    cajas.Muestra();
    return sigue;
}

// Opens the data source, runs the query and delivers; false when the run must stop.
bool LeeBase(ContextoCorrida& ctx)
{
    ConexionSql db;
    // A bare name is taken by the driver as the data source; no user or password.
    if (!db.Abre(QStringLiteral("att2000"), ConexionSql::Datos::Odbc(ctx.dep.NombreDSN)))
        return ManejaFallo(ctx, FalloSql(db.Error())) == TrasFallo::Sigue;

    QVariant desde;
    if (!LogIdComoNumero(ctx.cfg.LastLogId, desde))
        return ManejaFallo(ctx, Fallo::de(ErrorEjecucion::TiposNoCoinciden,
                                          QStringLiteral("No coinciden los tipos (LastLogId)"))) == TrasFallo::Sigue;

    QSqlQuery q(db.Db());
    q.setForwardOnly(true);
    const bool preparada = q.prepare(
        QStringLiteral("SELECT CHECKINOUT.USERID, USERINFO.BADGENUMBER, CHECKINOUT.CHECKTIME, CHECKINOUT.CHECKTYPE, "
                       "CHECKINOUT.SENSORID, CHECKINOUT.LOGID FROM USERINFO INNER JOIN CHECKINOUT "
                       "ON USERINFO.USERID = CHECKINOUT.USERID WHERE CHECKINOUT.LOGID > ? ORDER BY CHECKINOUT.LOGID"));
    if (!preparada)
        return ManejaFallo(ctx, FalloSql(q.lastError())) == TrasFallo::Sigue;
    q.addBindValue(desde);
    if (Fallo f = Ejecuta(q))
        return ManejaFallo(ctx, f) == TrasFallo::Sigue;
    return ProcesaFilas(ctx, q);
}

} // namespace

void OrigenAtt2000(ContextoCorrida& ctx)
{
    ctx.log.LineaFechada(QStringLiteral(" >> origen att2000"));
    ctx.Anuncia(QStringLiteral("Buscando nuevas fichadas ..."));
    ctx.log.LineaSimple(QStringLiteral("  > Desde BD. Primer LogId= ") +
                        DecimalGeneral(Numeros::NumeroInicial(ctx.cfg.LastLogId) + 1));
    ctx.Leidas = 0;

    if (!LeeBase(ctx))
        return;

    const QString resultados = QStringLiteral("VX: %1. Txt: %2").arg(ctx.CuentaVX).arg(ctx.CuentaTexto);
    ctx.ventana.FijaLblInfo(resultados);
    ctx.log.LineaSimple(QStringLiteral("  > Resultados: ") + resultados);
}
