#include "configuracion/InstanciaUnica.h"

#include "comun/Dialogos.h"
#include "comun/FalloArchivo.h"

#include <QDir>
#include <QFile>
#include <cerrno>
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

InstanciaUnica::InstanciaUnica(const QString& carpetaPrograma)
{
    const QString ruta = QDir(carpetaPrograma).filePath(NombreArchivo());
    const int fd = ::open(QFile::encodeName(ruta).constData(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
    if (fd < 0) {
        m_motivo = FalloArchivo(std::error_code(errno, std::generic_category()), ruta);
        return;
    }
    // flock belongs to the open file, not to a process id that a later
    // program could reuse; the kernel lets go of it however the holder ends.
    int r;
    do {
        r = ::flock(fd, LOCK_EX | LOCK_NB);
    } while (r != 0 && errno == EINTR);
    if (r != 0) {
        if (errno != EWOULDBLOCK)
            m_motivo = FalloArchivo(std::error_code(errno, std::generic_category()), ruta);
        ::close(fd);
        return;
    }
    m_fd = fd;
}

InstanciaUnica::~InstanciaUnica()
{
    if (m_fd >= 0)
        ::close(m_fd);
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
