#pragma once

#include <QString>
#include <QStyle>

class QLabel;
class QToolButton;

// The settings panels' small pieces: their image buttons, captions and named controls.
namespace ControlesPanel {

// The panels' buttons are smaller than the tool row's, laid out later.
QToolButton* Boton(QStyle::StandardPixmap imagen, const QString& nombre, const QString& ayuda);

QLabel* Etiqueta(const QString& texto, const QString& nombre = {});

template <class T> T* Control(T* c, const QString& nombre)
{
    c->setObjectName(nombre);
    return c;
}

} // namespace ControlesPanel
