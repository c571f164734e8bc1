#pragma once

#include "configuracion/VentanaInicio.h"

#include <QStringList>

// Records what start-up writes into the main window, in order.
class VentanaInicioGuion : public VentanaInicio
{
public:
    void EscribeDirQuorvik(const QString& ruta) override { llamadas.append(QStringLiteral("txtDirQuorvik=") + ruta); }
    void EscribeProximoProceso(const QString& texto) override
    {
        llamadas.append(QStringLiteral("lblProximoProceso=") + texto);
    }
    void MuestraModal() override { llamadas.append(QStringLiteral("MuestraModal")); }

    QStringList llamadas;
};
