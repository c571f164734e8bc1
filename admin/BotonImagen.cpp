#include "BotonImagen.h"

#include <QToolButton>

QToolButton* BotonImagen(QWidget* padre, const QString& nombre, const QString& tooltip, QStyle::StandardPixmap icono)
{
    auto* b = new QToolButton(padre);
    b->setObjectName(nombre);
    b->setToolTip(tooltip);
    b->setIcon(padre->style()->standardIcon(icono));
    b->setIconSize(QSize(32, 32));
    b->setToolButtonStyle(Qt::ToolButtonIconOnly);
    return b;
}

int PixelesDeTwips(int twips)
{
    return qMax(1, twips / 15);
}
