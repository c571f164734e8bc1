#pragma once

#include <QString>

struct Configuracion;

// Why DirTXT cannot be the export file: it is the PEN file the run reads, or a
// clock's own file (each punch would go into it twice). "" when it can.
QString ConflictoArchivoTexto(const Configuracion& cfg);
