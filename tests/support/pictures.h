#pragma once

#include <QBuffer>
#include <QByteArray>
#include <QImage>
#include <QPainter>

namespace testsupport {

// A small picture with a recognisable pattern, encoded in `format` ("JPG", "PNG", "GIF", "BMP").
inline QByteArray EncodedPicture(const char* format, QSize size = QSize(48, 32))
{
    QImage image(size, QImage::Format_RGB32);
    image.fill(QColor(200, 30, 40));
    QPainter painter(&image);
    painter.fillRect(0, 0, size.width() / 2, size.height(), QColor(20, 120, 200));
    painter.end();
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, format, 95);
    return bytes;
}

// The JPEG picture padded with zeros after its end to exactly `length` bytes.
inline QByteArray JpegOfLength(int length)
{
    QByteArray bytes = EncodedPicture("JPG", QSize(16, 16));
    bytes.append(QByteArray(qMax(0, length - int(bytes.size())), '\0'));
    return bytes.left(length);
}

} // namespace testsupport
