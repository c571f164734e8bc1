#include "configuracion/ProximaEjecucion.h"

#include "comun/Formatos.h"
#include "comun/FuenteTiempo.h"
#include "configuracion/Configuracion.h"

ProximaVez ProximaEjecucion(qint32 cantidad, const Configuracion& cfg, const FuenteTiempo& tiempo)
{
    double unidad = 0.0416; // hour
    if (cfg.FrecuenciaTipo == 1)
        unidad = 0.00001157; // second
    else if (cfg.FrecuenciaTipo == 0)
        unidad = 0.000694; // minute
    const QDateTime momento =
        Formatos::RedondeaAlSegundo(Formatos::SumaDias(tiempo.Ahora(), double(cantidad) * unidad));
    return {Formatos::HoraDelDia(momento), momento.date()};
}
