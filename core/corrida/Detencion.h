#pragma once

#include <QString>

class FuenteTiempo;

// The run log's line for a program stopped by a signal.
QString TextoDetencion(const QString& senal);

// A stop signal between runs: what the last run stored is taken to the disk,
// and the run log says why the program ended.
void AnotaDetencion(const QString& carpetaPrograma, const FuenteTiempo& tiempo, const QString& senal);
