/*
 * Runs a row of items from right to left on the shared AnimationClock: start registers a callback,
 * and tick turns elapsed time into fixed steps of kStepPixels. renderItems draws each item once
 * into Item::picture, HTML items through a QTextDocument and owner-drawn items through the
 * drawItem signal, and m_rendered records whether that pass is done. step advances and wraps
 * m_offset, and paintEvent lays the pictures out from x = width - m_offset. clear keeps the
 * pictures of the HTML items it removes in m_drawnTexts for reuse, while invalidateItems throws
 * every picture away.
 */
#include "platform/widgets/marquee.h"

#include "platform/widgets/animationclock.h"

#include <QAbstractTextDocumentLayout>
#include <QEvent>
#include <QPainter>
#include <QTextDocument>

namespace {

// About 60 pixels a second: readable, and smooth at a step of two pixels.
constexpr int kStepIntervalMs = 33;
constexpr int kStepPixels = 2;

} // namespace

Marquee::Marquee(QWidget* parent) : QWidget(parent) {}

Marquee::~Marquee()
{
    // Taking the control off the clock keeps the callback that captures this from running after
    // destruction.
    AnimationClock::instance().remove(this);
}

void Marquee::addItem(const QString& text, ItemStyle style)
{
    m_items.append({text, style, {}});
    // Only the new item lacks a picture, and renderItems skips drawn items, so only the new item
    // is drawn.
    m_rendered = false;
    update();
}

void Marquee::clear()
{
    // The cache keeps only the items removed now; older entries go, and owner-drawn pictures are
    // never kept.
    m_drawnTexts.clear();
    for (const Item& item : m_items)
        if (item.style == ItemStyle::Html && !item.picture.isNull())
            m_drawnTexts.insert(item.text, item.picture);
    m_items.clear();
    // The next line starts again just beyond the right edge.
    m_offset = 0;
    m_rendered = false;
    update();
}

void Marquee::setItemSpacing(int pixels)
{
    m_spacing = pixels;
    update();
}

void Marquee::start()
{
    // Resetting m_lastStep keeps the first tick from catching up the time since an earlier stop; a
    // 10 s pause would otherwise give about 300 steps at once.
    m_lastStep = AnimationClock::instance().now();
    AnimationClock::instance().add(this, [this](qint64 now) { tick(now); });
}

void Marquee::stop()
{
    AnimationClock::instance().remove(this);
}

bool Marquee::isRunning() const
{
    return AnimationClock::instance().contains(this);
}

void Marquee::tick(qint64 now)
{
    // A step every kStepIntervalMs, whatever the clock's own pace.
    while (now - m_lastStep >= kStepIntervalMs) {
        // Adding the interval instead of taking now carries the remainder over: a gap of 70 ms
        // gives two steps and leaves 4 ms for the next tick.
        m_lastStep += kStepIntervalMs;
        step();
    }
}

void Marquee::invalidateItems()
{
    // Unlike clear, this empties the cache too, since pictures drawn in the old font or colours
    // would be wrong.
    m_drawnTexts.clear();
    for (Item& item : m_items)
        item.picture = QPixmap();
    m_rendered = false;
    update();
}

QSize Marquee::sizeHint() const
{
    return {200, fontMetrics().height()};
}

void Marquee::step()
{
    // A hidden control keeps its offset, but tick still moves m_lastStep, so no steps pile up
    // while it is hidden.
    if (!isVisible())
        return;
    if (!m_rendered)
        renderItems();
    // Example: with a width of 300 and a line width of 500, the offset passes 800 at 802 and
    // returns to 0, putting the first item back at the right edge.
    m_offset += kStepPixels;
    // Once the whole line has left at the left edge it enters again at the right.
    if (m_offset > width() + lineWidth())
        m_offset = 0;
    update();
}

void Marquee::renderItems()
{
    for (int i = 0; i < m_items.size(); ++i) {
        Item& item = m_items[i];
        if (!item.picture.isNull())
            continue;
        if (item.style == ItemStyle::OwnerDrawn) {
            // The handler writes into item.picture directly; a picture left null counts as zero
            // width and is asked for again only after the next invalidation or added item.
            emit drawItem(i, &item.picture);
            continue;
        }
        // Only HTML items get here, so the cache is searched by markup text alone.
        if (const auto drawn = m_drawnTexts.constFind(item.text); drawn != m_drawnTexts.constEnd()) {
            item.picture = *drawn;
            continue;
        }
        QTextDocument document;
        document.setDefaultFont(font());
        document.setDocumentMargin(0);
        document.setHtml(item.text);
        // One line: as wide as the text wants, never wrapped.
        document.setTextWidth(-1);
        const QSizeF size = document.size();
        const qreal ratio = devicePixelRatioF();
        // The pixmap is sized in device pixels and is at least 1x1, so an empty text still gets a
        // usable picture; e.g. 100x20 at ratio 2 gives 200x40, painted at 100x20.
        QPixmap picture((size * ratio).toSize().expandedTo(QSize(1, 1)));
        picture.setDevicePixelRatio(ratio);
        picture.fill(Qt::transparent);
        QPainter painter(&picture);
        QAbstractTextDocumentLayout::PaintContext context;
        context.palette = palette();
        // The document draws its default text in the Text colour, so WindowText is put there to
        // match a plain label.
        context.palette.setColor(QPalette::Text, palette().color(QPalette::WindowText));
        document.documentLayout()->draw(&painter, context);
        item.picture = picture;
    }
    m_rendered = true;
}

int Marquee::lineWidth() const
{
    int total = 0;
    // Every item adds the spacing, the last one included: widths 100 and 50 with spacing 5 give
    // 160.
    for (const Item& item : m_items)
        total += int(item.picture.deviceIndependentSize().width()) + m_spacing;
    return total;
}

void Marquee::paintEvent(QPaintEvent*)
{
    if (m_items.isEmpty())
        return;
    if (!m_rendered)
        renderItems();
    QPainter painter(this);
    // At offset 0 the first item starts just past the right edge.
    int x = width() - m_offset;
    for (const Item& item : m_items) {
        const QSizeF size = item.picture.deviceIndependentSize();
        // Only items overlapping the control are painted, but x advances for every item.
        if (x + size.width() > 0 && x < width()) {
            const int y = int((height() - size.height()) / 2);
            painter.drawPixmap(QPoint(x, y), item.picture);
        }
        x += int(size.width()) + m_spacing;
    }
}

void Marquee::changeEvent(QEvent* event)
{
    // Text items are drawn in the control's font and colours.
    if (event->type() == QEvent::FontChange || event->type() == QEvent::PaletteChange
        || event->type() == QEvent::StyleChange)
        invalidateItems();
    QWidget::changeEvent(event);
}
