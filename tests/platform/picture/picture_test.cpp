#include "platform/picture/picture.h"
#include "support/pictures.h"

#include <gtest/gtest.h>

using testsupport::EncodedPicture;

TEST(Picture, RecognisedByContentAndDecoded)
{
    struct Case {
        const char* format;
        picture::Format expected;
    };
    for (const Case& c : {Case{"JPG", picture::Format::Jpeg}, Case{"PNG", picture::Format::Png},
                          Case{"GIF", picture::Format::Gif}, Case{"BMP", picture::Format::Bmp}}) {
        SCOPED_TRACE(c.format);
        const QByteArray bytes = EncodedPicture(c.format);
        if (bytes.isEmpty() && c.expected == picture::Format::Gif)
            continue; // no GIF writer in this Qt: reading is what matters
        EXPECT_EQ(picture::FormatOf(bytes), c.expected);
        const QImage image = picture::Decode(bytes);
        ASSERT_FALSE(image.isNull());
        EXPECT_EQ(image.size(), QSize(48, 32));
        // Left half blue, right half red, whatever the decoder.
        const QColor left = image.pixelColor(5, 16), right = image.pixelColor(40, 16);
        EXPECT_GT(left.blue(), left.red());
        EXPECT_GT(right.red(), right.blue());
    }
}

TEST(Picture, WhatCannotBeDecodedGivesNoPicture)
{
    const QByteArray jpeg = EncodedPicture("JPG");
    const QByteArray png = EncodedPicture("PNG");
    const QByteArray cases[] = {
        QByteArray(),
        QByteArray("not a picture at all"),
        QByteArray("\xFF\xD8\xFF", 3),      // a JPEG that ends after its mark
        png.left(40),                       // a PNG cut inside its first chunks
        QByteArray("\x89PNG\r\n\x1A\n", 8) + QByteArray(200, 'x'),
        jpeg.left(20),
    };
    for (const QByteArray& bytes : cases)
        EXPECT_TRUE(picture::Decode(bytes).isNull()) << bytes.size();
    EXPECT_EQ(picture::FormatOf(QByteArray("plain text")), picture::Format::Unknown);
}

TEST(Picture, AJpegCutShortShowsWhatArrived)
{
    // Enough detail that most of the file is picture data, not tables.
    QImage noisy(256, 256, QImage::Format_RGB32);
    for (int y = 0; y < noisy.height(); ++y)
        for (int x = 0; x < noisy.width(); ++x)
            noisy.setPixel(x, y, qRgb((x * 37 + y * 11) % 256, (x * y) % 256, (x ^ y) % 256));
    QByteArray jpeg;
    QBuffer buffer(&jpeg);
    buffer.open(QIODevice::WriteOnly);
    noisy.save(&buffer, "JPG", 90);

    const QImage partial = picture::Decode(jpeg.left(jpeg.size() * 3 / 4));
    EXPECT_FALSE(partial.isNull());
    EXPECT_EQ(partial.size(), QSize(256, 256));
}
