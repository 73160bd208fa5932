/*
 * Draws a spinner of twelve spokes with the leading one solid. start() resets to the first step
 * and registers a callback on the shared AnimationClock that moves one spoke on every 80 ms
 * although the clock ticks every 16; stop() and the destructor remove it, and isRunning asks the
 * clock whether it is registered.
 */
#include "platform/widgets/busypicture.h"

#include "platform/widgets/animationclock.h"

#include <QPainter>

#include <algorithm>

namespace {
constexpr int kSpokes = 12;
constexpr int kStepMs = 80;
} // namespace

BusyPicture::BusyPicture(QWidget* parent) : QWidget(parent)
{
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    hide();
}

BusyPicture::~BusyPicture()
{
    AnimationClock::instance().remove(this);
}

void BusyPicture::start()
{
    m_step = 0;
    AnimationClock& clock = AnimationClock::instance();
    m_lastStep = clock.now();
    // The callback holds this; the remove in the destructor keeps the clock from calling it
    // afterwards, and a second start replaces it.
    clock.add(this, [this](qint64 now) {
        // Example: with ticks 16 ms apart the spoke moves on the fifth tick, once 80 ms have
        // passed.
        if (now - m_lastStep < kStepMs)
            return;
        m_lastStep = now;
        advance();
    });
    show();
}

void BusyPicture::stop()
{
    AnimationClock::instance().remove(this);
    hide();
}

bool BusyPicture::isRunning() const
{
    return AnimationClock::instance().contains(this);
}

QSize BusyPicture::sizeHint() const
{
    return {26, 26};
}

void BusyPicture::advance()
{
    m_step = (m_step + 1) % kSpokes;
    update();
}

void BusyPicture::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    // Sizing by the shorter side keeps the spinner round; at 26 × 26 the outer radius is 12, the
    // inner 5.4 and the pen 2.6.
    const qreal side = std::min(width(), height());
    painter.translate(width() / 2.0, height() / 2.0);
    const qreal outer = side / 2.0 - 1.0;
    const qreal inner = outer * 0.45;
    QPen pen(palette().color(QPalette::Highlight));
    pen.setWidthF(std::max<qreal>(1.5, side / 10.0));
    pen.setCapStyle(Qt::RoundCap);
    for (int i = 0; i < kSpokes; ++i) {
        // The leading spoke is solid; those behind it fade out.
        const int age = (m_step - i + kSpokes) % kSpokes;
        QColor colour = pen.color();
        colour.setAlphaF(1.0 - age / double(kSpokes) * 0.85);
        pen.setColor(colour);
        painter.setPen(pen);
        painter.save();
        painter.rotate(i * 360.0 / kSpokes);
        painter.drawLine(QPointF(0, -inner), QPointF(0, -outer));
        painter.restore();
    }
}
