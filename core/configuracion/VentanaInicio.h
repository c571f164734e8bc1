#pragma once

#include <QString>

// What start-up needs of the main window. Core has no widgets; the console's
// frmPrincipal implements this and tests record the calls.
class VentanaInicio
{
public:
    virtual ~VentanaInicio() = default;

    // txtDirQuorvik: shows a database path chosen while the settings load.
    virtual void EscribeDirQuorvik(const QString& ruta) = 0;

    // lblProximoProceso.
    virtual void EscribeProximoProceso(const QString& texto) = 0;

    // Shows the window and returns once it has unloaded.
    virtual void MuestraModal() = 0;
};
