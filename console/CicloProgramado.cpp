#include "CicloProgramado.h"

#include "EstadoPrograma.h"
#include "comun/Formatos.h"
#include "comun/FuenteTiempo.h"
#include "configuracion/ProximaEjecucion.h"
#include "frmPrincipal.h"

#include <QtDebug>

bool EjecucionDebida(const QDateTime& ahora, const QString& hora, const QDate& fecha)
{
    // Set for 23:50 yesterday and checked at 00:05 today, a run is due although its text sorts
    // later.
    if (fecha.isValid() && ahora.date() != fecha)
        return ahora.date() > fecha;
    return Formatos::HoraDelDia(ahora) >= hora;
}

CicloProgramado::CicloProgramado(EstadoPrograma& estado, const FuenteTiempo& tiempo, Corrida corrida)
    : m_estado(estado), m_tiempo(tiempo), m_corrida(std::move(corrida))
{
}

void CicloProgramado::Ejecuta(frmPrincipal& ventana)
{
    // The run pumps events, so ticks keep coming while it works; they must not
    // start a second one nor overwrite its progress texts.
    if (ventana.EjecucionEnCurso())
        return;
    ventana.HabilitaSalir(false);
    ventana.FijaLblInfo(QStringLiteral("INICIADO"));

    bool corrio = false;
    if (EjecucionDebida(m_tiempo.Ahora(), m_estado.ProximoProceso, m_estado.FechaProximoProceso)) {
        ventana.FijaEjecucionEnCurso(true);
        try {
            if (m_corrida)
                m_corrida(ventana);
        } catch (...) {
            // The run handles its own failures; this only keeps the scheduler alive.
            qWarning("quorvik: la corrida termino con una excepcion");
        }
        // Cleared after an exception too; otherwise the guard at the top would turn away later
        // ticks.
        ventana.FijaEjecucionEnCurso(false);
        // Rescheduled even after a failed run, or the old time would be due again.
        const ProximaVez proxima = ProximaEjecucion(m_estado.cfg.Frecuencia, m_estado.cfg, m_tiempo);
        m_estado.ProximoProceso = proxima.hora;
        m_estado.FechaProximoProceso = proxima.fecha;
        corrio = true;
    }

    ventana.EscribeProximoProceso(QStringLiteral("Proxima ejecucion: ") + m_estado.ProximoProceso +
                                  QStringLiteral(" - Hora actual: ") + Formatos::HoraDelDia(m_tiempo.Ahora()));
    ventana.Repinta();
    ventana.HabilitaSalir(true);

    // Without `corrio`, the first idle tick would close the program.
    if (m_estado.cfg.CerrarAlEjecutar == 1 && corrio)
        ventana.SalirDelPrograma();
}
