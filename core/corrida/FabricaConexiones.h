#pragma once

#include "comun/Fallo.h"

#include <QString>
#include <memory>

class ConexionSql;
struct Configuracion;
class ConexionOrvo;

// Opens the run's destination connections. The run holds one of these so tests
// can hand it a factory that fails where they want it to.
class FabricaConexiones
{
public:
    virtual ~FabricaConexiones() = default;

    // On failure the connection may be left empty; the run then writes nothing there.
    virtual Fallo AbreOrvo(const Configuracion& cfg, std::shared_ptr<ConexionOrvo>& salida) = 0;
    virtual Fallo AbreVeltra(const Configuracion& cfg, const QString& txtODBC, ConexionSql& salida) = 0;
    virtual Fallo AbreQ73(const Configuracion& cfg, ConexionSql& salida) = 0;
};

// The program's factory: the destinations' own openers.
class FabricaConexionesReal final : public FabricaConexiones
{
public:
    Fallo AbreOrvo(const Configuracion& cfg, std::shared_ptr<ConexionOrvo>& salida) override;
    Fallo AbreVeltra(const Configuracion& cfg, const QString& txtODBC, ConexionSql& salida) override;
    Fallo AbreQ73(const Configuracion& cfg, ConexionSql& salida) override;
};
