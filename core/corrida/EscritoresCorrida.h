#pragma once

#include <QString>
#include <QtGlobal>
#include <functional>

class QFile;
class QSqlDatabase;
class ConexionOrvo;
class SesionVeltra;
struct Fichada;
struct EntornoEscritura;

// The destination writers a run calls, each answering non-zero when it wrote the
// punch. An empty one is a destination whose writer the program does not have:
// the run calls nothing there and counts nothing.
struct EscritoresCorrida
{
    std::function<qint16(Fichada&, EntornoEscritura&)> local;
    std::function<qint16(Fichada&, QString&, QFile&, EntornoEscritura&)> texto;
    std::function<qint16(Fichada&, ConexionOrvo&, qint16, EntornoEscritura&)> orvo;
    std::function<qint16(Fichada&, SesionVeltra&, EntornoEscritura&)> veltra;
    std::function<qint16(Fichada&, QSqlDatabase&, EntornoEscritura&)> q73;
};

// The program's own writers.
EscritoresCorrida EscritoresReales();
