/*
 * Lays the tabs out itself instead of using QTabBar's own geometry. visibleTabs() gives the shown
 * order, tabsPerRow() how many fixed-size tabs fit the owner's width, and tabRectAt() each tab's
 * cell. sizeHint, painting, hit testing and hover all use these, so they agree. Painting either
 * draws the whole tab through the style or, with badges on, draws the style's shape plus a title
 * and count taken from ParseTabCaption. Presses select through tabAtPoint. Moves and releases are
 * accepted without reaching QTabBar's handlers.
 */
#include "platform/widgets/wrappingtabbar.h"

#include "platform/widgets/tabcaption.h"

#include <QMouseEvent>
#include <QPainter>
#include <QStyleOptionTab>
#include <QStylePainter>

namespace {

constexpr int kTabSpacing = 2;
constexpr int kActiveGrowth = 2;   // the active tab stands out by this much above and below
constexpr int kTextInset = 5;      // the title keeps this far from the top and bottom
constexpr int kBadgeOutset = 3;    // the badge sits this much nearer the top
constexpr int kBadgeInset = 2;     // ... and this much in from the right

} // namespace

WrappingTabBar::WrappingTabBar(QWidget* parent) : QTabBar(parent)
{
    // Every tab gets a fixed cell and the bar wraps, so scroll buttons, expanding and eliding are
    // turned off. WA_Hover makes hover events reach event().
    setUsesScrollButtons(false);
    setExpanding(false);
    setDrawBase(false);
    setElideMode(Qt::ElideNone);
    setAttribute(Qt::WA_Hover);
    setMouseTracking(true);
}

void WrappingTabBar::setDrawBadges(bool on)
{
    m_drawBadges = on;
    update();
}

void WrappingTabBar::setTextColor(const QColor& color)
{
    m_textColor = color;
    update();
}

void WrappingTabBar::setSelectedTextColor(const QColor& color)
{
    m_selectedTextColor = color;
    update();
}

void WrappingTabBar::setBadgeColor(const QColor& color)
{
    m_badgeColor = color;
    update();
}

int WrappingTabBar::availableWidth() const
{
    // The tab widget lays the bar out at the width it offers; ask it, since the
    // bar's own width is the answer to this very question.
    if (const QWidget* owner = parentWidget())
        return owner->width();
    return width();
}

int WrappingTabBar::tabsPerRow(int width) const
{
    // At width 500, (500+2)/122 gives 4 tabs, taking 4*120+3*2=486 pixels. qMax keeps at least one
    // tab per row on a bar narrower than a tab.
    return qMax(1, (width + kTabSpacing) / (kTabWidth + kTabSpacing));
}

QList<int> WrappingTabBar::visibleTabs() const
{
    QList<int> shown;
    for (int i = 0; i < count(); ++i)
        if (isTabVisible(i))
            shown.append(i);
    return shown;
}

int WrappingTabBar::rowCount() const
{
    const qsizetype shown = visibleTabs().size();
    // A bar with no visible tabs still reports one row, so it keeps its height.
    if (shown == 0)
        return 1;
    const int perRow = tabsPerRow(availableWidth());
    // Rounds up: 9 tabs at 4 per row make 3 rows.
    return int((shown + perRow - 1) / perRow);
}

QRect WrappingTabBar::tabRectAt(int index) const
{
    const QList<int> shown = visibleTabs();
    // Positions count only visible tabs, so a hidden tab leaves no gap. It gets an empty rect.
    const qsizetype position = shown.indexOf(index);
    if (position < 0)
        return {};
    const int perRow = tabsPerRow(availableWidth());
    const int row = int(position / perRow), column = int(position % perRow);
    // The y offset of kActiveGrowth leaves room for the active tab to grow upward. Position 5 at 4
    // per row is row 1, column 1, at x 122, y 47.
    return QRect(column * (kTabWidth + kTabSpacing), row * kTabHeight + kActiveGrowth, kTabWidth, kTabHeight);
}

QSize WrappingTabBar::sizeHint() const
{
    // Rows times 45, plus 2 pixels above and below for the active tab's growth.
    return QSize(availableWidth(), rowCount() * kTabHeight + 2 * kActiveGrowth);
}

QSize WrappingTabBar::minimumSizeHint() const
{
    return QSize(kTabWidth, kTabHeight + 2 * kActiveGrowth);
}

