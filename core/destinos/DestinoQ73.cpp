#include "destinos/DestinoQ73.h"

#include "comun/ConexionSql.h"
#include "comun/Numeros.h"
#include "configuracion/Configuracion.h"
#include "destinos/EntornoEscritura.h"
#include "destinos/Fichada.h"

#include <QFileInfo>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QUrl>
#include <cmath>

namespace {

// Whole numbers go in as integers, so that they compare and store as the
// product's numeric columns expect.
QVariant ComoNumeroSql(double v)
{
    if (std::floor(v) == v && std::fabs(v) < 9e15)
        return QVariant(qint64(v));
    return QVariant(v);
}

qint16 Falla(EntornoEscritura& e)
{
    e.falloEscritura = true;
    return 0;
}

} // namespace

Fallo AbreConexionQ73(const Configuracion& cfg, ConexionSql& salida)
{
    salida.Cierra();
    const QFileInfo fi(cfg.DirQ73);
    // SQLite would create a missing file; the Q73Win database is never ours to create.
    if (cfg.DirQ73.isEmpty() || !fi.isFile())
        return Fallo::de(Fallo::Generico, QStringLiteral("No se encuentra la base de datos de Q73Win."));

    const QString uri =
        QUrl::fromLocalFile(fi.absoluteFilePath()).toString(QUrl::FullyEncoded) + QStringLiteral("?mode=rw");
    if (!salida.Abre(QStringLiteral("q73"),
                     ConexionSql::Datos::Sqlite(uri, QStringLiteral("QSQLITE_OPEN_URI;QSQLITE_BUSY_TIMEOUT=5000"))))
        return Fallo::de(Fallo::Generico, salida.Error().text());
    Fallo f;
    {
        QSqlQuery q(salida.Db());
        if (!q.exec(QStringLiteral("select count(*) from sqlite_master"))) {
            const QString d = q.lastError().text();
            f = Fallo::de(Fallo::Generico, d.isEmpty() ? QStringLiteral("No es una base de datos.") : d);
        }
    }
    if (f)
        salida.Cierra();
    return f;
}

qint16 GrabaQ73(Fichada& f, QSqlDatabase& cnx, EntornoEscritura& e)
{
    // A card that is not a number would go in as card 0; Q73Win's insert refuses it.
    if (!Numeros::EsNumero(f.tarjeta) || !cnx.isOpen())
        return Falla(e);
    const QVariant tarjeta = ComoNumeroSql(Numeros::NumeroInicial(f.tarjeta));
    const QVariant minutos =
        ComoNumeroSql(Numeros::NumeroInicial(f.hora.mid(0, 2)) * 60 + Numeros::NumeroInicial(f.hora.mid(3, 2)));
    const QVariant fecha =
        ComoNumeroSql(Numeros::NumeroInicial(f.fecha.mid(6, 4) + f.fecha.mid(3, 2) + f.fecha.mid(0, 2)));

    QSqlQuery q(cnx);
    q.prepare(QStringLiteral("select * from emp where emptrj = ?"));
    q.addBindValue(tarjeta);
    if (!q.exec())
        return Falla(e);
    QString legajo = QStringLiteral("XX");
    if (q.next()) {
        const int col = q.record().indexOf(QStringLiteral("empleg"));
        if (col < 0 || q.value(col).isNull())
            return Falla(e);
        legajo = q.value(col).toString();
    }

    q.prepare(QStringLiteral("select * from reg where regtar = ? and reghor = ? and regfec = ? and regrel = ?"));
    q.addBindValue(tarjeta);
    q.addBindValue(minutos);
    q.addBindValue(fecha);
    q.addBindValue(f.registrador);
    if (!q.exec())
        return Falla(e);
    // A punch Q73Win holds already is skipped, not failed.
    if (q.next())
        return 0;

    q.prepare(QStringLiteral("insert into reg (regtar, reghor, regfec, regrel, reglec, regdwn, regleg, regmnl) "
                             "values (?, ?, ?, ?, ?, ?, ?, ?)"));
    q.addBindValue(tarjeta);
    q.addBindValue(minutos);
    q.addBindValue(fecha);
    q.addBindValue(f.registrador);
    q.addBindValue(QStringLiteral("20"));
    q.addBindValue(0);
    q.addBindValue(legajo);
    q.addBindValue(2);
    if (!q.exec())
        return Falla(e);
    return -1;
}
