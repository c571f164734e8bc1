#pragma once

#include <QString>

class QProcess;

// The real program copied into a folder of its own, set for one automatic run
// of one network clock on 127.0.0.1, 15 seconds after start, storing and
// exporting its punches, then closing.
namespace ProgramaEnCarpeta {

// The copy's path, or empty when the set-up failed.
QString Prepara(const QString& carpeta, const QString& ejecutable, quint16 puerto);

// Starts the copy offscreen, with the folder's own settings and runtime folders.
void Arranca(QProcess& p, const QString& programa, const QString& carpeta);

} // namespace ProgramaEnCarpeta
