/*
 * Paints the icon at 16, 32 and 64 pixels, each size drawn afresh instead of scaled.
 */
#include "IconoPrograma.h"

#include <QPainter>
#include <QPixmap>

namespace {

QPixmap Dibuja(int lado)
{
    QPixmap p(lado, lado);
    p.fill(Qt::transparent);
    QPainter g(&p);
    g.setRenderHint(QPainter::Antialiasing);
    // Unit for margins, corners and pen width: 1 pixel at 16, 4 at 64.
    const qreal m = lado / 16.0;
    // A clock face over a card: what the program sits between.
    g.setPen(Qt::NoPen);
    g.setBrush(QColor(0x1F, 0x5F, 0x9F));
    g.drawRoundedRect(QRectF(m, lado * 0.45, lado - 2 * m, lado * 0.5), 2 * m, 2 * m);
    g.setBrush(QColor(0xF4, 0xF4, 0xF4));
    g.setPen(QPen(QColor(0x20, 0x20, 0x20), m));
    const QRectF cara(lado * 0.2, m, lado * 0.6, lado * 0.6);
    g.drawEllipse(cara);
    const QPointF centro = cara.center();
    // y grows downwards, so the negative offset points this hand at twelve; the next points at
    // three.
    g.drawLine(centro, centro + QPointF(0, -lado * 0.22));
    g.drawLine(centro, centro + QPointF(lado * 0.16, 0));
    return p;
}

} // namespace

QIcon IconoPrograma()
{
    QIcon icono;
    for (int lado : {16, 32, 64})
        icono.addPixmap(Dibuja(lado));
    return icono;
}
