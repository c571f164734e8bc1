#include "destinos/AlmacenLocal.h"

#include "comun/BaseLocal.h"
#include "comun/LogCorrida.h"
#include "comun/Numeros.h"
#include "configuracion/Configuracion.h"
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

const QString kComienza = QStringLiteral("begin immediate");
const QString kConfirma = QStringLiteral("commit");
const QString kDeshace = QStringLiteral("rollback");

// Runs one of the statements the connection keeps; `sentencia` keeps the last
// one used, for the log.
Fallo Corre(ConexionLocal& c, const QString& sql, const QVariantList& valores, QSqlQuery*& q, QString& sentencia)
{
    sentencia = sql;
    if (Fallo f = c.Preparada(sql, q))
        return f;
    for (qsizetype i = 0; i < valores.size(); ++i)
        q->bindValue(int(i), valores[i]);
    return Ejecuta(*q);
}

Fallo Almacena(ConexionLocal& c, const Fichada& f, qint16 minutosDuplicado, bool& insertada, QString& sentencia)
{
    insertada = false;
    QSqlQuery* q = nullptr;

    qint64 idPersona = -1;
    if (Fallo e = Corre(c, kBuscaPersona, {Numeros::DigitosIniciales(f.tarjeta)}, q, sentencia))
        return e;
    if (q->next())
        idPersona = q->value(0).toLongLong();
    q->finish();

    const QString d = FechaOcho(f.fecha);
    const int h = HoraAMinutos(f.hora);
    QString fechaHora = f.fechaHora;
    const QString inicio = RestaMinutosDuplicado(fechaHora, minutosDuplicado);
    const QString d0 = FechaOcho(inicio);
    const int h0 = HoraAMinutos(inicio.mid(11, 5));

    const Fallo duplicado = d0 < d ? Corre(c, kDuplicadoDosDias, {f.tarjeta, d0, h0, f.tarjeta, d, h}, q, sentencia)
                                   : Corre(c, kDuplicadoMismoDia, {f.tarjeta, d, h0, h}, q, sentencia);
    if (duplicado)
        return duplicado;
    const bool duplicada = q->next();
    q->finish();
    if (duplicada)
        return {};

    if (Fallo e = Corre(c, kInserta, {d, h, f.tarjeta, f.registrador, f.evento, idPersona}, q, sentencia))
        return e;
    insertada = true;
    return {};
}

// The duplicate test and the insert are one write transaction, taken before
// the test: two programs on one database can never both find the punch new.
Fallo AlmacenaEnTransaccion(ConexionLocal& c, const Fichada& f, qint16 minutosDuplicado, bool& insertada,
                            QString& sentencia)
{
    QSqlQuery* t = nullptr;
    QString control;
    if (Fallo e = Corre(c, kComienza, {}, t, control))
        return e;
    Fallo fallo = Almacena(c, f, minutosDuplicado, insertada, sentencia);
    if (!fallo)
        fallo = Corre(c, kConfirma, {}, t, control);
    if (fallo) {
        insertada = false;
        // Should this fail too, the connection is not handed out again with
        // the transaction open: it is rolled back or let go of at the scope's end.
        Corre(c, kDeshace, {}, t, control);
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
