#pragma once

#include "corrida/FabricaConexiones.h"

#include <QStringList>

// Destination connections that open or fail as a test says. Nothing is really
// opened, unless a test asks for a real Q73Win database: the run then writes
// nothing to these destinations.
class FabricaGuion : public FabricaConexiones
{
public:
    Fallo AbreOrvo(const Configuracion& cfg, std::shared_ptr<ConexionOrvo>& salida) override;
    Fallo AbreVeltra(const Configuracion& cfg, const QString& txtODBC, ConexionSql& salida) override;
    Fallo AbreQ73(const Configuracion& cfg, ConexionSql& salida) override;

    Fallo falloOrvo;
    Fallo falloVeltra;
    Fallo falloQ73;
    bool q73Real = false; // Q73Win opens its database at DirQ73 for real
    QStringList llamadas; // "orvo", "veltra", "q73" in the order opened
    QString txtRecibido;
};
