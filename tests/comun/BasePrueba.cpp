#include "BasePrueba.h"

#include "comun/BaseLocal.h"

#include <QSqlError>
#include <QSqlQuery>
#include <QTest>

// The header declares dir before ruta, so the folder exists when filePath is called; swapping
// those two members would break this.
BasePrueba::BasePrueba(const QString& nombre) : ruta(dir.filePath(nombre))
{
    QVERIFY(!CreaBaseLocalVacia(ruta));
}

QVariant BasePrueba::Ejecuta(const QString& sql, const QVariantList& valores)
{
    ConexionLocal c(ruta);
    if (c.Abre())
        return QVariant();
    QSqlQuery q(c.Db());
    q.prepare(sql);
    for (const QVariant& v : valores)
        q.addBindValue(v);
    if (!q.exec())
        return QStringLiteral("fallo: ") + q.lastError().text();
    if (q.next())
        return q.value(0);
    // Reached whenever there is no row to read: after an insert, but also after a select that
    // found nothing.
    return q.lastInsertId();
}

qint32 BasePrueba::Persona(const QString& apellido, const QString& nombre, const QVariant& corto, const QVariant& alta,
                           qint32 numero, qint32 tipo, const QVariant& tarjeta)
{
    return Ejecuta(QStringLiteral("insert into personas (per_apellido, per_nombre, per_nombre_corto, per_fecha_alta, "
                                  "per_numero, per_tipo, per_tarjeta) values (?, ?, ?, ?, ?, ?, ?)"),
                   {apellido, nombre, corto, alta, numero, tipo, tarjeta})
        .toInt();
}

void BasePrueba::InsertaHuella(qint32 idPersona, int dedo, const QString& plantilla)
{
    Ejecuta(QStringLiteral("insert into huellas values (?, ?, ?)"), {idPersona, QString::number(dedo), plantilla});
}
