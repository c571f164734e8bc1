#pragma once

#include <QString>

class LogCorrida;
class QTreeWidget;

// Replaces the rows of a clock list with the rows of table registradores: the
// key with a check box, the description and the machine number, sorted
// ascending as text on the list's sort column. A failure keeps the rows read
// so far; it goes to the run log when a run has it open, else to the debug
// output. The caller adds the column headers.
void CargaListaRegistradores(QTreeWidget* lista, const QString& rutaBase, LogCorrida* logCorrida = nullptr);

// Sorts the list ascending as text on a column; the list remembers it.
void OrdenaListaRegistradores(QTreeWidget* lista, int columna);
