#pragma once

#include "platform/picture/picture.h"

#include <QByteArray>
#include <QImage>
#include <QPixmap>
#include <QWidget>

#include <vector>

// A picture control for still pictures and GIF animations, recognised by
// their content. The picture is scaled proportionally into the control and
// centred (times the zoom); the control's size hint is the picture's size. An
// animation runs only while animate is set, on the program's animation clock;
// its frames are decoded once (on a worker when they come that way) and each
// is scaled to the control once, so a frame costs only the repaint of the
// picture's own rectangle.
class GifPicture : public QWidget {
    Q_OBJECT
public:
    explicit GifPicture(QWidget* parent = nullptr);
    ~GifPicture() override;

    // Reads a picture from bytes: a GIF becomes an animation, any other format
    // the picture layer knows a still picture. Answers false and keeps the
    // previous picture when the bytes hold no readable picture.
    bool loadPicture(const QByteArray& bytes);
    // A GIF only; false (previous picture kept) for anything else.
    bool loadGif(const QByteArray& bytes);
    // A GIF whose frames are decoded already; `bytes` are its own, told by gifBytes().
    bool setAnimation(picture::Animation animation, const QByteArray& bytes);
    // A picture already decoded (for instance on a worker thread).
    void setImage(const QImage& image);
    void clear();

    bool hasPicture() const;
    // The bytes of the GIF shown; empty for a still picture or none.
    const QByteArray& gifBytes() const { return m_bytes; }
    bool isAnimation() const { return !m_frames.empty(); }
    QSize pictureSize() const;
    int frameCount() const;
    // The frame shown now (the still picture when there is no animation).
    QPixmap currentPixmap() const;

    // Switching the animation on and off; setting the value it has does nothing.
    bool animate() const { return m_animate; }
    void setAnimate(bool animate);
    // Hides the control, then stops the animation.
    void stopAndHide();
    // Starts the animation, then shows the control.
    void startAnimation();

    // 100: the picture fits the control.
    void setZoom(int percent);
    int zoom() const { return m_zoom; }

    QSize sizeHint() const override;

signals:
    void clicked();

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    void dropAnimation();
    // On the clock while it animates and is shown.
    void applyAnimate();
    void tick(qint64 now);
    // Where the picture is drawn, and the frame scaled for it (made once).
    QRect pictureRect() const;
    const QPixmap& fitted(int frame);

    QByteArray m_bytes;
    std::vector<QPixmap> m_frames;
    std::vector<int> m_delaysMs;
    std::vector<QPixmap> m_fitted; // m_frames scaled to pictureRect(), made when first shown
    int m_frame = 0;
    qint64 m_nextFrameAt = 0;
    QPixmap m_still;
    bool m_animate = false;
    int m_zoom = 100;
};
