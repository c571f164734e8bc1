#include "personas/CargaPersonas.h"

#include "comun/BaseLocal.h"
#include "comun/Fallo.h"
#include "personas/AvisoFalloBase.h"

#include <QSqlQuery>
#include <QVariant>

namespace {

Fallo FaltaValor(const QString& columna)
{
    return Fallo::de(ErrorEjecucion::UsoNoValidoDeNulo, QStringLiteral("Uso no válido de Null (%1)").arg(columna));
}

// Only the card may be Null; the date reads as "//" like the cut of an empty text.
Fallo LeeFila(const QSqlQuery& q, DatosPersona& p)
{
    for (const char* columna : {"per_apellido", "per_nombre", "per_nombre_corto", "per_numero", "per_tipo"})
        if (q.value(QLatin1String(columna)).isNull())
            return FaltaValor(QLatin1String(columna));
    p.idPersona = q.value(QStringLiteral("idpersona")).toInt();
    p.per_numero = q.value(QStringLiteral("per_numero")).toInt();
    p.per_tipo = q.value(QStringLiteral("per_tipo")).toInt();
    p.per_apellido = q.value(QStringLiteral("per_apellido")).toString();
    p.per_nombre = q.value(QStringLiteral("per_nombre")).toString();
    p.per_nombre_corto = q.value(QStringLiteral("per_nombre_corto")).toString();
    p.per_fecha_alta = FechaAltaVisible(q.value(QStringLiteral("per_fecha_alta")).toString());
    const QVariant tarjeta = q.value(QStringLiteral("per_tarjeta"));
    p.per_tarjeta = tarjeta.isNull() ? 0 : tarjeta.toInt();
    return {};
}

} // namespace

QString FechaAltaVisible(const QString& guardada)
{
    return guardada.mid(6, 2) + QLatin1Char('/') + guardada.mid(4, 2) + QLatin1Char('/') + guardada.left(4);
}

QString FechaAltaGuardada(const QString& visible)
{
    return visible.mid(6, 4) + visible.mid(3, 2) + visible.left(2);
}

qint32 CargaPersonas(const QString& rutaBase, Dialogos& dialogos, TablaPersonas& personas)
{
    qint32 total = 0;
    Fallo fallo;
    {
        ConexionLocal conexion(rutaBase);
        fallo = conexion.Abre();
        if (!fallo) {
            QSqlQuery q(conexion.Db());
            fallo = Prepara(q, QStringLiteral("select count(*) as total from personas"));
            if (!fallo)
                fallo = Ejecuta(q);
            if (!fallo && q.next())
                total = q.value(QStringLiteral("total")).toInt();
            personas = TablaPersonas(qMax(total, 100) + 1);
            if (!fallo && total > 0) {
                fallo = Prepara(q, QStringLiteral("select idpersona, per_apellido, per_nombre, per_nombre_corto, "
                                                  "per_fecha_alta, per_numero, per_tipo, per_tarjeta from personas"));
                if (!fallo)
                    fallo = Ejecuta(q);
                // Rows added since the count wait for the next load.
                for (qint32 k = 1; !fallo && k <= total && q.next(); ++k)
                    fallo = LeeFila(q, personas[k]);
            }
        } else {
            personas = TablaPersonas(101);
        }
    }
    if (fallo)
        AvisaFalloBase(dialogos, fallo);
    return total;
}
