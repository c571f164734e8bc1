#pragma once

#include "registradores/Registrador.h"

#include <QStringList>
#include <QtGlobal>

class ControlReloj;
class Dialogos;

// The operations on the clocks marked in the clock list: one connection and
// one box per clock, in the order the rows are shown.
namespace OperacionesMarcados {

enum class Operacion
{
    BorraRegistraciones,
    BorraAdministradores,
    ActualizaFechaHora
};

// `marcados` holds the idreloj of each marked row in screen order. Each is
// looked up among slots 1..cargados of the table, so a clock that merely
// shares a marked clock's description is never contacted.
void Opera(Operacion op, const QStringList& marcados, const TablaRegistradores& tabla, qint16 cargados,
           ControlReloj& czkem, Dialogos& dialogos);

} // namespace OperacionesMarcados
