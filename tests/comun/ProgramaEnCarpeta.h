#pragma once

#include <QString>

class QProcess;

// The real program copied into a folder of its own, set for one automatic run
// of one network clock on 127.0.0.1, 15 seconds after start (or at the time of
// day `inicio`, when it is still ahead), storing and exporting its punches,
// then closing.
namespace ProgramaEnCarpeta {

// The copy's path, or empty when the set-up failed.
QString Prepara(const QString& carpeta, const QString& ejecutable, quint16 puerto,
                const QString& inicio = QStringLiteral("00:00:00"));

// Starts the copy offscreen, with the folder's own settings and runtime folders.
void Arranca(QProcess& p, const QString& programa, const QString& carpeta);

} // namespace ProgramaEnCarpeta
