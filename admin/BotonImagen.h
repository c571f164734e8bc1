#pragma once

#include <QIcon>
#include <QString>
#include <QStyle>

class QToolButton;
class QWidget;

// How a window draws its image buttons: the side of the picture, whether the
// frame shows only under the pointer, and a caption under the picture.
struct AspectoBoton
{
    int lado = 32;
    bool plano = false;
    QString leyenda;
};

// The image button of every window: a picture and a tooltip, pressed with Click.
QToolButton* BotonImagen(QWidget* padre, const QString& nombre, const QIcon& icono, const QString& ayuda,
                         const AspectoBoton& aspecto = {});

// One of the application style's own pictures.
QIcon IconoEstandar(QStyle::StandardPixmap imagen);
