#include "personas/AltaPersona.h"

#include "comun/BaseLocal.h"
#include "comun/Dialogos.h"
#include "comun/Fallo.h"
#include "personas/DatosPersona.h"

#include <QSqlQuery>
#include <QVariant>

namespace {

Fallo Existe(QSqlQuery& q, bool& hay)
{
    const Fallo f = Ejecuta(q);
    hay = !f && q.next();
    return f;
}

} // namespace

qint32 AltaPersona(DatosPersona& datos, ConexionLocal& conexion, qint16 verificar, Dialogos& dialogos)
{
    qint32 resultado = 0;
    bool insertar = true;
    Fallo fallo;
    {
        QSqlQuery q(conexion.Db());
        if (verificar != 0) {
            bool hay = false;
            fallo =
                Prepara(q, QStringLiteral("select idpersona from personas where per_apellido = ? and per_nombre = ?"));
            q.addBindValue(datos.per_apellido);
            q.addBindValue(datos.per_nombre);
            if (!fallo)
                fallo = Existe(q, hay);
            if (hay) {
                resultado = -1;
                insertar = false;
            }
            if (!fallo) {
                fallo = Prepara(q, QStringLiteral("select idpersona from personas where per_numero = ?"));
                q.addBindValue(datos.per_numero);
                if (!fallo)
                    fallo = Existe(q, hay);
                if (hay) {
                    resultado = -2;
                    insertar = false;
                }
            }
        }
        if (!fallo && insertar) {
            if (datos.per_nombre_corto.isEmpty())
                datos.per_nombre = QStringLiteral("Null");
            fallo = Prepara(
                q, QStringLiteral("insert into personas (per_apellido, per_nombre, per_nombre_corto, "
                                  "per_fecha_alta, per_numero, per_tipo, per_tarjeta) values (?, ?, ?, ?, ?, ?, ?)"));
            q.addBindValue(datos.per_apellido);
            q.addBindValue(datos.per_nombre);
            q.addBindValue(datos.per_nombre_corto);
            q.addBindValue(datos.per_fecha_alta);
            q.addBindValue(datos.per_numero);
            q.addBindValue(datos.per_tipo);
            q.addBindValue(datos.per_tarjeta);
            if (!fallo)
                fallo = Ejecuta(q);
            // The row just inserted: without the check another row may share the number.
            if (!fallo)
                resultado = q.lastInsertId().toInt();
        }
    }
    if (fallo) {
        dialogos.Mensaje(QStringLiteral("Se ha producido el error bajando el idEnroll ") +
                         QString::number(datos.per_numero) + QStringLiteral(". Error: ") + TextoFallo(fallo));
    }
    return resultado;
}
