/*
 * Decodes pictures after picking the decoder from the leading bytes. JPEG goes through a TurboJPEG
 * handle kept per thread, PNG through libpng's simplified API, and GIF and BMP through Qt. Each
 * path checks the claimed size against kMaxPixels and returns a null image on any failure.
 * DecodeGif reads every frame and its delay, with a pixel limit on all frames together.
 */
#include "platform/picture/picture.h"

#include <QBuffer>
#include <QImageReader>

#include <png.h>
#include <turbojpeg.h>

#include <cstring>
#include <memory>

namespace picture {
namespace {

bool StartsWith(const QByteArray& bytes, const char* magic, qsizetype length)
{
    // The length check comes first, so short inputs never read past their end.
    return bytes.size() >= length && std::memcmp(bytes.constData(), magic, size_t(length)) == 0;
}

bool ReasonableSize(qint64 width, qint64 height)
{
    // qint64 keeps the product from overflowing: 70000×70000 is about 4.9e9, well over the
    // 67,108,864-pixel limit, and is refused.
    return width > 0 && height > 0 && width * height <= kMaxPixels;
}

// One decompressor per thread: creating it costs more than a small picture.
tjhandle Decompressor()
{
    struct Handle {
        // tjInitDecompress may give null, and DecodeJpeg then returns a null image.
        tjhandle handle = tjInitDecompress();
        ~Handle()
        {
            if (handle)
                tjDestroy(handle);
        }
    };
    // thread_local gives each thread its own handle, destroyed when that thread ends.
    thread_local Handle decompressor;
    return decompressor.handle;
}

} // namespace

Format FormatOf(const QByteArray& bytes)
{
    if (StartsWith(bytes, "\xFF\xD8\xFF", 3))
        return Format::Jpeg;
    if (StartsWith(bytes, "\x89PNG\r\n\x1A\n", 8))
        return Format::Png;
    if (StartsWith(bytes, "GIF87a", 6) || StartsWith(bytes, "GIF89a", 6))
        return Format::Gif;
    if (StartsWith(bytes, "BM", 2))
        return Format::Bmp;
    return Format::Unknown;
}

QImage DecodeJpeg(const QByteArray& bytes)
{
    tjhandle handle = Decompressor();
    if (!handle || bytes.isEmpty())
        return {};
    const auto* data = reinterpret_cast<const unsigned char*>(bytes.constData());
    const auto size = static_cast<unsigned long>(bytes.size());
    int width = 0, height = 0, subsampling = 0, colorspace = 0;
    // Only the header is read here, so a huge claimed size is refused before any pixel memory is
    // allocated.
    if (tjDecompressHeader3(handle, data, size, &width, &height, &subsampling, &colorspace) != 0
        || !ReasonableSize(width, height))
        return {};
    // QImage's RGB32 is 0xffRRGGBB: B, G, R, X in memory on little-endian machines.
    QImage image(width, height, QImage::Format_RGB32);
    if (image.isNull())
        return {};
    // The pixel order is chosen so the bytes TurboJPEG writes match QImage's RGB32 layout on
    // either byte order.
    const int pixelFormat = QSysInfo::ByteOrder == QSysInfo::LittleEndian ? TJPF_BGRX : TJPF_XRGB;
    // Rows are written with QImage's own stride, which may be wider than width×4.
    if (tjDecompress2(handle, data, size, image.bits(), width, int(image.bytesPerLine()), height, pixelFormat, 0) != 0
        && tjGetErrorCode(handle) != TJERR_WARNING) // a cut-off picture still shows what arrived
        return {};
    return image;
}

QImage DecodePng(const QByteArray& bytes)
{
    png_image png;
    std::memset(&png, 0, sizeof png);
    png.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_memory(&png, bytes.constData(), size_t(bytes.size())))
        return {};
    // From here libpng holds state; the unique_ptr frees it on every return below.
    std::unique_ptr<png_image, void (*)(png_imagep)> cleanup(&png, png_image_free);
    if (!ReasonableSize(png.width, png.height))
        return {};
    // QImage's ARGB32 is 0xAARRGGBB: B, G, R, A in memory on little-endian machines.
    png.format = QSysInfo::ByteOrder == QSysInfo::LittleEndian ? PNG_FORMAT_BGRA : PNG_FORMAT_ARGB;
    QImage image(int(png.width), int(png.height), QImage::Format_ARGB32);
    if (image.isNull())
        return {};
    // The QImage's stride is passed as the row stride, so libpng writes straight into its rows.
    if (!png_image_finish_read(&png, nullptr, image.bits(), png_int_32(image.bytesPerLine()), nullptr))
        return {};
    return image;
}

QImage Decode(const QByteArray& bytes)
{
    switch (FormatOf(bytes)) {
    case Format::Jpeg:
        return DecodeJpeg(bytes);
    case Format::Png:
        return DecodePng(bytes);
    case Format::Gif:
    case Format::Bmp: {
        QImage image;
        image.loadFromData(bytes);
        // Here Qt decodes first, and the size check applies to the decoded result.
        return ReasonableSize(image.width(), image.height()) ? image : QImage();
    }
    case Format::Unknown:
        break;
    }
    return {};
}

Animation DecodeGif(const QByteArray& bytes)
{
    // A frame shown for no time, as browsers treat it, is shown for 100 ms.
    constexpr int kShortestDelayMs = 20;
    // A delay under kShortestDelayMs (such as 0 or 10) becomes this; 20 and above are kept.
    constexpr int kDefaultDelayMs = 100;
    if (FormatOf(bytes) != Format::Gif)
        return {};
    QBuffer buffer;
    buffer.setData(bytes);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer, "gif");
    const QSize size = reader.size();
    // The first size the reader reports is checked before any frame is decoded.
    if (!size.isValid() || qint64(size.width()) * size.height() > kMaxPixels)
        return {};
    Animation animation;
    qint64 pixels = 0;
    while (reader.canRead()) {
        QImage frame = reader.read();
        // A frame that fails to read ends the loop; the frames read so far are returned.
        if (frame.isNull())
            break;
        pixels += qint64(frame.width()) * frame.height();
        // The total runs over all frames: 100 frames of 1000×1000 add up to 100,000,000 and the
        // whole animation is dropped.
        if (pixels > kMaxPixels)
            return {};
        const int delay = reader.nextImageDelay();
        animation.frames.push_back(std::move(frame));
        animation.delaysMs.push_back(delay < kShortestDelayMs ? kDefaultDelayMs : delay);
    }
    return animation;
}

} // namespace picture
