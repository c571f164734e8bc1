#pragma once

#include "personas/DatosPersona.h"

#include <QString>

class Dialogos;

// Reloads the table from personas: slots 1 to the larger of the row count and
// 100, rows in table order from slot 1. Returns the count the count query gave,
// also when reading the rows then failed, and 0 when the count failed; a
// failure shows its box first.
qint32 CargaPersonas(const QString& rutaBase, Dialogos& dialogos, TablaPersonas& personas);

// A stored yyyymmdd as dd/mm/yyyy, cut by position whatever the text holds.
QString FechaAltaVisible(const QString& guardada);
// The inverse: dd/mm/yyyy as yyyymmdd, by position.
QString FechaAltaGuardada(const QString& visible);
