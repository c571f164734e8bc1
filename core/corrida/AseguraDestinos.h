#pragma once

#include "comun/Fallo.h"

#include <QString>

struct ContextoCorrida;

// What could not be taken to the disk, named as the run's log names it.
struct NoAsegurado
{
    Fallo fallo;
    QString destino; // "la base local", "el archivo de texto"

    explicit operator bool() const { return fallo.hay(); }
};

// Takes to the disk everything a clock gave to the linked destinations, so the
// clock may be cleared: the local database (the run's punch inserts commit
// without waiting for the disk), the export file and the clock's own file.
// Q73Win and Veltra Control commit each punch, and Orvo syncs each append, so
// they hold theirs already. Answers the first failure.
NoAsegurado AseguraDestinos(ContextoCorrida& ctx, const QString& archivoReloj);

// The same at the run's close-down, for what no clear took down before; a
// failure is only logged, as nothing is cleared after it.
void AseguraAlCerrar(ContextoCorrida& ctx);
