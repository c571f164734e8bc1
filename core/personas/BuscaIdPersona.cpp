#include "personas/BuscaIdPersona.h"

#include "comun/BaseLocal.h"
#include "comun/Fallo.h"

#include <QSqlQuery>
#include <QVariant>

qint32 BuscaIdPersona(const QString& rutaBase, qint32 perNumero, Fallo& fallo)
{
    ConexionLocal conexion(rutaBase);
    fallo = conexion.Abre();
    if (fallo)
        return -3;
    QSqlQuery q(conexion.Db());
    fallo = Prepara(q, QStringLiteral("select idpersona from personas where per_numero = ? order by rowid"));
    if (fallo)
        return -3;
    q.addBindValue(perNumero);
    fallo = Ejecuta(q);
    if (fallo || !q.next())
        return -3;
    return q.value(0).toInt();
}

bool FaltaHuella(qint32 idPersona, const QString& hueDedo, ConexionLocal& conexion, Fallo& fallo)
{
    QSqlQuery q(conexion.Db());
    fallo = Prepara(q, QStringLiteral("select 1 from huellas where idpersona = ? and hue_dedo = ?"));
    if (fallo)
        return false;
    q.addBindValue(idPersona);
    q.addBindValue(hueDedo);
    fallo = Ejecuta(q);
    return !fallo && !q.next();
}
