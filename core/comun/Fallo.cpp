/*
 * Puts failures into text with the number in signed decimal, so Generico shows as -2147467259.
 */
#include "comun/Fallo.h"

QString TextoFallo(const Fallo& f)
{
    return QString::number(f.numero) + QLatin1Char(' ') + f.descripcion;
}

QString LineaDeError(const Fallo& f)
{
    return QStringLiteral("Error: ") + QString::number(f.numero) + QStringLiteral(". ") + f.descripcion;
}

QString NumeroComoTexto(qint32 n)
{
    const QString digitos = QString::number(n);
    // Zero gets the blank too, while -5 stays "-5".
    return n < 0 ? digitos : QLatin1Char(' ') + digitos;
}
