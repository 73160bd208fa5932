// The rules of the home content that need no window: picture texts, search
// texts, badge captions and what of a banner answer is shown.
#include "content/badges.h"
#include "content/bannerpictures.h"
#include "content/hexstream.h"
#include "content/searchtext.h"
#include "platform/widgets/tabcaption.h"
#include "support/pictures.h"
#include "support/sampletables.h"

#include <gtest/gtest.h>

// Each pair of hex digits becomes one byte. With an odd count the last digit stands alone, so
// "ABC" gives AB then 0C, and "F" gives 0F. Upper and lower case read alike, and an empty text
// gives no bytes.
TEST(HexToStream, ReadsDigitPairsAndALastSingleDigit)
{
    struct Case {
        QString text;
        QByteArray bytes;
    } cases[] = {
        {QStringLiteral("ABC"), QByteArray::fromHex("AB0C")},
        {QStringLiteral("00ff7F"), QByteArray::fromHex("00FF7F")},
        {QStringLiteral("F"), QByteArray::fromHex("0F")},
        {QString(), QByteArray()},
    };
    for (const Case& c : cases)
        EXPECT_EQ(HexToStream(c.text), c.bytes) << c.text.toStdString();
}

// A letter outside the hex digits, a space, an "x" prefix and a non-ASCII letter must each raise
// HexStreamError instead of returning part of the bytes.
TEST(HexToStream, ANonHexCharacterIsAClearError)
{
    for (const QString& text : {QStringLiteral("AG"), QStringLiteral("A B"), QStringLiteral("0x"), QStringLiteral("çc")}) {
        try {
            HexToStream(text);
            // Reached only when HexToStream returned normally, which counts as a failure for that
            // text.
            ADD_FAILURE() << "no error for " << text.toStdString();
        } catch (const HexStreamError& e) {
            // e.what() gives UTF-8 bytes, so it is decoded before looking for the word the message
            // must contain.
            EXPECT_NE(QString::fromUtf8(e.what()).indexOf(QStringLiteral("onaltılık")), -1) << e.what();
        }
    }
}

TEST(SearchText, TagsExactlyAsReceivedOnlyTheBlankTestTrims)
{
    struct Case {
        const char* arama;
        SearchTextTarget target;
    } cases[] = {
        {"#KAMPANYA#", SearchTextTarget::CampaignTab},
        {"#YENİ#", SearchTextTarget::NewProductsTab},
        {" #KAMPANYA#", SearchTextTarget::StockSearch},
        {"#KAMPANYA# ", SearchTextTarget::StockSearch},
        {"#kampanya#", SearchTextTarget::StockSearch},
        {"#YENI#", SearchTextTarget::StockSearch}, // dotless capital I is no tag
        {"FREN BALATASI", SearchTextTarget::StockSearch},
        {"FR", SearchTextTarget::StockSearch},
        {"", SearchTextTarget::Nothing},
        {"   ", SearchTextTarget::Nothing},
    };
    for (const Case& c : cases)
        EXPECT_EQ(TargetOfSearchText(QString::fromUtf8(c.arama)), c.target) << "'" << c.arama << "'";
}

