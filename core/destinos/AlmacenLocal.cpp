#include "destinos/AlmacenLocal.h"

#include "comun/BaseLocal.h"
#include "comun/FormatoNumero.h"
#include "configuracion/Configuracion.h"
#include "corrida/LogCorrida.h"
#include "destinos/EntornoEscritura.h"
#include "destinos/Fichada.h"

#include <QSqlError>
#include <QSqlQuery>
#include <QVariant>

namespace {

// The eight-digit yyyymmdd of a dd/mm/yyyy or dd.mm.yyyy text.
QString FechaOcho(const QString& ddmmyyyy)
{
    return ddmmyyyy.mid(6, 4) + ddmmyyyy.mid(3, 2) + ddmmyyyy.mid(0, 2);
}

const QString kBuscaPersona = QStringLiteral("select idpersona from personas where per_numero = ?");

// Both forms lead with fichada_numero and fichada_fecha so that the index on
// (numero, fecha, hora) answers them without reading the table.
const QString kDuplicadoMismoDia =
    QStringLiteral("select 1 from fichadas where fichada_numero = ? and fichada_fecha = ? "
                   "and fichada_hora between ? and ? limit 1");
const QString kDuplicadoDosDias =
    QStringLiteral("select 1 from fichadas where fichada_numero = ? and fichada_fecha = ? "
                   "and fichada_hora between ? and 1440 "
                   "union all select 1 from fichadas where fichada_numero = ? and fichada_fecha = ? "
                   "and fichada_hora between 0 and ? limit 1");

const QString kInserta = QStringLiteral(
    "insert into fichadas (fichada_fecha, fichada_hora, fichada_numero, fichada_registrador, fichada_estado, "
    "fichada_evento, fichada_idpersona) values (?, ?, ?, ?, 'N', ?, ?)");

// Runs the store's statements on an open connection; `sentencia` keeps the last
// one prepared for the log.
Fallo Almacena(ConexionLocal& c, const Fichada& f, qint16 minutosDuplicado, bool& insertada, QString& sentencia)
{
    insertada = false;
    QSqlQuery q(c.Db());
    q.setForwardOnly(true);

    qint64 idPersona = -1;
    sentencia = kBuscaPersona;
    if (!q.prepare(sentencia))
        return FalloSql(q.lastError());
    q.addBindValue(DigitosIniciales(f.tarjeta));
    if (Fallo e = Ejecuta(q))
        return e;
    if (q.next())
        idPersona = q.value(0).toLongLong();
    q.finish();

    const QString d = FechaOcho(f.fecha);
    const int h = HoraAMinutos(f.hora);
    QString fechaHora = f.fechaHora;
    const QString inicio = RestaMinutosDuplicado(fechaHora, minutosDuplicado);
    const QString d0 = FechaOcho(inicio);
    const int h0 = HoraAMinutos(inicio.mid(11, 5));

    if (d0 < d) {
        sentencia = kDuplicadoDosDias;
        if (!q.prepare(sentencia))
            return FalloSql(q.lastError());
        q.addBindValue(f.tarjeta);
        q.addBindValue(d0);
        q.addBindValue(h0);
        q.addBindValue(f.tarjeta);
        q.addBindValue(d);
        q.addBindValue(h);
    } else {
        sentencia = kDuplicadoMismoDia;
        if (!q.prepare(sentencia))
            return FalloSql(q.lastError());
        q.addBindValue(f.tarjeta);
        q.addBindValue(d);
        q.addBindValue(h0);
        q.addBindValue(h);
    }
    if (Fallo e = Ejecuta(q))
        return e;
    const bool duplicada = q.next();
    q.finish();
    if (duplicada)
        return {};

    sentencia = kInserta;
    if (!q.prepare(sentencia))
        return FalloSql(q.lastError());
    q.addBindValue(d);
    q.addBindValue(h);
    q.addBindValue(f.tarjeta);
    q.addBindValue(f.registrador);
    q.addBindValue(f.evento);
    q.addBindValue(idPersona);
    if (Fallo e = Ejecuta(q))
        return e;
    insertada = true;
    return {};
}

// The duplicate test and the insert are one write transaction, taken before
// the test: two programs on one database can never both find the punch new.
Fallo AlmacenaEnTransaccion(ConexionLocal& c, const Fichada& f, qint16 minutosDuplicado, bool& insertada,
                            QString& sentencia)
{
    QSqlQuery t(c.Db());
    if (!t.exec(QStringLiteral("begin immediate")))
        return FalloSql(t.lastError());
    Fallo fallo = Almacena(c, f, minutosDuplicado, insertada, sentencia);
    if (!fallo && !t.exec(QStringLiteral("commit")))
        fallo = FalloSql(t.lastError());
    if (fallo) {
        insertada = false;
        t.exec(QStringLiteral("rollback"));
    }
    return fallo;
}

} // namespace

qint16 GrabaFichadaLocal(Fichada& f, EntornoEscritura& e)
{
    QString sentencia;
    bool insertada = false;
    Fallo fallo;
    {
        ConexionLocal c(e.cfg.DirQuorvikBD, ConexionLocal::Commit::SinEsperarDisco);
        fallo = c.Abre();
        if (!fallo)
            fallo = AlmacenaEnTransaccion(c, f, e.cfg.MinutosDuplicado, insertada, sentencia);
    }
    if (fallo) {
        e.falloEscritura = true;
        e.log.LineaSimple(QStringLiteral(">> ") + TextoFallo(fallo));
        e.log.LineaSimple(QStringLiteral(">>>> ") + sentencia);
        return 0;
    }
    return insertada ? -1 : 0;
}
