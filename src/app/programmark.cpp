/*
 * Paints the program mark, a red rounded square with a white V stroke, into any square, and
 * renders it at seven fixed sizes into one multi-size icon. Painter state is saved and restored,
 * so callers keep their own pen and brush.
 */
#include "app/programmark.h"

#include <QPainter>
#include <QPainterPath>
#include <QPixmap>

void PaintProgramMark(QPainter& p, const QRectF& mark)
{
    p.save();
    p.setRenderHint(QPainter::Antialiasing);
    const qreal side = mark.width();
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(192, 38, 45));
    p.drawRoundedRect(mark, side * 0.2, side * 0.2);
    QPainterPath v;
    // Maps fractions of the square to points: the V runs from 20% to 80% across and from 24% to
    // 78% down.
    auto at = [&](qreal x, qreal y) { return QPointF(mark.left() + side * x, mark.top() + mark.height() * y); };
    v.moveTo(at(0.2, 0.24));
    v.lineTo(at(0.5, 0.78));
    v.lineTo(at(0.8, 0.24));
    // The stroke width is 13% of the side, with round caps and joins.
    QPen pen(Qt::white, side * 0.13);
    pen.setCapStyle(Qt::RoundCap);
    pen.setJoinStyle(Qt::RoundJoin);
    p.setPen(pen);
    p.setBrush(Qt::NoBrush);
    p.drawPath(v);
    p.restore();
}

QIcon ProgramIcon()
{
    QIcon icon;
    for (int size : {16, 24, 32, 48, 64, 128, 256}) {
        QPixmap pixmap(size, size);
        pixmap.fill(Qt::transparent);
        QPainter painter(&pixmap);
        PaintProgramMark(painter, QRectF(0, 0, size, size));
        painter.end();
        icon.addPixmap(pixmap);
    }
    return icon;
}
