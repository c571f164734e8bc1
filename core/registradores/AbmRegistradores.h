#pragma once

#include "comun/Fallo.h"
#include "registradores/Registrador.h"

#include <QList>
#include <QString>

// Every statement that writes table registradores, and the read behind the
// clock list. Each call opens and closes its own connection; every value goes
// in as a bound parameter.
namespace AbmRegistradores {

// One row of the clock list: the key, the description and the machine number
// ("?" when the column is null).
struct FilaLista
{
    QString idreloj;
    QString descripcion;
    QString numero;
};

// The rows in table order. Rows read before a failure stay in `filas`.
Fallo LeeLista(const QString& rutaBase, QList<FilaLista>& filas);

enum class Grabacion
{
    Insertado,
    Actualizado,
    DescripcionDuplicada // a new clock only; nothing written
};

// Inserts the clock when `nuevo`, else updates the row of its idreloj. A new
// clock whose description another row holds is refused; an update writes the
// row as given. An insert gives the clock its new idreloj.
Fallo Graba(const QString& rutaBase, Registrador& r, bool nuevo, Grabacion& resultado);

// Deletes the row of that idreloj; "-1", "0" or a text that is no key delete nothing.
Fallo Borra(const QString& rutaBase, const QString& idreloj);

} // namespace AbmRegistradores
