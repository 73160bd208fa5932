/*
 * Draws the program mark with the name and a second line beside it, at a fixed 230 by 80 size
 * hint. The mark's side sets every other size, so the text scales with the widget's height.
 */
#include "app/headerlogo.h"

#include "app/programmark.h"

#include <QPainter>

HeaderLogo::HeaderLogo(QWidget* parent) : QWidget(parent)
{
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
}

QSize HeaderLogo::sizeHint() const
{
    return {230, 80};
}

void HeaderLogo::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::TextAntialiasing);

    // At the hinted height of 80, side is 64 and the mark sits at y 8; textLeft is 68 plus 12,
    // which is 80.
    const qreal side = qMin(height() - 8.0, 64.0);
    const QRectF mark(4, (height() - side) / 2.0, side, side);
    PaintProgramMark(p, mark);

    // The name beside it.
    const qreal textLeft = mark.right() + 12;
    QFont name = font();
    name.setBold(true);
    // 26 pixels at side 64 (int of 26.88); the line below gets int of 12.8, which is 12.
    name.setPixelSize(int(side * 0.42));
    name.setLetterSpacing(QFont::PercentageSpacing, 106);
    p.setFont(name);
    p.setPen(QColor(47, 58, 70));
    // The name is bottom-aligned in the top 60% of the mark's height, and the second line starts
    // just below, at 62%.
    const QRectF nameRect(textLeft, mark.top(), width() - textLeft, side * 0.6);
    p.drawText(nameRect, Qt::AlignLeft | Qt::AlignBottom, QStringLiteral("VELKORA"));

    QFont line = font();
    line.setBold(false);
    line.setPixelSize(int(side * 0.2));
    line.setLetterSpacing(QFont::PercentageSpacing, 120);
    p.setFont(line);
    p.setPen(QColor(192, 38, 45));
    const QRectF lineRect(textLeft, mark.top() + side * 0.62, width() - textLeft, side * 0.3);
    p.drawText(lineRect, Qt::AlignLeft | Qt::AlignTop, QStringLiteral("B2B SİPARİŞ"));
}
