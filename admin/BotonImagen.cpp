#include "BotonImagen.h"

#include <QApplication>
#include <QToolButton>

QToolButton* BotonImagen(QWidget* padre, const QString& nombre, const QIcon& icono, const QString& ayuda,
                         const AspectoBoton& aspecto)
{
    auto* b = new QToolButton(padre);
    b->setObjectName(nombre);
    b->setIcon(icono);
    b->setIconSize(QSize(aspecto.lado, aspecto.lado));
    b->setToolTip(ayuda);
    b->setAutoRaise(aspecto.plano);
    if (aspecto.leyenda.isEmpty()) {
        b->setToolButtonStyle(Qt::ToolButtonIconOnly);
    } else {
        b->setText(aspecto.leyenda);
        b->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
    }
    return b;
}

QIcon IconoEstandar(QStyle::StandardPixmap imagen)
{
    return QApplication::style()->standardIcon(imagen);
}
