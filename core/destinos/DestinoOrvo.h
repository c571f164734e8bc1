#pragma once

#include "comun/Fallo.h"
#include "destinos/ConexionOrvo.h"

#include <QList>
#include <QString>
#include <QtGlobal>

struct Configuracion;
struct Fichada;
struct EntornoEscritura;

// The Orvo destination: the Paradox table registra.db in DirORVO, through pxlib.
// -1 when the row was inserted into registra, 0 when nothing was inserted.
qint16 GrabaOrvo(Fichada& f, ConexionOrvo& cnx, qint16 compatibleORVO116, EntornoEscritura& e);

// The columns GrabaOrvo fills, each with a value of the kind it writes there:
// what the run's connection asks of the table when it opens.
QList<ColumnaOrvo> FilaDeMuestraRegistra(qint16 compatibleORVO116);
