#pragma once

#include <QDate>
#include <QString>

struct Configuracion;
class FuenteTiempo;

// A next-run time of day "HH:mm:ss" and the date on which it falls.
struct ProximaVez
{
    QString hora;
    QDate fecha;
};

// Now plus `cantidad` units of FrecuenciaTipo (0 minutes, 1 seconds, any other
// value hours). The units are the program's historic lengths, each a little
// short of the true one; operators' schedules depend on them.
ProximaVez ProximaEjecucion(qint32 cantidad, const Configuracion& cfg, const FuenteTiempo& tiempo);
