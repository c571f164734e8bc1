#pragma once

#include "Fallo.h"

#include <QString>

struct ContextoCorrida;

// Takes to the disk everything a clock gave to the linked destinations, so the
// clock may be cleared: the export file and the clock's own file. The local
// database, Q73Win and Veltra Control commit each punch, and Orvo syncs each
// append, so they hold theirs already. Answers the first failure.
Fallo AseguraDestinos(ContextoCorrida& ctx, const QString& archivoReloj);
