#include "configuracion/ClaveUsuarioReloj.h"

#include <QDir>
#include <QFile>

QString RutaInstalacion(const QString& carpetaPrograma)
{
    return QDir(carpetaPrograma).filePath(QStringLiteral("Instalacion.dat"));
}

// Lines of key, equals sign and value; the value is taken as written, so a
// password may hold any character but a line break.
QString LeeClaveUsuarioReloj(const QString& carpetaPrograma)
{
    QFile archivo(RutaInstalacion(carpetaPrograma));
    if (!archivo.open(QIODevice::ReadOnly))
        return QString();
    const QString clave = QStringLiteral("ClaveUsuarioReloj");
    while (!archivo.atEnd()) {
        QString linea = QString::fromUtf8(archivo.readLine());
        while (linea.endsWith(QLatin1Char('\n')) || linea.endsWith(QLatin1Char('\r')))
            linea.chop(1);
        const qsizetype igual = linea.indexOf(QLatin1Char('='));
        if (igual > 0 && linea.left(igual).trimmed() == clave)
            return linea.mid(igual + 1);
    }
    return QString();
}
