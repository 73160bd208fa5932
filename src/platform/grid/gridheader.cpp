#include "platform/grid/gridheader.h"

#include <QMouseEvent>
#include <QPainter>

namespace {

constexpr int kButtonWidth = 12;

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

void GridHeader::paintSection(QPainter* painter, const QRect& rect, int logicalIndex) const
{
    QHeaderView::paintSection(painter, rect, logicalIndex);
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
