/*
 * Shows either a still pixmap or a GIF played by a QMovie, chosen by the bytes' content through
 * picture::FormatOf rather than by any file name. loadPicture sends GIF bytes to loadGif and
 * decodes anything else into a QImage for setImage. Each path that replaces the picture first
 * calls dropMovie, which stops and frees the movie before emptying the buffer it reads from. While
 * a movie exists, its frameChanged signal repaints the control, and paintEvent draws whatever
 * currentPixmap returns, fitted and zoomed. FAnimate decides through applyAnimate whether a loaded
 * movie runs, both right after loading and on every setAnimate change.
 */
#include "platform/widgets/gifresim.h"

#include "platform/picture/picture.h"

#include <QMouseEvent>
#include <QMovie>
#include <QPainter>

TGifResim::TGifResim(QWidget* parent) : QWidget(parent) {}

TGifResim::~TGifResim()
{
    // Stops and frees the movie before the buffer and bytes it reads are destroyed.
    dropMovie();
}

bool TGifResim::loadPicture(const QByteArray& bytes)
{
    // GIF bytes never reach Decode, so a GIF whose first frame is unreadable makes this return
    // false rather than fall back to a still picture.
    if (picture::FormatOf(bytes) == picture::Format::Gif)
        return loadGif(bytes);
    const QImage image = picture::Decode(bytes);
    if (image.isNull())
        return false;
    setImage(image);
    return true;
}

bool TGifResim::loadGif(const QByteArray& bytes)
{
    if (picture::FormatOf(bytes) != picture::Format::Gif)
        return false;
    // A GIF whose first frame cannot be read is no picture: the previous one stays.
    QBuffer probe;
    probe.setData(bytes);
    probe.open(QIODevice::ReadOnly);
    QMovie check(&probe, QByteArray("gif"));
    // The check runs on a throwaway movie over a local buffer, so a failed check leaves m_movie,
    // m_buffer and the picture on screen untouched.
    if (!check.isValid() || !check.jumpToFrame(0) || check.currentPixmap().isNull())
        return false;

    // dropMovie closes m_buffer, which must happen before setData refills it below.
    dropMovie();
    m_still = QPixmap();
    // The movie reads from our buffer for as long as it runs.
    m_bytes = bytes;
    m_buffer.setData(m_bytes);
    m_buffer.open(QIODevice::ReadOnly);
    // The movie keeps a pointer to m_buffer, which wraps m_bytes, so neither may change until
    // dropMovie runs.
    m_movie = std::make_unique<QMovie>(&m_buffer, QByteArray("gif"));
    m_movie->setCacheMode(QMovie::CacheAll);
    connect(m_movie.get(), &QMovie::frameChanged, this, qOverload<>(&QWidget::update));
    // Moving to frame 0 gives currentPixmap and pictureSize a real frame even while Animate is
    // off.
    m_movie->jumpToFrame(0);
    applyAnimate();
    updateGeometry();
    update();
    return true;
}

void TGifResim::setImage(const QImage& image)
{
    dropMovie();
    m_still = QPixmap::fromImage(image);
    updateGeometry();
    update();
}

void TGifResim::clear()
{
    dropMovie();
    m_still = QPixmap();
    updateGeometry();
    update();
}

void TGifResim::dropMovie()
{
    if (m_movie) {
        m_movie->stop();
        m_movie.reset();
    }
    m_buffer.close();
    m_buffer.setData(QByteArray());
    m_bytes.clear();
}

bool TGifResim::hasPicture() const
{
    return m_movie || !m_still.isNull();
}

QSize TGifResim::pictureSize() const
{
    if (m_movie)
        return m_movie->currentPixmap().size();
    return m_still.size();
}

int TGifResim::frameCount() const
{
    return m_movie ? m_movie->frameCount() : (m_still.isNull() ? 0 : 1);
}

QPixmap TGifResim::currentPixmap() const
{
    return m_movie ? m_movie->currentPixmap() : m_still;
}

void TGifResim::setAnimate(bool animate)
{
    if (animate == FAnimate)
        return;
    FAnimate = animate;
    applyAnimate();
}

void TGifResim::applyAnimate()
{
    if (!m_movie || m_movie->frameCount() == 0)
        return;
    if (FAnimate) {
        // A paused movie resumes at its current frame; one not yet started begins from the start;
        // a running one is left alone.
        if (m_movie->state() == QMovie::Paused)
            m_movie->setPaused(false);
        else if (m_movie->state() == QMovie::NotRunning)
            m_movie->start();
    } else if (m_movie->state() == QMovie::Running) {
        // Pausing rather than stopping keeps the current frame on screen for a later resume.
        m_movie->setPaused(true);
    }
}

void TGifResim::GizleDurdur()
{
    hide();
    setAnimate(false);
}

void TGifResim::GosterAnim()
{
    setAnimate(true);
    show();
}

void TGifResim::setZoom(int percent)
{
    // Out-of-range values are clamped rather than rejected, e.g. 5 becomes 10 and 2000 becomes
    // 1000.
    m_zoom = qBound(10, percent, 1000);
    update();
}

QSize TGifResim::sizeHint() const
{
    return hasPicture() ? pictureSize() : QSize(0, 0);
}

void TGifResim::paintEvent(QPaintEvent*)
{
    const QPixmap frame = currentPixmap();
    if (frame.isNull() || width() <= 0 || height() <= 0)
        return;
    // Example: a 200x100 frame in a 400x400 control scales to 400x200; at zoom 150 it becomes
    // 600x300, so the target starts at (-100, 50) and the parts past the edges are clipped.
    const QSizeF fitted = QSizeF(frame.size()).scaled(QSizeF(size()), Qt::KeepAspectRatio) * (m_zoom / 100.0);
    const QRectF target(QPointF((width() - fitted.width()) / 2, (height() - fitted.height()) / 2), fitted);
    QPainter painter(this);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    painter.drawPixmap(target, frame, QRectF(frame.rect()));
}

void TGifResim::mouseReleaseEvent(QMouseEvent* event)
{
    // A press that is dragged out of the control and released outside emits nothing.
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()))
        emit clicked();
    QWidget::mouseReleaseEvent(event);
}
