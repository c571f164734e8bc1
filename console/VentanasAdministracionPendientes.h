#pragma once

#include "VentanasAdministracion.h"

// Until the clock and person windows are built the guarded opening still tests
// the database, and then there is no window to show.
class VentanasAdministracionPendientes final : public VentanasAdministracion
{
public:
    Fallo MuestraFrmPersonas(QWidget*) override { return {}; }
    Fallo MuestraFrmRegistradores(QWidget*) override { return {}; }
};
