#include "corrida/LogArchivo.h"

#include "comun/FalloArchivo.h"
#include "comun/Formatos.h"
#include "comun/FuenteTiempo.h"
#include "comun/ModoArchivo.h"

LogArchivo::LogArchivo(const FuenteTiempo& tiempo) : m_tiempo(tiempo) {}

LogArchivo::~LogArchivo()
{
    Cierra();
}

Fallo LogArchivo::Abre(const QString& ruta, bool nuevo)
{
    Cierra();
    m_archivo.setFileName(ruta);
    // Unbuffered: every line leaves in one write, so lines of the writers and of
    // the run never interleave and nothing waits in memory for the close.
    const QIODevice::OpenMode modo =
        QIODevice::WriteOnly | QIODevice::Unbuffered | (nuevo ? QIODevice::Truncate : QIODevice::Append);
    if (!AbreArchivoPropio(m_archivo, modo))
        return FalloArchivo(m_archivo);
    return {};
}

void LogArchivo::Cierra()
{
    if (m_archivo.isOpen())
        m_archivo.close();
}

void LogArchivo::LineaFechada(const QString& texto)
{
    // Several dated lines a punch: the zone is not looked up for each.
    Escribe(Formatos::FechaHoraGeneral(m_tiempo.AhoraConZonaRecordada()) + texto);
}

void LogArchivo::LineaSimple(const QString& texto)
{
    Escribe(texto);
}

void LogArchivo::Escribe(const QString& linea)
{
    if (!m_archivo.isOpen())
        return;
    m_archivo.write(Formatos::A1252(linea) + QByteArrayLiteral("\r\n"));
    m_archivo.flush();
}
