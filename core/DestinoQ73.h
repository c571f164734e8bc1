#pragma once

#include "Fallo.h"

#include <QSqlDatabase>
#include <QtGlobal>

struct Configuracion;
struct Fichada;
struct EntornoEscritura;

// Opens the Q73Win database (a SQLite file at DirQ73).
Fallo AbreConexionQ73(const Configuracion& cfg, QSqlDatabase& salida);

// Closes the connection that AbreConexionQ73 opened and releases its name.
void CierraConexionQ73(QSqlDatabase& cnx);

// -1 when the row was inserted into reg, 0 for a duplicate or a failure.
qint16 GrabaQ73(Fichada& f, QSqlDatabase& cnx, EntornoEscritura& e);
