#pragma once

#include "FabricaConexiones.h"

#include <QStringList>

// Destination connections that open or fail as a test says. Nothing is really
// opened: the run then writes nothing to these destinations.
class FabricaGuion : public FabricaConexiones
{
public:
    Fallo AbreOrvo(const Configuracion& cfg, std::shared_ptr<ConexionOrvo>& salida) override;
    Fallo AbreVeltra(const Configuracion& cfg, const QString& txtODBC, QSqlDatabase& salida) override;
    Fallo AbreQ73(const Configuracion& cfg, QSqlDatabase& salida) override;

    Fallo falloOrvo;
    Fallo falloVeltra;
    Fallo falloQ73;
    QStringList llamadas; // "orvo", "veltra", "q73" in the order opened
    QString txtRecibido;
};
