#pragma once

#include "Fallo.h"

#include <QSqlDatabase>
#include <QString>

struct Configuracion;

// A Veltra Control connection owned by one press of a console button: opened
// the way the run opens it, and closed and dropped when it goes out of scope.
class SesionVeltra
{
public:
    SesionVeltra() = default;
    ~SesionVeltra();
    SesionVeltra(const SesionVeltra&) = delete;
    SesionVeltra& operator=(const SesionVeltra&) = delete;

    Fallo Abre(const Configuracion& cfg, const QString& txtODBC);
    QSqlDatabase& Db() { return m_db; }
    void Cierra();

private:
    QSqlDatabase m_db;
};
