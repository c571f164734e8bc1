#include "ControlesPanel.h"

#include "BotonImagen.h"

#include <QLabel>
#include <QToolButton>

namespace ControlesPanel {

QToolButton* Boton(QStyle::StandardPixmap imagen, const QString& nombre, const QString& ayuda)
{
    return BotonImagen(nullptr, nombre, IconoEstandar(imagen), ayuda,
                       {.lado = 24, .plano = true, .leyenda = QString()});
}

QLabel* Etiqueta(const QString& texto, const QString& nombre)
{
    auto* l = new QLabel(texto);
    if (!nombre.isEmpty())
        l->setObjectName(nombre);
    return l;
}

} // namespace ControlesPanel
