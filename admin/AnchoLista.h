#pragma once

class QTreeWidget;

// Widens a list to show all its columns, as they stand now, side by side with
// room for the vertical scroll bar, so that no column hides behind a horizontal one.
void AnchoParaLasColumnas(QTreeWidget* lista);
