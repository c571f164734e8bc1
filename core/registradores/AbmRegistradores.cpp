#include "registradores/AbmRegistradores.h"

#include "comun/BaseLocal.h"
#include "comun/Numeros.h"

#include <QSqlError>
#include <QSqlQuery>
#include <QVariant>
#include <cmath>

namespace AbmRegistradores {

namespace {

// The speed goes in as a number, as the column has always been written; a text
// that is none refuses the statement.
Fallo Velocidad(const QString& texto, QVariant& valor)
{
    if (!Numeros::EsNumero(texto))
        return Fallo::de(Fallo::SentenciaRechazada,
                         QStringLiteral("La velocidad del registrador no es un numero: no se puede grabar."));
    const double v = Numeros::NumeroInicial(texto);
    if (v == std::trunc(v) && std::fabs(v) < 9.0e15)
        valor = qlonglong(v);
    else
        valor = v;
    return {};
}

bool EsClave(const QString& idreloj, qlonglong& clave)
{
    const std::optional<qint64> n = Numeros::Entero64(idreloj.trimmed());
    clave = n.value_or(0);
    return n && clave > 0;
}

Fallo DescripcionOcupada(const QSqlDatabase& db, const Registrador& r, bool& ocupada)
{
    QSqlQuery q(db);
    if (Fallo f = Prepara(q, QStringLiteral("SELECT count(*) FROM registradores WHERE rel_descripcion = ?")))
        return f;
    q.addBindValue(r.rel_descripcion);
    if (Fallo f = Ejecuta(q))
        return f;
    ocupada = q.next() && q.value(0).toLongLong() > 0;
    return {};
}

void Valores(QSqlQuery& q, const Registrador& r, const QVariant& velocidad)
{
    q.addBindValue(QString::number(r.rel_modelo));
    q.addBindValue(r.rel_descripcion);
    q.addBindValue(r.rel_archivo);
    q.addBindValue(r.rel_serie);
    q.addBindValue(velocidad);
    q.addBindValue(r.rel_ip);
    q.addBindValue(r.rel_tcp);
    q.addBindValue(QString::number(r.rel_tipo_comunicacion));
    q.addBindValue(r.rel_activo == 1 ? 1 : 0);
    q.addBindValue(r.rel_numero);
    q.addBindValue(r.rel_clave);
}

Fallo GrabaEn(const QSqlDatabase& db, Registrador& r, bool nuevo, Grabacion& resultado)
{
    QVariant velocidad;
    if (Fallo f = Velocidad(r.rel_velocidad, velocidad))
        return f;
    // Only a new clock's description is checked. An existing one is saved as
    // shown, even under another clock's description: every reader picks a
    // clock by its idreloj, never by its description.
    bool ocupada = false;
    if (nuevo) {
        if (Fallo f = DescripcionOcupada(db, r, ocupada))
            return f;
    }
    if (ocupada) {
        resultado = Grabacion::DescripcionDuplicada;
        return {};
    }
    QSqlQuery q(db);
    if (nuevo) {
        if (Fallo f = Prepara(q, QStringLiteral("INSERT INTO registradores (rel_modelo, rel_descripcion, rel_archivo, "
                                                "rel_serie, rel_velocidad, rel_ip, rel_tcp, rel_tipo_comunicacion, "
                                                "rel_activo, rel_numero, rel_clave) "
                                                "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)")))
            return f;
        Valores(q, r, velocidad);
        if (Fallo f = Ejecuta(q))
            return f;
        r.idreloj = q.lastInsertId().toString();
        resultado = Grabacion::Insertado;
        return {};
    }
    if (Fallo f = Prepara(q, QStringLiteral("UPDATE registradores SET rel_modelo = ?, rel_descripcion = ?, "
                                            "rel_archivo = ?, rel_serie = ?, rel_velocidad = ?, rel_ip = ?, "
                                            "rel_tcp = ?, rel_tipo_comunicacion = ?, rel_activo = ?, "
                                            "rel_numero = ?, rel_clave = ? WHERE idreloj = ?")))
        return f;
    Valores(q, r, velocidad);
    q.addBindValue(r.idreloj.trimmed().toLongLong());
    if (Fallo f = Ejecuta(q))
        return f;
    resultado = Grabacion::Actualizado;
    return {};
}

} // namespace

Fallo LeeLista(const QString& rutaBase, QList<FilaLista>& filas)
{
    ConexionLocal cnx(rutaBase);
    if (Fallo f = cnx.Abre())
        return f;
    QSqlQuery q(cnx.Db());
    q.setForwardOnly(true);
    // The loader's order, so the list's first row is the table's first clock.
    if (Fallo f = Prepara(q, QStringLiteral("SELECT idreloj, rel_descripcion, rel_numero FROM registradores "
                                            "ORDER BY idreloj")))
        return f;
    if (Fallo f = Ejecuta(q))
        return f;
    while (q.next()) {
        const QVariant numero = q.value(2);
        filas.append(
            {q.value(0).toString(), q.value(1).toString(), numero.isNull() ? QStringLiteral("?") : numero.toString()});
    }
    if (q.lastError().isValid())
        return FalloSql(q.lastError());
    return {};
}

Fallo Graba(const QString& rutaBase, Registrador& r, bool nuevo, Grabacion& resultado)
{
    ConexionLocal cnx(rutaBase);
    if (Fallo f = cnx.Abre())
        return f;
    QSqlDatabase db = cnx.Db();
    // The description check and the write are one step: another editor sharing
    // the file cannot slip a row in between.
    if (!db.transaction())
        return FalloSql(db.lastError());
    const QString idAntes = r.idreloj;
    Fallo f = GrabaEn(db, r, nuevo, resultado);
    if (f || !db.commit()) {
        if (!f)
            f = FalloSql(db.lastError());
        db.rollback();
        r.idreloj = idAntes;
    }
    return f;
}

Fallo Borra(const QString& rutaBase, const QString& idreloj)
{
    ConexionLocal cnx(rutaBase);
    if (Fallo f = cnx.Abre())
        return f;
    qlonglong clave = 0;
    if (!EsClave(idreloj, clave))
        return {};
    QSqlQuery q(cnx.Db());
    if (Fallo f = Prepara(q, QStringLiteral("DELETE FROM registradores WHERE idreloj = ?")))
        return f;
    q.addBindValue(clave);
    return Ejecuta(q);
}

} // namespace AbmRegistradores
