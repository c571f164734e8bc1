/*
 * Implements the two administration calls with Qt dialogs that share the program state, message
 * boxes and time source.
 */
#pragma once

#include "VentanasAdministracion.h"

class Dialogos;
class FuenteTiempo;
struct EstadoPrograma;

// The real administration windows, each with its own clock control.
class VentanasAdministracionQt final : public VentanasAdministracion
{
public:
    VentanasAdministracionQt(EstadoPrograma& estado, Dialogos& dialogos, const FuenteTiempo& tiempo);

    Fallo MuestraFrmPersonas(QWidget* padre) override;
    Fallo MuestraFrmRegistradores(QWidget* padre) override;

private:
    // References only: the three objects must outlive this one.
    EstadoPrograma& m_estado;
    Dialogos& m_dialogos;
    const FuenteTiempo& m_tiempo;
};
