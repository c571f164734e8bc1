#include "comun/RotaArchivo.h"

#include "comun/FalloArchivo.h"
#include "comun/FuenteTiempo.h"

#include <QDate>
#include <QFile>
#include <QFileInfo>
#include <cerrno>
#include <cstdio>
#include <fcntl.h>
#include <system_error>
#include <unistd.h>

namespace {

constexpr qint64 kTamanoMaximo = 300000;
// Far more rotations than one day of punches could ever need.
constexpr int kMaximoCopiasDelDia = 10000;

// Moves the file to a name that must be free: 0 when moved, else the errno,
// EEXIST when the name is taken. The check and the move are one step where
// the file system allows it, so a copy made meanwhile is never replaced.
int MueveSinReemplazar(const QString& origen, const QString& destino)
{
    const QByteArray de = QFile::encodeName(origen);
    const QByteArray a = QFile::encodeName(destino);
    if (::renameat2(AT_FDCWD, de.constData(), AT_FDCWD, a.constData(), RENAME_NOREPLACE) == 0)
        return 0;
    if (errno != EINVAL && errno != ENOSYS)
        return errno;
    // A file system without that move: a hard link refuses a taken name too.
    if (::link(de.constData(), a.constData()) == 0) {
        if (::unlink(de.constData()) == 0)
            return 0;
        const int e = errno;
        ::unlink(a.constData());
        return e;
    }
    if (errno != EPERM && errno != ENOTSUP)
        return errno;
    if (QFileInfo::exists(destino) || QFileInfo(destino).isSymLink())
        return EEXIST;
    return ::rename(de.constData(), a.constData()) == 0 ? 0 : errno;
}

} // namespace

bool RotaArchivo(const QString& ruta, const FuenteTiempo& tiempo, Fallo* fallo)
{
    if (fallo)
        *fallo = {};
    const QFileInfo fi(ruta);
    if (!fi.exists() || fi.size() <= kTamanoMaximo)
        return false;
    const QDate hoy = tiempo.Ahora().date();
    // An earlier copy of the same day holds lines that are nowhere else: the
    // move takes the first free name after it and never replaces one.
    for (int n = 1;; ++n) {
        const QString destino = CopiaRotada(ruta, hoy, n);
        const int r = MueveSinReemplazar(ruta, destino);
        if (r == 0)
            return true;
        if (r == EEXIST && n < kMaximoCopiasDelDia)
            continue;
        if (fallo)
            *fallo = FalloArchivo(std::error_code(r, std::generic_category()), destino);
        return false;
    }
}

QString CopiaRotada(const QString& ruta, const QDate& dia, int n)
{
    const QString fechada = ruta + QLatin1Char('-') + dia.toString(QStringLiteral("yyyy.MM.dd"));
    return n <= 1 ? fechada : fechada + QLatin1Char('-') + QString::number(n);
}
