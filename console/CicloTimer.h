#pragma once

class frmPrincipal;

// What the main window does on each tick of Timer1. The main program collects
// punches; the client edition only says that it does not.
class CicloTimer
{
public:
    virtual ~CicloTimer() = default;
    virtual void Ejecuta(frmPrincipal& ventana) = 0;
};