// Captions are taken by column position, not by name, as "count=name". The fifth, a double, is
// written in the given locale, so 2.5 gives "2,5" in Turkish and "2.5" in US English.
TEST(BadgeCaptions, OneRowGivesFiveCaptionsByPosition)
{
    const DataTable table = makeTable({{"A", FieldType::Int32}, {"B", FieldType::Int32}, {"C", FieldType::Int32},
                                       {"D", FieldType::Int32}, {"E", FieldType::Double}},
                                      {{3, 12, 0, 5, 2.0}, {0, 0, 0, 0, 2.5}});
    const QLocale turkish(QLocale::Turkish, QLocale::Turkey);
    EXPECT_EQ(BadgeCaptions(table, 0, turkish),
              (QStringList{"3=Sepet", "12=Yeni Stoklar", "0=Kampanyalı", "5=Duyurular", "2=Bakiyeler"}));
    EXPECT_EQ(BadgeCaptions(table, 1, turkish).last(), "2,5=Bakiyeler");
    EXPECT_EQ(BadgeCaptions(table, 1, QLocale(QLocale::English, QLocale::UnitedStates)).last(), "2.5=Bakiyeler");

    // How the tabs draw them: the name, the count as a badge when above 0.
    const QStringList drawn = BadgeCaptions(table, 0, turkish);
    const TSonuc sepet = ParseTabCaption(drawn[0]);
    EXPECT_EQ(sepet.baslik, "Sepet");
    EXPECT_EQ(sepet.sayi, 3);
    EXPECT_EQ(ParseTabCaption(drawn[2]).sayi, 0);
    EXPECT_EQ(ParseTabCaption(drawn[4]).sayi, 2);
    // A count with a decimal comma is no whole number, so the parsed badge count is 0 and no badge
    // is drawn.
    EXPECT_EQ(ParseTabCaption(QStringLiteral("2,5=Bakiyeler")).sayi, 0);

    const DataTable narrow = makeTable({{"A", FieldType::Int32}}, {{1}});
    // A table with fewer than five columns cannot give the five captions and throws.
    EXPECT_THROW(BadgeCaptions(narrow, 0, turkish), std::runtime_error);
}

// The bytes come back only when the announced size is above zero and equals the stream length
// exactly. Size 0 never shows, and a stream shorter (100 of 500) or longer (3 of 2) than announced
// is dropped.
TEST(ReceiveBanner, ShownOnlyWhenEveryAnnouncedByteArrived)
{
    const QByteArray large(3000, 'x'); // several blocks of 1024 bytes
    struct Case {
        qint64 size;
        QByteArray stream;
        bool received;
    } cases[] = {
        {0, QByteArray(), false},
        {0, QByteArray("abc"), false},
        {3, QByteArray("abc"), true},
        {3000, large, true},
        {1024, large.left(1024), true},
        {500, QByteArray(100, 'x'), false}, // a short stream
        {2, QByteArray("abc"), false},
    };
    for (const Case& c : cases) {
        const std::optional<QByteArray> bytes = ReceiveBanner(c.size, c.stream);
        EXPECT_EQ(bytes.has_value(), c.received) << c.size;
        // When received, the bytes must be the stream unchanged.
        if (bytes)
            EXPECT_EQ(*bytes, c.stream);
    }
}

// The bottom banner refuses 10 bytes outright, reads 11 bytes but finds no picture, and rejects a
// JPEG. The header takes a JPEG, while the top banner takes neither a JPEG nor a bare GIF
// signature without image data.
TEST(BannerPictures, EachBannerTakesItsOwnKindOfPicture)
{
    const QByteArray bmp = testsupport::EncodedPicture("BMP");
    const QByteArray jpeg = testsupport::EncodedPicture("JPG");

    // The bottom banner: a bitmap of more than 10 bytes.
    EXPECT_TRUE(PrepareBitmapBanner(bmp.left(10)).isEmpty());
    EXPECT_TRUE(PrepareBitmapBanner(bmp.left(11)).isEmpty()); // read, but no picture
    EXPECT_EQ(PrepareBitmapBanner(bmp).still.size(), QSize(48, 32));
    EXPECT_TRUE(PrepareBitmapBanner(jpeg).isEmpty());

    // The header banner: any picture; the top banner: a GIF only.
    EXPECT_EQ(PrepareBanner(jpeg).still.size(), QSize(48, 32));
    EXPECT_TRUE(PrepareBanner(QByteArray("not a picture")).isEmpty());
    EXPECT_TRUE(PrepareGifBanner(jpeg).isEmpty());
    EXPECT_TRUE(PrepareGifBanner(QByteArray("GIF89a")).isEmpty());
}
