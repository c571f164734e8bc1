#pragma once

#include "registradores/Registrador.h"

#include <QString>
#include <QtGlobal>

class Dialogos;

// Loads table registradores of the local database into slots 1..n of the table
// and returns n. After a failure it shows its box and returns -1; slots filled
// before the failure keep their new values, those above keep their old ones.
qint16 CargaRegistradores(const QString& rutaBaseLocal, Dialogos& dialogos, TablaRegistradores& tabla);
