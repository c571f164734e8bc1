#pragma once

#include <QIcon>

// The program's own icon (window and tray), drawn here so no image file ships.
QIcon IconoPrograma();
