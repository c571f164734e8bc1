#pragma once

#include <QIcon>
#include <QString>

class QToolButton;
class QWidget;

// The image button of the administration windows: an icon, an optional caption
// under it and a tooltip.
QToolButton* BotonImagen(QWidget* padre, const QString& nombre, const QIcon& icono, const QString& ayuda,
                         const QString& leyenda = QString());
