#include "configuracion/IniciaPrograma.h"

#include "comun/Formatos.h"
#include "comun/FuenteTiempo.h"
#include "configuracion/Configuracion.h"
#include "configuracion/EstadoInicio.h"
#include "configuracion/VentanaInicio.h"

#include <QFileInfo>

namespace {

// 0.00017355 day: the historic pause before the first run, 14.99 seconds.
constexpr double PausaPrimeraEjecucion = 0.00017355;

void FijaPrimeraEjecucion(EstadoInicio& estado, const QDateTime& ahora)
{
    // Compared as texts, as always: "8:00:00" sorts after "13:00:00".
    if (Formatos::HoraDelDia(ahora) < estado.cfg.InicioComunicacion) {
        estado.ProximoProceso = estado.cfg.InicioComunicacion;
        estado.FechaProximoProceso = ahora.date();
        return;
    }
    const QDateTime momento = Formatos::RedondeaAlSegundo(Formatos::SumaDias(ahora, PausaPrimeraEjecucion));
    estado.ProximoProceso = Formatos::HoraDelDia(momento);
    estado.FechaProximoProceso = momento.date();
}

} // namespace

Fallo IniciaPrograma(const QString& carpetaPrograma, EstadoInicio& estado, Dialogos& dialogos, VentanaInicio& ventana,
                     const FuenteTiempo& tiempo)
{
    estado.carpetaPrograma = carpetaPrograma;
    estado.NombreDSN = QStringLiteral("Quorvik");
    estado.OcultarAlActivar = -1;

    if (!QFileInfo::exists(RutaArchivoConfiguracion(carpetaPrograma)))
        if (const Fallo f = CreaConfiguracion(carpetaPrograma))
            return f;
    if (const Fallo f = LeeConfiguracion(estado, dialogos, ventana))
        return f;

    const QDateTime ahora = tiempo.Ahora();
    FijaPrimeraEjecucion(estado, ahora);
    ventana.EscribeProximoProceso(QStringLiteral("Proxima ejecucion: ") + estado.ProximoProceso +
                                  QStringLiteral(". Hora actual: ") + Formatos::HoraDelDia(ahora));
    ventana.MuestraModal();
    return {};
}
