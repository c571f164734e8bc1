#include "destinos/IniOrvo.h"

#include "comun/Fallo.h"
#include "comun/Formatos.h"

#include <QFile>
#include <QList>
#include <QSaveFile>

namespace {

// The numbers the Orvo debug log has always shown for these failures.

// Lines end in CR LF, LF or CR; a line end at the very end adds no empty line.
QList<QByteArray> PartirLineas(const QByteArray& todo)
{
    QList<QByteArray> lineas;
    qsizetype inicio = 0;
    for (qsizetype i = 0; i < todo.size(); ++i) {
        const char c = todo[i];
        if (c != '\r' && c != '\n')
            continue;
        lineas.append(todo.mid(inicio, i - inicio));
        if (c == '\r' && i + 1 < todo.size() && todo[i + 1] == '\n')
            ++i;
        inicio = i + 1;
    }
    if (inicio < todo.size())
        lineas.append(todo.mid(inicio));
    return lineas;
}

} // namespace

Fallo ActualizaIniOrvo(const QString& ruta, const QString& ultimaLectura)
{
    QFile entrada(ruta);
    if (!entrada.exists())
        return Fallo::de(ErrorEjecucion::ArchivoNoEncontrado,
                         QStringLiteral("No se encuentra el archivo INI de orvo."));
    if (!entrada.open(QIODevice::ReadOnly))
        return Fallo::de(ErrorEjecucion::ErrorDeAcceso,
                         QStringLiteral("No se puede leer el archivo INI de orvo: ") + entrada.errorString());
    const QByteArray todo = entrada.readAll();
    if (entrada.error() != QFileDevice::NoError)
        return Fallo::de(ErrorEjecucion::ErrorDeAcceso,
                         QStringLiteral("No se puede leer el archivo INI de orvo: ") + entrada.errorString());
    entrada.close();

    const QList<QByteArray> lineas = PartirLineas(todo);
    if (lineas.size() > MaxLineasIniOrvo)
        return Fallo::de(
            ErrorEjecucion::SubindiceFuera,
            QStringLiteral("El archivo INI de orvo tiene mas de %1 lineas; no se actualiza.").arg(MaxLineasIniOrvo));

    // Lines are kept as bytes, so the rest of the file keeps its code page.
    const QByteArray clave = QByteArrayLiteral("UltimaLectura");
    const QByteArray nueva = clave + '=' + Formatos::A1252(ultimaLectura);
    QByteArray salida;
    salida.reserve(todo.size() + nueva.size() + 2 * lineas.size());
    for (const QByteArray& l : lineas) {
        if (l.isEmpty())
            continue;
        salida += l.startsWith(clave) ? nueva : l;
        salida += "\r\n";
    }

    QSaveFile archivo(ruta);
    if (!archivo.open(QIODevice::WriteOnly))
        return Fallo::de(ErrorEjecucion::ErrorDeAcceso,
                         QStringLiteral("No se puede escribir el archivo INI de orvo: ") + archivo.errorString());
    // A short write is not an error for QFileDevice (a full disk, a size limit):
    // it must not be committed as the whole file.
    if (archivo.write(salida) != salida.size()) {
        const QString motivo = archivo.errorString();
        archivo.cancelWriting();
        return Fallo::de(ErrorEjecucion::ErrorDeAcceso,
                         QStringLiteral("No se puede escribir el archivo INI de orvo: ") + motivo);
    }
    if (!archivo.commit())
        return Fallo::de(ErrorEjecucion::ErrorDeAcceso,
                         QStringLiteral("No se puede escribir el archivo INI de orvo: ") + archivo.errorString());
    return {};
}
