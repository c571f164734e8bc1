#pragma once

#include <QString>

struct Configuracion;
class Dialogos;

// The press of cmdTestCnxVX: opens the Veltra Control connection with the
// settings in memory, the way the run opens it, says whether it opened, and
// closes it. Nothing is read or written.
void PruebaConexionVX(const Configuracion& cfg, const QString& txtODBC, Dialogos& dialogos);
