#pragma once

#include "CicloTimer.h"

// The client edition's tick: it never collects, it only says so.
class CicloProgramadoCliente final : public CicloTimer
{
public:
    void Ejecuta(frmPrincipal& ventana) override;
};
