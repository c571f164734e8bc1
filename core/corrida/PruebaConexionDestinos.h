#pragma once

struct Configuracion;
class Dialogos;

// The presses of cmdTestOrvo and cmdTestQ73: each opens its destination with
// the settings in memory, the way the run opens it, says what it found, and
// closes it again. Nothing is read or written.
void PruebaConexionOrvo(const Configuracion& cfg, Dialogos& dialogos);
void PruebaConexionQ73(const Configuracion& cfg, Dialogos& dialogos);
