/*
 * Decides what a banner answer yields. ReceiveBanner copies the stream and accepts it only at
 * exactly the announced size. The Prepare functions decode the bytes according to the format each
 * banner accepts.
 */
#include "content/bannerpictures.h"

#include "platform/picture/picture.h"

#include <QBuffer>

namespace {

constexpr int kBlockSize = 1024;

} // namespace

std::optional<QByteArray> ReceiveBanner(qint64 size, const QByteArray& stream)
{
    // Size 0 means the server has no banner; the stream is not read.
    if (size == 0)
        return std::nullopt;
    QBuffer source;
    source.setData(stream);
    source.open(QIODevice::ReadOnly);
    QByteArray copied;
    char block[kBlockSize];
    // A short read ends the copy.
    for (;;) {
        const qint64 read = source.read(block, kBlockSize);
        if (read > 0)
            copied.append(block, qsizetype(read));
        if (read < kBlockSize)
            break;
    }
    if (copied.size() != size)
        return std::nullopt;
    return copied;
}

BannerPicture PrepareBanner(const QByteArray& bytes)
{
    // A GIF that fails to decode gives an empty banner; it is not decoded again as a still
    // picture.
    if (picture::FormatOf(bytes) == picture::Format::Gif)
        return PrepareGifBanner(bytes);
    return {QByteArray(), {}, picture::Decode(bytes)};
}

BannerPicture PrepareGifBanner(const QByteArray& bytes)
{
    picture::Animation animation = picture::DecodeGif(bytes);
    if (animation.isEmpty())
        return {};
    return {bytes, std::move(animation), QImage()};
}

BannerPicture PrepareBitmapBanner(const QByteArray& bytes)
{
    // Bytes that are too short or not a BMP give an empty banner without any decoding.
    if (bytes.size() < kShortestBottomBanner || picture::FormatOf(bytes) != picture::Format::Bmp)
        return {};
    return {QByteArray(), {}, picture::Decode(bytes)};
}
