#pragma once

#include "comun/Fallo.h"

#include <QString>
#include <QtGlobal>

struct Configuracion;
struct Fichada;
struct EntornoEscritura;

// The Orvo destination: the Paradox table registra.db in DirORVO, through pxlib.
class ConexionOrvo;

// -1 when the row was inserted into registra, 0 when nothing was inserted.
qint16 GrabaOrvo(Fichada& f, ConexionOrvo& cnx, qint16 compatibleORVO116, EntornoEscritura& e);
