/*
 * Joins number and description; an empty description still leaves "()." behind the number.
 */
#include "comun/FalloEntreParentesis.h"

#include "comun/Fallo.h"

QString FalloEntreParentesis(const Fallo& f)
{
    return QString::number(f.numero) + QLatin1Char('(') + f.descripcion + QStringLiteral(").");
}
