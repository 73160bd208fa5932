#pragma once

#include <QBuffer>
#include <QByteArray>
#include <QImage>
#include <QPixmap>
#include <QWidget>

#include <memory>

class QMovie;

// A picture control for still pictures and GIF animations, recognised by
// their content. The picture is scaled proportionally into the control and
// centred (times the zoom); the control's size hint is the picture's size. An
// animation runs only while Animate is set.
class TGifResim : public QWidget {
    Q_OBJECT
public:
    explicit TGifResim(QWidget* parent = nullptr);
    ~TGifResim() override;

    // Reads a picture from bytes: a GIF becomes an animation, any other format
    // the picture layer knows a still picture. Answers false and keeps the
    // previous picture when the bytes hold no readable picture.
    bool loadPicture(const QByteArray& bytes);
    // A GIF only; false (previous picture kept) for anything else.
    bool loadGif(const QByteArray& bytes);
    // A picture already decoded (for instance on a worker thread).
    void setImage(const QImage& image);
    void clear();

    bool hasPicture() const;
    // The bytes of the GIF shown; empty for a still picture or none.
    const QByteArray& gifBytes() const { return m_bytes; }
    bool isAnimation() const { return m_movie != nullptr; }
    QSize pictureSize() const;
    int frameCount() const;
    // The frame shown now (the still picture when there is no animation).
    QPixmap currentPixmap() const;

    // Switching the animation on and off; setting the value it has does nothing.
    bool Animate() const { return FAnimate; }
    void setAnimate(bool animate);
    // Hides the control, then stops the animation.
    void GizleDurdur();
    // Starts the animation, then shows the control.
    void GosterAnim();

    // 100: the picture fits the control.
    void setZoom(int percent);
    int zoom() const { return m_zoom; }

    QSize sizeHint() const override;

signals:
    void clicked();

protected:
    void paintEvent(QPaintEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    void dropMovie();
    void applyAnimate();

    QByteArray m_bytes;
    QBuffer m_buffer;
    std::unique_ptr<QMovie> m_movie;
    QPixmap m_still;
    bool FAnimate = false;
    int m_zoom = 100;
};
