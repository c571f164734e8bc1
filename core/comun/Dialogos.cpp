/*
 * Returns the title from compile-time string data, without building it anew.
 */
#include "comun/Dialogos.h"

QString TituloPrograma()
{
    return QStringLiteral("Quorvik");
}
