#pragma once

#include <QStyle>

class QString;
class QToolButton;
class QWidget;

// The administration windows' picture buttons: an icon, a tooltip that names
// the action, and the press as the event handled.
QToolButton* BotonImagen(QWidget* padre, const QString& nombre, const QString& tooltip, QStyle::StandardPixmap icono);

// Twips, the unit the column widths are given in, as pixels at 96 dpi.
int PixelesDeTwips(int twips);
