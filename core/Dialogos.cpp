/*
 * Supplies the fixed title as a literal built at compile time.
 */
#include "Dialogos.h"

QString TituloPrograma()
{
    return QStringLiteral("Quorvik");
}
