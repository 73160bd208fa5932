#pragma once

#include <QByteArray>
#include <QImage>

#include <vector>

// Pictures that come from the server or the web site, recognised by their
// content (never by a name): JPEG through TurboJPEG, PNG through libpng, GIF
// and BMP through Qt. A body that cannot be decoded, or whose header claims
// an unreasonable size, gives a null image; nothing here throws or crashes.
namespace picture {

enum class Format { Unknown, Jpeg, Png, Gif, Bmp };

Format FormatOf(const QByteArray& bytes);

QImage Decode(const QByteArray& bytes);
QImage DecodeJpeg(const QByteArray& bytes);
QImage DecodePng(const QByteArray& bytes);

// The largest picture decoded, in pixels (a header may claim anything).
inline constexpr qint64 kMaxPixels = 64LL * 1024 * 1024;

// Every frame of a GIF, decoded once (any thread may do it), with the time
// each is shown.
struct Animation {
    std::vector<QImage> frames;
    std::vector<int> delaysMs;
    bool isEmpty() const { return frames.empty(); }
};

// The frames of a GIF; empty for bytes that hold no readable GIF or claim
// too many pixels in all.
Animation DecodeGif(const QByteArray& bytes);

} // namespace picture
