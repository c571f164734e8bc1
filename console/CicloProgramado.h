#pragma once

#include "CicloTimer.h"

#include <QDate>
#include <QDateTime>
#include <QString>
#include <functional>

struct EstadoPrograma;
class FuenteTiempo;
class VentanaCorrida;

// The main program's tick: runs the collection when the next-run time has come,
// then schedules the next one.
class CicloProgramado final : public CicloTimer
{
public:
    // The run is handed the window it works on; main() binds the real one.
    using Corrida = std::function<void(VentanaCorrida&)>;

    CicloProgramado(EstadoPrograma& estado, const FuenteTiempo& tiempo, Corrida corrida);

    void Ejecuta(frmPrincipal& ventana) override;

private:
    EstadoPrograma& m_estado;
    const FuenteTiempo& m_tiempo;
    Corrida m_corrida;
};

// Whether a run set for `hora` on `fecha` is due at `ahora`. Within the day the
// times compare as texts, as they always have; another day decides by the date.
bool EjecucionDebida(const QDateTime& ahora, const QString& hora, const QDate& fecha);
