#include "platform/grid/gridheader.h"

#include <QMouseEvent>
#include <QPainter>

#include <algorithm>

namespace {

constexpr int kButtonWidth = 12;
// Caption sizes: the header's own, down to the smallest that is still legible.
constexpr int kLargestPixels = 13;
constexpr int kSmallestPixels = 10;
// The section's padding of the grid's style sheet (2 pixels a side), its
// border and a pixel to spare.
constexpr int kSidePadding = 6;
constexpr int kSortArrow = 14;

} // namespace

GridHeader::GridHeader(QWidget* parent) : QHeaderView(Qt::Horizontal, parent)
{
    setSectionsClickable(true);
    setHighlightSections(false);
    setMouseTracking(true);
    // Captions wrap instead of being cut to one elided line.
    setTextElideMode(Qt::ElideNone);
}

void GridHeader::setFilterButtons(bool shown)
{
    m_filterButtons = shown;
    viewport()->update();
}

void GridHeader::setFilteredColumns(QList<int> columns)
{
    m_filtered = std::move(columns);
    viewport()->update();
}

QRect GridHeader::buttonInSection(const QRect& section) const
{
    if (section.width() < kButtonWidth * 2)
        return {};
    return QRect(section.right() - kButtonWidth - 1, section.center().y() - kButtonWidth / 2, kButtonWidth,
                 kButtonWidth);
}

QRect GridHeader::filterButtonRect(int logicalIndex) const
{
    if (!m_filterButtons || isSectionHidden(logicalIndex))
        return {};
    const QRect section(sectionViewportPosition(logicalIndex), 0, sectionSize(logicalIndex), height());
    return buttonInSection(section);
}

bool GridHeader::isFilterButtonShown(int logicalIndex) const
{
    return m_filterButtons && (logicalIndex == m_hoverSection || m_filtered.contains(logicalIndex));
}

int GridHeader::buttonAt(const QPoint& pos) const
{
    const int logical = logicalIndexAt(pos);
    return logical >= 0 && filterButtonRect(logical).contains(pos) ? logical : -1;
}

GridHeader::CaptionLayout GridHeader::layoutCaption(int logicalIndex) const
{
    // Captions are drawn bold; a word wider than the section makes the whole
    // caption smaller, down to a size that is still legible; below that the
    // caption is cut with an ellipsis rather than on both sides.
    CaptionLayout layout;
    layout.text = model() ? model()->headerData(logicalIndex, orientation()).toString() : QString();
    int width = sectionSize(logicalIndex) - kSidePadding;
    if (isSortIndicatorShown() && sortIndicatorSection() == logicalIndex)
        width -= kSortArrow;
    width -= std::max(0, m_leftCover - sectionViewportPosition(logicalIndex));
    layout.font = font();
    layout.font.setBold(m_captionBold);
    const QStringList words = layout.text.split(QLatin1Char(' '), Qt::SkipEmptyParts);
    const int largest = layout.font.pixelSize() > 0 ? layout.font.pixelSize() : kLargestPixels;
    for (int pixels = largest; pixels >= kSmallestPixels; --pixels) {
        layout.font.setPixelSize(pixels);
        const QFontMetrics metrics(layout.font);
        const bool fits = std::all_of(words.begin(), words.end(),
                                      [&](const QString& word) { return metrics.horizontalAdvance(word) <= width; });
        if (fits)
            return layout;
    }
    layout.text = QFontMetrics(layout.font).elidedText(layout.text, Qt::ElideRight, std::max(width, 0));
    return layout;
}

int GridHeader::legibleWidth(int logicalIndex) const
{
    QFont font = this->font();
    font.setBold(m_captionBold);
    font.setPixelSize(kSmallestPixels);
    const QFontMetrics metrics(font);
    const QString caption = model() ? model()->headerData(logicalIndex, orientation()).toString() : QString();
    int widest = 0;
    for (const QString& word : caption.split(QLatin1Char(' '), Qt::SkipEmptyParts))
        widest = std::max(widest, metrics.horizontalAdvance(word));
    if (widest == 0)
        return 0;
    // The part another control covers at the left edge is no room for it.
    return widest + kSidePadding + std::max(0, m_leftCover - sectionPosition(logicalIndex));
}

void GridHeader::initStyleOptionForIndex(QStyleOptionHeader* option, int logicalIndex) const
{
    QHeaderView::initStyleOptionForIndex(option, logicalIndex);
    option->text = layoutCaption(logicalIndex).text;
}

void GridHeader::setCaptionBold(bool bold)
{
    m_captionBold = bold;
    viewport()->update();
}

void GridHeader::setLeftCover(int pixels)
{
    m_leftCover = std::max(0, pixels);
    viewport()->update();
}

void GridHeader::paintSection(QPainter* painter, const QRect& whole, int logicalIndex) const
{
    // What lies under the control at the left edge is not drawn, so the
    // caption centres in what can be seen.
    QRect rect = whole;
    if (rect.left() < m_leftCover)
        rect.setLeft(m_leftCover);
    if (rect.width() <= 0)
        return;
    painter->save();
    painter->setFont(layoutCaption(logicalIndex).font);
    QHeaderView::paintSection(painter, rect, logicalIndex);
    painter->restore();
    if (!isFilterButtonShown(logicalIndex))
        return;
    const QRect button = buttonInSection(rect);
    if (button.isEmpty())
        return;
    painter->save();
    // A styled section may leave its padded content rectangle as the clip.
    painter->setClipRect(rect);
    painter->setRenderHint(QPainter::Antialiasing);
    const bool active = m_filtered.contains(logicalIndex);
    painter->setPen(QPen(QColor(255, 255, 255, 200), 1));
    painter->setBrush(active ? QColor(255, 255, 255, 230) : QColor(255, 255, 255, 60));
    painter->drawRoundedRect(QRectF(button).adjusted(0.5, 0.5, -0.5, -0.5), 2, 2);
    const QPointF c = QRectF(button).center();
    QPolygonF arrow{{c.x() - 3.5, c.y() - 1.5}, {c.x() + 3.5, c.y() - 1.5}, {c.x(), c.y() + 2.5}};
    painter->setPen(Qt::NoPen);
    painter->setBrush(active ? QColor(200, 30, 30) : QColor(Qt::white));
    painter->drawPolygon(arrow);
    painter->restore();
}

void GridHeader::mousePressEvent(QMouseEvent* event)
{
    m_pressedButton = event->button() == Qt::LeftButton ? buttonAt(event->position().toPoint()) : -1;
    if (m_pressedButton >= 0) {
        event->accept();
        return;
    }
    QHeaderView::mousePressEvent(event);
}

void GridHeader::mouseReleaseEvent(QMouseEvent* event)
{
    if (m_pressedButton >= 0) {
        const int pressed = m_pressedButton;
        m_pressedButton = -1;
        if (buttonAt(event->position().toPoint()) == pressed)
            emit filterButtonClicked(pressed);
        event->accept();
        return;
    }
    QHeaderView::mouseReleaseEvent(event);
}

void GridHeader::mouseMoveEvent(QMouseEvent* event)
{
    const int section = logicalIndexAt(event->position().toPoint());
    if (section != m_hoverSection) {
        m_hoverSection = section;
        viewport()->update();
    }
    QHeaderView::mouseMoveEvent(event);
}

void GridHeader::leaveEvent(QEvent* event)
{
    m_hoverSection = -1;
    viewport()->update();
    QHeaderView::leaveEvent(event);
}