QSize WrappingTabBar::tabSizeHint(int) const
{
    return QSize(kTabWidth, kTabHeight);
}

QString WrappingTabBar::shownTitle(int index) const
{
    // With badges off the raw caption is shown, count and "=" included.
    return m_drawBadges ? ParseTabCaption(tabText(index)).baslik : tabText(index);
}

QString WrappingTabBar::shownBadge(int index) const
{
    if (!m_drawBadges)
        return {};
    const TSonuc parsed = ParseTabCaption(tabText(index));
    // A count of 0, or one that could not be parsed, gives no badge.
    return parsed.sayi > 0 ? QStringLiteral("(%1)").arg(parsed.sayi) : QString();
}

void WrappingTabBar::paintEvent(QPaintEvent*)
{
    QStylePainter painter(this);
    const QRect visible = rect();
    for (int index : visibleTabs()) {
        QRect tab = tabRectAt(index);
        // Cells outside the widget, such as rows beyond a height the layout has not yet granted,
        // are skipped.
        if (!tab.intersects(visible))
            continue;
        const bool active = index == currentIndex();
        if (active)
            tab.adjust(0, -kActiveGrowth, 0, kActiveGrowth);

        QStyleOptionTab option;
        initStyleOption(&option, index);
        option.rect = tab;
        option.state.setFlag(QStyle::State_MouseOver, index == m_hover && underMouse());
        // Each tab gets the Middle position, so none is styled as the first or last of a row.
        option.position = QStyleOptionTab::Middle;
        if (!m_drawBadges) {
            painter.drawControl(QStyle::CE_TabBarTab, option);
            continue;
        }
        // With badges on, the style draws only the shape, and the title and badge are drawn by
        // hand below.
        painter.drawControl(QStyle::CE_TabBarTabShape, option);

        const TSonuc parsed = ParseTabCaption(tabText(index));
        QColor text = active ? m_selectedTextColor : m_textColor;
        if (!text.isValid())
            text = palette().color(QPalette::WindowText);
        QRect textArea = tab.adjusted(0, kTextInset, 0, -kTextInset);
        if (active)
            textArea.translate(0, -1);
        painter.setPen(text);
        painter.drawText(textArea, int(Qt::AlignCenter | Qt::TextWordWrap), parsed.baslik);
        if (parsed.sayi > 0) {
            // The badge area reaches 3 pixels above the text area and is pulled 2 pixels in from
            // each side. Aligned top-right, the count sits 2 pixels below the tab's top and 2 from
            // its right.
            const QRect badgeArea = textArea.adjusted(kBadgeInset, -kBadgeOutset, -kBadgeInset, kBadgeOutset);
            painter.setPen(m_badgeColor);
            painter.drawText(badgeArea, int(Qt::AlignTop | Qt::AlignRight), QStringLiteral("(%1)").arg(parsed.sayi));
        }
    }
}

int WrappingTabBar::tabAtPoint(const QPoint& pos) const
{
    for (int index : visibleTabs())
        if (tabRectAt(index).contains(pos))
            return index;
    // -1 for the gaps between cells and for space below the last row.
    return -1;
}

void WrappingTabBar::mousePressEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton) {
        // Ignored so that other buttons can reach the parent.
        event->ignore();
        return;
    }
    const int index = tabAtPoint(event->position().toPoint());
    // A press on a disabled tab or a gap selects nothing but is still accepted.
    if (index >= 0 && isTabEnabled(index))
        setCurrentIndex(index);
    event->accept();
}

void WrappingTabBar::mouseMoveEvent(QMouseEvent* event)
{
    event->accept();
}

void WrappingTabBar::mouseReleaseEvent(QMouseEvent* event)
{
    event->accept();
}

bool WrappingTabBar::event(QEvent* event)
{
    switch (event->type()) {
    case QEvent::HoverEnter:
    case QEvent::HoverMove: {
        const int hover = tabAtPoint(static_cast<QHoverEvent*>(event)->position().toPoint());
        // The bar repaints only when the hovered tab changes. Returning true keeps QTabBar's own
        // hover handling from running.
        if (hover != m_hover) {
            m_hover = hover;
            update();
        }
        return true;
    }
    case QEvent::HoverLeave:
        // Leaving the bar clears the hover, so no tab stays highlighted.
        m_hover = -1;
        update();
        return true;
    default:
        return QTabBar::event(event);
    }
}
