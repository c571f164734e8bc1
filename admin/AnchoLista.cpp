/*
 * Adds up header length, both frame edges and the style's scroll bar extent into a minimum width.
 */
#include "AnchoLista.h"

#include <QHeaderView>
#include <QScrollBar>
#include <QStyle>
#include <QTreeWidget>

void AnchoParaLasColumnas(QTreeWidget* lista)
{
    const int barra = lista->style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, lista);
    lista->setMinimumWidth(lista->header()->length() + 2 * lista->frameWidth() + barra);
}
