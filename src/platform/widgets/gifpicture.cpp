/*
 * Shows a still picture or a decoded GIF. Loading goes through setAnimation or setImage, each of
 * which first calls dropAnimation, so only m_frames or only m_still holds a picture. applyAnimate
 * keeps the widget on the shared AnimationClock only while animate is set, there are at least two
 * frames and it is visible; setAnimate, show and hide each run it again. tick moves m_frame on by
 * the frame delays, and paintEvent draws the frame from a cache scaled to pictureRect that resize
 * and zoom clear.
 */
#include "platform/widgets/gifpicture.h"

#include "platform/widgets/animationclock.h"

#include <QMouseEvent>
#include <QPainter>

GifPicture::GifPicture(QWidget* parent) : QWidget(parent) {}

GifPicture::~GifPicture()
{
    AnimationClock::instance().remove(this);
}

bool GifPicture::loadPicture(const QByteArray& bytes)
{
    // The format is told from the bytes' content, not from a file name.
    if (picture::FormatOf(bytes) == picture::Format::Gif)
        return loadGif(bytes);
    const QImage image = picture::Decode(bytes);
    if (image.isNull())
        return false;
    setImage(image);
    return true;
}

bool GifPicture::loadGif(const QByteArray& bytes)
{
    return setAnimation(picture::DecodeGif(bytes), bytes);
}

bool GifPicture::setAnimation(picture::Animation animation, const QByteArray& bytes)
{
    // A GIF whose first frame cannot be read is no picture: the previous one stays.
    if (animation.isEmpty())
        return false;
    // The old picture is dropped only once a usable animation is in hand.
    dropAnimation();
    m_still = QPixmap();
    m_bytes = bytes;
    m_frames.reserve(animation.frames.size());
    for (const QImage& frame : animation.frames)
        m_frames.push_back(QPixmap::fromImage(frame));
    m_delaysMs = std::move(animation.delaysMs);
    m_frame = 0;
    // The first frame's delay counts from the load.
    m_nextFrameAt = AnimationClock::instance().now() + m_delaysMs.front();
    applyAnimate();
    updateGeometry();
    update();
    return true;
}

void GifPicture::setImage(const QImage& image)
{
    dropAnimation();
    m_still = QPixmap::fromImage(image);
    updateGeometry();
    update();
}

void GifPicture::clear()
{
    dropAnimation();
    m_still = QPixmap();
    updateGeometry();
    update();
}

void GifPicture::dropAnimation()
{
    AnimationClock::instance().remove(this);
    m_frames.clear();
    m_delaysMs.clear();
    m_fitted.clear();
    m_bytes.clear();
    m_frame = 0;
}

bool GifPicture::hasPicture() const
{
    return !m_frames.empty() || !m_still.isNull();
}

QSize GifPicture::pictureSize() const
{
    return currentPixmap().size();
}

int GifPicture::frameCount() const
{
    return !m_frames.empty() ? int(m_frames.size()) : (m_still.isNull() ? 0 : 1);
}

QPixmap GifPicture::currentPixmap() const
{
    return !m_frames.empty() ? m_frames[size_t(m_frame)] : m_still;
}

void GifPicture::setAnimate(bool animate)
{
    if (animate == m_animate)
        return;
    m_animate = animate;
    applyAnimate();
}

void GifPicture::applyAnimate()
{
    AnimationClock& clock = AnimationClock::instance();
    // A single-frame GIF never goes on the clock.
    const bool running = m_animate && m_frames.size() > 1 && isVisible();
    // Registering only when absent keeps a running animation's timing; on a new start the deadline
    // counts from now, so frames missed while hidden are not raced through.
    if (running && !clock.contains(this)) {
        m_nextFrameAt = clock.now() + m_delaysMs[size_t(m_frame)];
        clock.add(this, [this](qint64 now) { tick(now); });
    } else if (!running) {
        clock.remove(this);
    }
}

void GifPicture::tick(qint64 now)
{
    if (now < m_nextFrameAt)
        return;
    // A late tick skips the frames whose time has passed.
    while (now >= m_nextFrameAt) {
        m_frame = (m_frame + 1) % int(m_frames.size());
        m_nextFrameAt += m_delaysMs[size_t(m_frame)];
    }
    // Only the picture's rectangle is repainted, not the whole control.
    update(pictureRect());
}

void GifPicture::stopAndHide()
{
    hide();
    setAnimate(false);
}

void GifPicture::startAnimation()
{
    setAnimate(true);
    show();
}

void GifPicture::setZoom(int percent)
{
    // Clamped to 10–1000 %.
    m_zoom = qBound(10, percent, 1000);
    m_fitted.clear();
    update();
}

QSize GifPicture::sizeHint() const
{
    return hasPicture() ? pictureSize() : QSize(0, 0);
}

QRect GifPicture::pictureRect() const
{
    const QSize picture = pictureSize();
    if (picture.isEmpty() || width() <= 0 || height() <= 0)
        return {};
    // Example: a 200 × 100 picture in a 300 × 300 control at 100 % becomes 300 × 150 at (0, 75);
    // at 200 % it is 600 × 300 at (−150, 0), centred and clipped.
    const QSize fittedSize = (QSizeF(picture).scaled(QSizeF(size()), Qt::KeepAspectRatio) * (m_zoom / 100.0)).toSize();
    return QRect(QPoint((width() - fittedSize.width()) / 2, (height() - fittedSize.height()) / 2), fittedSize);
}

const QPixmap& GifPicture::fitted(int frame)
{
    // After a load the cache is sized to the frames; each entry is scaled when first needed.
    if (m_fitted.size() != m_frames.size())
        m_fitted.assign(m_frames.size(), QPixmap());
    QPixmap& scaled = m_fitted[size_t(frame)];
    const QSize target = pictureRect().size();
    // The aspect ratio is already in target, so scaling ignores it; a frame is scaled again only
    // when the target size changes.
    if (scaled.size() != target)
        scaled = m_frames[size_t(frame)].scaled(target, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    return scaled;
}

void GifPicture::paintEvent(QPaintEvent*)
{
    const QRect target = pictureRect();
    if (target.isEmpty())
        return;
    QPainter painter(this);
    if (!m_frames.empty()) {
        // Frames come scaled from the cache; the still picture is scaled by the painter on each
        // paint.
        painter.drawPixmap(target.topLeft(), fitted(m_frame));
        return;
    }
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    painter.drawPixmap(target, m_still, QRectF(m_still.rect()));
}

void GifPicture::resizeEvent(QResizeEvent* event)
{
    // A new size makes every scaled frame stale.
    m_fitted.clear();
    QWidget::resizeEvent(event);
}

void GifPicture::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    // Runs after the base handler so isVisible() already gives the new state.
    applyAnimate();
}

void GifPicture::hideEvent(QHideEvent* event)
{
    QWidget::hideEvent(event);
    applyAnimate();
}

void GifPicture::mouseReleaseEvent(QMouseEvent* event)
{
    // A release outside the control is no click, so dragging off cancels it.
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()))
        emit clicked();
    QWidget::mouseReleaseEvent(event);
}
