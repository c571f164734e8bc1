#include "configuracion/InstanciaUnica.h"

#include "comun/Dialogos.h"
#include "comun/Fallo.h"
#include "comun/FalloArchivo.h"

#include <QDir>
#include <QFile>
#include <cerrno>
#include <cstdlib>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// flock works on a descriptor opened read-only: an account that could open
// the lock could hold it and keep the program from ever starting. Only this
// account may open it, not even the group.
constexpr mode_t ModoCerrojo = 0600;

Fallo FalloDeSistema(int error, const QString& ruta)
{
    return FalloArchivo(std::error_code(error, std::generic_category()), ruta);
}

// 0 when held; EWOULDBLOCK when another holds it.
int Bloquea(int fd)
{
    // flock belongs to the open file, not to a process id that a later
    // program could reuse; the kernel lets go of it however the holder ends.
    int r;
    do {
        r = ::flock(fd, LOCK_EX | LOCK_NB);
    } while (r != 0 && errno == EINTR);
    return r == 0 ? 0 : errno;
}

// A lock an older version made readable by others may be open in another
// account already, to be taken at some later start. Held and ours, it is
// replaced by a new file that only this account can open, held before its
// name is in place: a program that opens the name finds it held. The old
// file stays held too, for one that opened it just before. -1 when the old
// one has to do, its mode put right.
int Reemplaza(int anterior, const QString& ruta)
{
    QByteArray temporal = QFile::encodeName(ruta) + ".XXXXXX";
    const int fd = ::mkostemp(temporal.data(), O_CLOEXEC);
    if (fd >= 0 && ::fchmod(fd, ModoCerrojo) == 0 && Bloquea(fd) == 0 &&
        ::rename(temporal.constData(), QFile::encodeName(ruta).constData()) == 0)
        return fd;
    if (fd >= 0) {
        ::unlink(temporal.constData());
        ::close(fd);
    }
    ::fchmod(anterior, ModoCerrojo);
    return -1;
}

} // namespace

InstanciaUnica::InstanciaUnica(const QString& carpetaPrograma)
{
    const QString ruta = QDir(carpetaPrograma).filePath(NombreArchivo());
    // A link at the name would make us create or hold a file elsewhere.
    const int fd = ::open(QFile::encodeName(ruta).constData(), O_RDWR | O_CREAT | O_NOFOLLOW | O_CLOEXEC, ModoCerrojo);
    if (fd < 0) {
        m_motivo = errno == ELOOP ? Fallo::de(ErrorEjecucion::ErrorDeAcceso,
                                              NombreArchivo() + QStringLiteral(" es un enlace simbolico; el programa "
                                                                               "no lo sigue. Borrelo."))
                                  : FalloDeSistema(errno, ruta);
        return;
    }
    struct stat st
    {
    };
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode) || st.st_uid != ::geteuid()) {
        // Someone else's file there is no lock of ours, whoever can open it.
        m_motivo =
            Fallo::de(ErrorEjecucion::PermisoDenegado,
                      NombreArchivo() + QStringLiteral(" no es un archivo de esta cuenta de usuario; el programa "
                                                       "no confia en el. Borrelo."));
        ::close(fd);
        return;
    }
    if (const int r = Bloquea(fd); r != 0) {
        if (r != EWOULDBLOCK)
            m_motivo = FalloDeSistema(r, ruta);
        ::close(fd);
        return;
    }
    m_fd = fd;
    if ((st.st_mode & 077) != 0) {
        if (const int nuevo = Reemplaza(fd, ruta); nuevo >= 0) {
            m_anterior = fd;
            m_fd = nuevo;
        }
    }
}

InstanciaUnica::~InstanciaUnica()
{
    if (m_fd >= 0)
        ::close(m_fd);
    if (m_anterior >= 0)
        ::close(m_anterior);
}

std::unique_ptr<InstanciaUnica> TomaInstanciaUnica(const QString& carpetaPrograma, Dialogos& dialogos)
{
    auto instancia = std::make_unique<InstanciaUnica>(carpetaPrograma);
    if (instancia->Tomada())
        return instancia;
    const QString carpeta = QDir::toNativeSeparators(QDir(carpetaPrograma).absolutePath());
    if (instancia->Motivo())
        dialogos.Mensaje(QStringLiteral("No se pudo verificar que el programa no este ya en ejecucion en la carpeta ") +
                             carpeta + QStringLiteral(". Error: ") + TextoFallo(instancia->Motivo()),
                         QString(), Dialogos::Botones::Aceptar, Dialogos::Icono::Critico);
    else
        dialogos.Mensaje(QStringLiteral("El programa ya se esta ejecutando en la carpeta ") + carpeta +
                             QStringLiteral(". Solo puede haber uno en ejecucion por carpeta: cierre el que esta "
                                            "abierto antes de iniciarlo de nuevo."),
                         QString(), Dialogos::Botones::Aceptar, Dialogos::Icono::Advertencia);
    return nullptr;
}
