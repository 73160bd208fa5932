#include "content/bannerpictures.h"

#include "platform/picture/picture.h"

#include <QBuffer>
#include <QImageReader>

namespace {

constexpr int kBlockSize = 1024;

bool IsReadableGif(const QByteArray& bytes)
{
    QBuffer buffer;
    buffer.setData(bytes);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer, "gif");
    const QSize size = reader.size();
    return reader.canRead() && size.isValid() && qint64(size.width()) * size.height() <= picture::kMaxPixels;
}

} // namespace

std::optional<QByteArray> ReceiveBanner(qint64 size, const QByteArray& stream)
{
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
    if (picture::FormatOf(bytes) == picture::Format::Gif)
        return PrepareGifBanner(bytes);
    return {QByteArray(), picture::Decode(bytes)};
}

BannerPicture PrepareGifBanner(const QByteArray& bytes)
{
    if (picture::FormatOf(bytes) != picture::Format::Gif || !IsReadableGif(bytes))
        return {};
    return {bytes, QImage()};
}

BannerPicture PrepareBitmapBanner(const QByteArray& bytes)
{
    if (bytes.size() < kShortestBottomBanner || picture::FormatOf(bytes) != picture::Format::Bmp)
        return {};
    return {QByteArray(), picture::Decode(bytes)};
}
