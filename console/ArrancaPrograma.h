#pragma once

#include <QString>
#include <functional>
#include <memory>

struct EstadoPrograma;
class CicloTimer;
class Dialogos;
class FuenteTiempo;
class SenalesDeParada;

// What start-up has made that a tick may need; it lives until the program ends.
struct ProgramaEnMarcha
{
    EstadoPrograma& estado;
    const FuenteTiempo& tiempo;
    Dialogos& dialogos;
    const SenalesDeParada& senales;
};

using CreaCiclo = std::function<std::unique_ptr<CicloTimer>(const ProgramaEnMarcha&)>;

// The program around its tick, the one thing the two editions do not share:
// the shared values, the real seams and the main window, then start-up until
// the window unloads. Needs a QApplication. Answers the exit code; `nombre`
// heads the line that a failed start writes to stderr.
int ArrancaPrograma(const QString& carpetaPrograma, const QString& nombre, const CreaCiclo& creaCiclo);
