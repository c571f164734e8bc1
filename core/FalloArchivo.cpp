/*
 * Works out why a file did not open by looking at its path afterwards, the folder first, since a
 * missing folder means a missing file too.
 */
#include "FalloArchivo.h"

#include <QDir>
#include <QFileDevice>
#include <QFileInfo>

Fallo FalloAbrirArchivo(const QString& ruta, const QFileDevice& archivo, bool lectura)
{
    const QFileInfo fi(ruta);
    if (!ruta.isEmpty() && !fi.absoluteDir().exists())
        return Fallo::de(Fallo::FaltaCarpeta, QStringLiteral("No se encontro la ruta de acceso"));
    if (lectura && !fi.exists())
        return Fallo::de(53, QStringLiteral("No se encontro el archivo"));
    return Fallo::de(75, QStringLiteral("Error de acceso a la ruta o el archivo (%1)").arg(archivo.errorString()));
}
