#include "personas/HuellasPersona.h"

#include "comun/BaseLocal.h"

#include <QSqlError>
#include <QSqlQuery>

namespace {

Fallo BuscaEInserta(QSqlDatabase& db, qint32 idPersona, int dedo, const QString& plantilla, bool& duplicada)
{
    QSqlQuery q(db);
    if (Fallo f = Prepara(q, QStringLiteral("select count(*) from huellas where idpersona = ? and hue_dedo = ?")))
        return f;
    q.addBindValue(idPersona);
    q.addBindValue(dedo);
    if (Fallo f = Ejecuta(q))
        return f;
    duplicada = q.next() && q.value(0).toLongLong() > 0;
    if (duplicada)
        return {};
    if (Fallo f = Prepara(q, QStringLiteral("insert into huellas (idpersona, hue_dedo, hue_tmp) values (?, ?, ?)")))
        return f;
    q.addBindValue(idPersona);
    q.addBindValue(dedo);
    q.addBindValue(plantilla);
    return Ejecuta(q);
}

} // namespace

Fallo GrabaHuellaEnrolada(const QString& rutaBase, qint32 idPersona, int dedo, const QString& plantilla,
                          bool& duplicada)
{
    duplicada = false;
    ConexionLocal conexion(rutaBase);
    if (Fallo f = conexion.Abre())
        return f;
    QSqlDatabase db = conexion.Db();
    if (!db.transaction())
        return FalloSql(db.lastError());
    Fallo f = BuscaEInserta(db, idPersona, dedo, plantilla, duplicada);
    if (!f && !duplicada && !db.commit())
        f = FalloSql(db.lastError());
    if (f || duplicada)
        db.rollback();
    return f;
}

Fallo BorraHuellaPersona(const QString& rutaBase, qint32 idPersona, int dedo)
{
    ConexionLocal conexion(rutaBase);
    if (Fallo f = conexion.Abre())
        return f;
    QSqlQuery q(conexion.Db());
    if (Fallo f = Prepara(q, QStringLiteral("delete from huellas where idpersona = ? and hue_dedo = ?")))
        return f;
    q.addBindValue(idPersona);
    q.addBindValue(dedo);
    return Ejecuta(q);
}
