#pragma once

#include <QByteArray>
#include <QFile>
#include <QString>

// A test's whole-file read and write. A file that cannot be read reads empty.
inline QByteArray LeeArchivo(const QString& ruta)
{
    QFile f(ruta);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// The file made anew with exactly these bytes; false when it could not be.
inline bool EscribeArchivo(const QString& ruta, const QByteArray& datos)
{
    QFile f(ruta);
    return f.open(QIODevice::WriteOnly | QIODevice::Truncate) && f.write(datos) == datos.size();
}
