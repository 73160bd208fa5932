#pragma once

#include "platform/picture/picture.h"

#include <QByteArray>
#include <QImage>

#include <optional>

// The banner methods of the server answer a size (the bytes the server means
// to send, 0 for no banner) and a stream. These are the rules that decide
// what of an answer is shown.

// The picture bytes, copied from the stream in blocks of 1024 bytes: none
// when the server has no banner (size 0) or the stream did not deliver
// exactly the announced size.
std::optional<QByteArray> ReceiveBanner(qint64 size, const QByteArray& stream);

// The bottom banner is a Windows bitmap; 10 bytes or fewer are no banner.
inline constexpr int kShortestBottomBanner = 11;

// A banner picture made ready off the main thread: a GIF with its frames
// decoded, or a decoded still picture. Neither when the bytes hold no
// readable picture.
struct BannerPicture {
    QByteArray gif; // the GIF's bytes, to tell the same animation again
    picture::Animation animation;
    QImage still;
    bool isEmpty() const { return animation.isEmpty() && still.isNull(); }
};

// Any picture format (the header banner).
BannerPicture PrepareBanner(const QByteArray& bytes);
// A GIF only (the top banner).
BannerPicture PrepareGifBanner(const QByteArray& bytes);
// A BMP of at least kShortestBottomBanner bytes only (the bottom banner).
BannerPicture PrepareBitmapBanner(const QByteArray& bytes);
