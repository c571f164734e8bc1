#include "comun/Fallo.h"

QString TextoFallo(const Fallo& f)
{
    return QString::number(f.numero) + QLatin1Char(' ') + f.descripcion;
}

QString NumeroComoTexto(qint32 n)
{
    const QString digitos = QString::number(n);
    return n < 0 ? digitos : QLatin1Char(' ') + digitos;
}
