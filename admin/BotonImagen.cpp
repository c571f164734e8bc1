/*
 * Builds a tool button whose style follows the caption: an empty one leaves the icon alone.
 */
#include "BotonImagen.h"

#include <QToolButton>

QToolButton* BotonImagen(QWidget* padre, const QString& nombre, const QIcon& icono, const QString& ayuda,
                         const QString& leyenda)
{
    // Given a parent, Qt deletes the button along with it.
    auto* b = new QToolButton(padre);
    b->setObjectName(nombre);
    b->setIcon(icono);
    b->setIconSize(QSize(32, 32));
    b->setToolTip(ayuda);
    b->setAutoRaise(false);
    if (leyenda.isEmpty()) {
        b->setToolButtonStyle(Qt::ToolButtonIconOnly);
    } else {
        b->setText(leyenda);
        b->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
    }
    return b;
}
