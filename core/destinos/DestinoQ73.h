#pragma once

#include "comun/Fallo.h"

#include <QSqlDatabase>
#include <QtGlobal>

class ConexionSql;
struct Configuracion;
struct Fichada;
struct EntornoEscritura;

// Opens the Q73Win database (a SQLite file at DirQ73); the holder closes it.
Fallo AbreConexionQ73(const Configuracion& cfg, ConexionSql& salida);

// -1 when the row was inserted into reg, 0 for a duplicate or a failure.
qint16 GrabaQ73(Fichada& f, QSqlDatabase& cnx, EntornoEscritura& e);
