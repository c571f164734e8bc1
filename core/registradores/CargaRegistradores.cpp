#include "registradores/CargaRegistradores.h"

#include "comun/BaseLocal.h"
#include "comun/Dialogos.h"
#include "comun/Numeros.h"

#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QVariant>
#include <climits>

namespace {

// A column that must hold a value; a null fails the whole load.
Fallo Requerido(const QSqlQuery& q, const char* columna, QVariant& valor)
{
    valor = q.value(QLatin1String(columna));
    if (valor.isNull())
        return Fallo::de(ErrorEjecucion::UsoNoValidoDeNulo,
                         QStringLiteral("Uso no valido de Null (%1)").arg(QLatin1String(columna)));
    return {};
}

Fallo Texto(const QSqlQuery& q, const char* columna, QString& salida)
{
    QVariant v;
    if (Fallo f = Requerido(q, columna, v))
        return f;
    salida = v.toString();
    return {};
}

// A whole number spelt out; out of range is a type mismatch here too, as the
// load has always reported it.
Fallo Entero(const QVariant& v, const char* columna, Numeros::Rango rango, qint64& salida)
{
    if (Numeros::EnteroExacto(v.toString(), rango, salida) != Numeros::Lectura::Bien)
        return Fallo::de(ErrorEjecucion::TiposNoCoinciden,
                         QStringLiteral("No coinciden los tipos (%1)").arg(QLatin1String(columna)));
    return {};
}

Fallo Entero16(const QSqlQuery& q, const char* columna, qint16& salida)
{
    QVariant v;
    if (Fallo f = Requerido(q, columna, v))
        return f;
    qint64 n = 0;
    if (Fallo f = Entero(v, columna, Numeros::Rango16, n))
        return f;
    salida = qint16(n);
    return {};
}

Fallo LeeFila(const QSqlQuery& q, Registrador& r)
{
    Fallo f;
    (f = Texto(q, "idreloj", r.idreloj)) || (f = Texto(q, "rel_numero", r.rel_numero)) ||
        (f = Texto(q, "rel_descripcion", r.rel_descripcion)) ||
        (f = Entero16(q, "rel_tipo_comunicacion", r.rel_tipo_comunicacion)) ||
        (f = Texto(q, "rel_velocidad", r.rel_velocidad)) || (f = Texto(q, "rel_serie", r.rel_serie)) ||
        (f = Texto(q, "rel_ip", r.rel_ip)) || (f = Texto(q, "rel_tcp", r.rel_tcp)) ||
        (f = Entero16(q, "rel_modelo", r.rel_modelo));
    if (f)
        return f;
    r.reservado.clear();

    // Optional columns: a null reads as inactive, no file, no key.
    const QVariant activo = q.value(QStringLiteral("rel_activo"));
    qint64 n = 0;
    if (activo.isNull())
        r.rel_activo = 0;
    else if ((f = Entero(activo, "rel_activo", {LLONG_MIN, LLONG_MAX}, n)))
        return f;
    else
        r.rel_activo = n != 0 ? 1 : 0;

    const QVariant archivo = q.value(QStringLiteral("rel_archivo"));
    r.rel_archivo = archivo.isNull() ? QString() : archivo.toString();

    const QVariant clave = q.value(QStringLiteral("rel_clave"));
    if (clave.isNull())
        r.rel_clave = 0;
    else if ((f = Entero(clave, "rel_clave", Numeros::Rango32, n)))
        return f;
    else
        r.rel_clave = qint32(n);
    return {};
}

Fallo CargaEn(const QString& ruta, TablaRegistradores& tabla, qint16& cuenta)
{
    ConexionLocal cnx(ruta);
    if (Fallo f = cnx.Abre())
        return f;
    QSqlQuery q(cnx.Db());
    q.setForwardOnly(true);
    if (Fallo f = Prepara(q, QStringLiteral("select * from registradores order by idreloj")))
        return f;
    if (Fallo f = Ejecuta(q))
        return f;
    while (q.next()) {
        if (cuenta + 1 >= qint16(tabla.size()))
            return Fallo::de(ErrorEjecucion::SubindiceFuera, QStringLiteral("Subindice fuera del intervalo"));
        Registrador r;
        if (Fallo f = LeeFila(q, r))
            return f;
        ++cuenta;
        tabla[cuenta] = r;
    }
    if (q.lastError().isValid())
        return FalloSql(q.lastError());
    return {};
}

} // namespace

qint16 CargaRegistradores(const QString& rutaBaseLocal, Dialogos& dialogos, TablaRegistradores& tabla)
{
    qint16 cuenta = 0;
    const Fallo f = CargaEn(rutaBaseLocal, tabla, cuenta);
    if (f) {
        dialogos.Mensaje(QStringLiteral("Problemas para cargar registradores. Error: ") + TextoFallo(f));
        return -1;
    }
    return cuenta;
}
