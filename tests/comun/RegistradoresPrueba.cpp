/*
 * Makes clocks and punches with known values, stores clocks in a local database, and reads back
 * what a run left in the database or on disk. The readers return plain text lines, so a test can
 * compare whole lists. They answer with an empty list when the source cannot be opened, the same
 * as when it holds nothing.
 */
#include "RegistradoresPrueba.h"

#include "comun/BaseLocal.h"
#include "comun/Formatos.h"

#include <QFile>
#include <QSqlQuery>
#include <QVariant>
#include <sys/stat.h>

Registrador RegistradorDePrueba(int n, quint16 puerto, qint16 modelo)
{
    Registrador r;
    r.rel_numero = QString::number(n);
    r.rel_descripcion = QStringLiteral("R%1").arg(n);
    r.rel_tipo_comunicacion = 1;
    r.rel_serie = QStringLiteral("COM1");
    r.rel_velocidad = QStringLiteral("115200");
    r.rel_ip = QStringLiteral("127.0.0.1");
    r.rel_tcp = QString::number(puerto);
    r.rel_activo = 1;
    r.rel_modelo = modelo;
    return r;
}

Fallo AgregaRegistrador(const QString& rutaBase, const Registrador& r)
{
    ConexionLocal c(rutaBase);
    if (Fallo f = c.Abre())
        return f;
    QSqlQuery q(c.Db());
    // The placeholders are positional: the eleven values below must follow the column order.
    q.prepare(QStringLiteral("insert into registradores (rel_numero, rel_descripcion, rel_tipo_comunicacion, "
                             "rel_serie, rel_velocidad, rel_ip, rel_tcp, rel_activo, rel_modelo, rel_archivo, "
                             "rel_clave) values (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"));
    q.addBindValue(r.rel_numero);
    q.addBindValue(r.rel_descripcion);
    q.addBindValue(r.rel_tipo_comunicacion);
    q.addBindValue(r.rel_serie);
    q.addBindValue(r.rel_velocidad);
    q.addBindValue(r.rel_ip);
    q.addBindValue(r.rel_tcp);
    q.addBindValue(r.rel_activo);
    q.addBindValue(r.rel_modelo);
    // An empty file name is stored as null, not as empty text.
    q.addBindValue(r.rel_archivo.isEmpty() ? QVariant() : QVariant(r.rel_archivo));
    q.addBindValue(r.rel_clave);
    return Ejecuta(q);
}

RegistrosZk::FichadaZk FichadaDePrueba(const QString& enrolamiento, const QDateTime& momento, int estado)
{
    RegistrosZk::FichadaZk f;
    // Wraps to 16 bits: 70000 becomes 4464, while `enrolamiento` keeps the full text. Text that is
    // not a number gives 0.
    f.uid = quint16(enrolamiento.toUInt() % 65536);
    f.enrolamiento = enrolamiento;
    f.verificacion = 1;
    f.estado = estado;
    f.momento = {momento.date().year(), momento.date().month(),  momento.date().day(),
                 momento.time().hour(), momento.time().minute(), momento.time().second()};
    return f;
}

QStringList FilasFichadas(const QString& rutaBase)
{
    QStringList filas;
    ConexionLocal c(rutaBase);
    if (c.Abre())
        return filas;
    QSqlQuery q(c.Db());
    // Ordering by rowid keeps the result stable between runs, in place of whatever order the
    // database would choose.
    q.exec(QStringLiteral("select fichada_fecha, fichada_hora, fichada_numero, fichada_registrador, fichada_evento "
                          "from fichadas order by rowid"));
    while (q.next())
        filas << QStringLiteral("%1 %2 %3 %4 %5")
                     .arg(q.value(0).toString(), q.value(1).toString(), q.value(2).toString(), q.value(3).toString(),
                          q.value(4).toString());
    return filas;
}

QStringList LineasArchivo(const QString& ruta)
{
    QFile f(ruta);
    if (!f.open(QIODevice::ReadOnly))
        return {};
    QStringList lineas = Formatos::De1252(f.readAll()).split(QStringLiteral("\r\n"));
    // The final line break leaves an empty last piece: "a\r\nb\r\n" splits into "a", "b" and "".
    // Only that one is dropped, so a real blank line at the end still shows.
    if (!lineas.isEmpty() && lineas.last().isEmpty())
        lineas.removeLast();
    return lineas;
}

mode_t ModoDe(const QString& ruta)
{
    struct stat st
    {
    };
    // lstat looks at a link itself, not its target. The mask removes the file type, so 0100644
    // becomes 0644; a failure gives -1, which no masked mode can equal.
    return ::lstat(QFile::encodeName(ruta).constData(), &st) == 0 ? st.st_mode & 07777 : mode_t(-1);
}
