/*
 * Both forms of line share one list with a flag, so their relative order survives and Simples
 * filters afterwards.
 */
#include "LogMemoria.h"

void LogMemoria::LineaFechada(const QString& texto)
{
    lineas.append({true, texto});
}

void LogMemoria::LineaSimple(const QString& texto)
{
    lineas.append({false, texto});
}

QStringList LogMemoria::Simples() const
{
    QStringList r;
    for (const Linea& l : lineas)
        if (!l.fechada)
            r.append(l.texto);
    return r;
}
