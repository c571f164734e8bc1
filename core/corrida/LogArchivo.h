#pragma once

#include "comun/Fallo.h"
#include "comun/LogCorrida.h"

#include <QFile>
#include <QString>

class FuenteTiempo;

// The run log on disk: Windows-1252, CR LF, each line written whole and flushed
// at once, so a crash mid-run leaves every line already logged readable.
class LogArchivo final : public LogCorrida
{
public:
    explicit LogArchivo(const FuenteTiempo& tiempo);
    ~LogArchivo() override;
    LogArchivo(const LogArchivo&) = delete;
    LogArchivo& operator=(const LogArchivo&) = delete;

    // nuevo: create the file anew (after a rotation); otherwise append, creating it when missing.
    Fallo Abre(const QString& ruta, bool nuevo);
    bool Abierto() const { return m_archivo.isOpen(); }
    void Cierra();

    void LineaFechada(const QString& texto) override;
    void LineaSimple(const QString& texto) override;

private:
    void Escribe(const QString& linea);

    const FuenteTiempo& m_tiempo;
    QFile m_archivo;
};
