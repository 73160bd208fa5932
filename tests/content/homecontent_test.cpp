// The home content of the main window against a scripted server: badges,
// banners, scrolling text, the advertisement count and how loads follow
// each other.
#include "homefixture.h"

#include "platform/widgets/gifpicture.h"
#include "platform/widgets/marquee.h"
#include "support/modalwatcher.h"

#include <QDialog>
#include <QFile>
#include <QLabel>
#include <QLineEdit>

namespace {

// An empty array on failure lets the caller assert on emptiness instead of handling an error.
QByteArray ResourceBytes(const char* path)
{
    QFile file(QString::fromLatin1(path));
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Object names of the five badge tabs, in the order BadgeCaptions returns its captions.
const char* const kBadgePages[] = {"basketTab", "newProductsTab", "campaignProductsTab", "announcementsTab", "balancesTab"};

class HomeContentTest : public HomeFixture {
protected:
    // Reads the current captions in kBadgePages order so they can be compared to five expected
    // strings at once.
    QStringList badgeCaptions() const
    {
        QStringList captions;
        for (const char* page : kBadgePages)
            captions << tabText(page);
        return captions;
    }

    // Every later call of that banner method answers with this announced size and these bytes as
    // base64, until set again.
    void answerBanner(const char* method, qint64 size, const QByteArray& bytes)
    {
        server.setDefault(method, testsupport::ScriptedAnswer::Json(BannerAnswer(size, bytes)));
    }

    // A request key holds a prefix, then '/', then the method name. Keeping what follows the first
    // slash and dropping the EchoString connection checks leaves only the content calls, in
    // arrival order.
    std::vector<std::string> contentCalls() const
    {
        std::vector<std::string> calls;
        for (const auto& request : server.requests()) {
            const std::string method = request.key.substr(request.key.find('/') + 1);
            if (method != "EchoString")
                calls.push_back(method);
        }
        return calls;
    }
};

} // namespace

// The fixture's empty badge table leaves the captions as laid out. With two rows, only the values
// of the last row (3, 12, 0, 5, 2.0) end up in the captions.
TEST_F(HomeContentTest, BadgesWriteFiveCaptionsTheLastRowWinning)
{
    const QStringList layout = badgeCaptions();
    home()->loadBadges(); // an empty table
    EXPECT_EQ(badgeCaptions(), layout);

    answer("BalonGetir", BadgeTable({{1, 1, 1, 1, 1.0}, {3, 12, 0, 5, 2.0}}));
    home()->loadBadges();
    EXPECT_EQ(badgeCaptions(),
              (QStringList{"3=Sepet", "12=Yeni Stoklar", "0=Kampanyalı", "5=Duyurular", "2=Bakiyeler"}));
    // The server got a copy of the login record.
    ASSERT_EQ(sent("BalonGetir").size(), 2u);
    // The last argument sent is the login record as JSON, whose FCARINO field carries customer
    // number 1.
    EXPECT_EQ(sent("BalonGetir").back().at(0).toObject().value("fields").toObject().value("FCARINO").toInt(), 1);
    EXPECT_EQ(messages.count(), 0);
}

TEST_F(HomeContentTest, AdvertisementCountZeroWritesTheAnnouncementsCaptionAndShowsNoWindow)
{
    int windows = 0;
    // Any opening advertisement dialog is counted and rejected, so an unexpected one would not
    // block the test.
    testsupport::ModalWatcher watcher([&](QWidget* modal) {
        if (modal->objectName() == "openingAdvertisementDialog") {
            ++windows;
            qobject_cast<QDialog*>(modal)->reject();
        }
    });
    loadHome();
    EXPECT_EQ(home()->advertisementCount(), 0);
    EXPECT_EQ(tabText("announcementsTab"), "0=Duyurular");
    EXPECT_EQ(windows, 0);

    // A count the server cannot give is no advertisement, and no message.
    server.setDefault("AcilisReklamAdet", testsupport::ScriptedAnswer::Error("Sunucu meşgul"));
    home()->loadAdvertisementCount();
    EXPECT_EQ(home()->advertisementCount(), 0);
    EXPECT_EQ(messages.count(), 0);
}

// The header banner starts with its own animation. Size 0, fewer bytes than announced and an error
// answer all leave that picture as it is. Only a banner whose announced size matches its bytes
// replaces it.
TEST_F(HomeContentTest, HeaderBannerKeepsItsPictureUnlessOneArrivesWhole)
{
    auto* banner = named<GifPicture>("headerBanner");
    ASSERT_TRUE(banner->isAnimation()); // our own until the server sends one
    const QSize ownSize = banner->pictureSize();
    EXPECT_TRUE(banner->animate());

    home()->loadHeaderBanner(); // size 0
    EXPECT_EQ(banner->pictureSize(), ownSize);

    const QByteArray jpeg = testsupport::EncodedPicture("JPG", QSize(60, 40));
    // The announced size is 100 bytes more than the bytes sent, so ReceiveBanner drops it.
    answerBanner("BannerResimVer", jpeg.size() + 100, jpeg); // fewer bytes than announced
    home()->loadHeaderBanner();
    EXPECT_EQ(banner->pictureSize(), ownSize);

    server.setDefault("BannerResimVer", testsupport::ScriptedAnswer::Error("yok"));
    home()->loadHeaderBanner();
    EXPECT_EQ(banner->pictureSize(), ownSize);
    EXPECT_EQ(messages.count(), 0); // banner failures are silent

    // A whole JPEG gives a still 60x40 picture that is no longer an animation, while animate stays
    // set.
    answerBanner("BannerResimVer", jpeg.size(), jpeg);
    home()->loadHeaderBanner();
    EXPECT_EQ(banner->pictureSize(), QSize(60, 40));
    EXPECT_FALSE(banner->isAnimation());
    EXPECT_TRUE(banner->animate());
}

// The strip starts at height 0. A GIF of several frames animates, and the strip reaches 100 pixels
// only after a while, hence the polling wait.
TEST_F(HomeContentTest, TopBannerTakesAGifsHeightAndGoesWithSizeZero)
{
    auto* strip = named<GifPicture>("topBanner");
    EXPECT_EQ(strip->height(), 0);
    const QByteArray gif = ResourceBytes(":/pictures/banner.gif");
    ASSERT_FALSE(gif.isEmpty());

    answerBanner("BannerResimVer2", gif.size(), gif);
    home()->loadTopBanner();
    EXPECT_TRUE(strip->isAnimation());
    EXPECT_GT(strip->frameCount(), 1);
    EXPECT_TRUE(strip->animate());
    QTRY_COMPARE_WITH_TIMEOUT(strip->height(), 100, 30000);

    // Not a GIF: the strip stays as it is.
    const QByteArray jpeg = testsupport::EncodedPicture("JPG");
    // PrepareGifBanner refuses a JPEG, so the earlier GIF stays.
    answerBanner("BannerResimVer2", jpeg.size(), jpeg);
    home()->loadTopBanner();
    EXPECT_TRUE(strip->isAnimation());

    // Size 0 clears the picture, and the strip shrinks back to 0.
    answerBanner("BannerResimVer2", 0, {});
    home()->loadTopBanner();
    EXPECT_FALSE(strip->hasPicture());
    QTRY_COMPARE_WITH_TIMEOUT(strip->height(), 0, 30000);
}

// The panel's 40 pixels hold the text line. A 10-byte bitmap is refused, so the panel stays 40 and
// the line hidden. A 200x30 bitmap adds its height, 30 + 40 = 70, and the line shows one
// owner-drawn item that drawBottomBannerItem paints at the bitmap's size.
TEST_F(HomeContentTest, BottomBannerOfMoreThanTenBytesScrollsAboveTheTextLine)
{
    auto* panel = named<QWidget>("bottomPanel");
    auto* line = named<Marquee>("bottomBannerLine");
    const QByteArray bmp = testsupport::EncodedPicture("BMP", QSize(200, 30));

    answerBanner("BannerResimVer3", 10, bmp.left(10));
    home()->loadBottomBanner();
    EXPECT_EQ(panel->height(), 40);
    EXPECT_FALSE(line->isVisible());

    answerBanner("BannerResimVer3", bmp.size(), bmp);
    home()->loadBottomBanner();
    QTRY_COMPARE_WITH_TIMEOUT(panel->height(), 30 + 40, 30000);
    EXPECT_TRUE(line->isVisible());
    EXPECT_TRUE(line->isActive());
    EXPECT_EQ(line->height(), 30);
    ASSERT_EQ(line->itemCount(), 1);
    EXPECT_EQ(line->itemStyle(0), Marquee::ItemStyle::OwnerDrawn);
    QPixmap drawn;
    home()->drawBottomBannerItem(0, &drawn);
    EXPECT_EQ(drawn.size(), QSize(200, 30));

    // Size 0 leaves the line without room; it is not hidden again.
    answerBanner("BannerResimVer3", 0, {});
    home()->loadBottomBanner();
    QTRY_COMPARE_WITH_TIMEOUT(panel->height(), 40, 30000);
    EXPECT_TRUE(line->isVisible());
}

// A blank text gives no items, yet the marquee keeps running. A text with markup is kept whole,
// with its outer spaces, as one HTML item.
TEST_F(HomeContentTest, ScrollingTextKeepsItsSpacesAndRunsEvenWhenBlank)
{
    auto* scrollingText = named<Marquee>("scrollingText");
    answer("KayanYaziGetir", "\"   \"");
    home()->loadScrollingText();
    EXPECT_EQ(scrollingText->itemCount(), 0);
    EXPECT_TRUE(scrollingText->isActive());

    answer("KayanYaziGetir", "\"  <b>Haziran</b> kampanyası başladı  \"");
    home()->loadScrollingText();
    ASSERT_EQ(scrollingText->itemCount(), 1);
    EXPECT_EQ(scrollingText->itemText(0), "  <b>Haziran</b> kampanyası başladı  ");
    EXPECT_EQ(scrollingText->itemStyle(0), Marquee::ItemStyle::Html);
    EXPECT_TRUE(scrollingText->isActive());
    // The offset changes only while the marquee is moving, so a change within 30 seconds shows it
    // scrolls.
    const int start = scrollingText->offset();
    EXPECT_TRUE(QTest::qWaitFor([&] { return scrollingText->offset() != start; }, 30000));
}

// With empty telephone and mail, the salesperson caption still holds both labels with nothing
// after them. The user and customer captions come from the login record the fixture set.
TEST_F(HomeContentTest, ContactLineWithoutTelephoneAndMail)
{
    TSonucBilgisi& loginRecord = window->session().loginRecord();
    loginRecord.setSaticiAdi(QStringLiteral("Murat Erdem"));
    loginRecord.setSaticiTelefon(QString());
    loginRecord.setSaticiMail(QString());
    home()->loadContactLine();
    EXPECT_EQ(named<QLabel>("salespersonCaption")->text(), "Murat Erdem Telefonu:  email: ");
    EXPECT_EQ(named<QLabel>("userCaption")->text(), "BAYI");
    EXPECT_EQ(named<QLabel>("customerCaption")->text(), "Yıldız Motor");
}

// The server holds the scrolling-text answer for up to 60 seconds. The load must not block the
// event loop: typed keys still reach the search box, upper-cased, while isLoading is true and no
// loadFinished has fired. Enqueuing an answer releases the held request.
TEST_F(HomeContentTest, TheWindowAnswersWhileTheServerHoldsALoad)
{
    server.setHold("KayanYaziGetir", 60000);
    QSignalSpy finished(home(), &HomeContent::loadFinished);
    home()->load();
    ASSERT_TRUE(QTest::qWaitFor([&] { return server.requests("KayanYaziGetir").size() == 1; }, 30000));

    // The server holds its answer; the window still takes what the user types.
    auto* searchBox = named<QLineEdit>("searchBox");
    QTest::keyClicks(searchBox, "fren");
    EXPECT_EQ(searchBox->text(), "FREN");
    EXPECT_TRUE(home()->isLoading());
    EXPECT_EQ(finished.count(), 0);

    server.enqueue("KayanYaziGetir", testsupport::ScriptedAnswer::Json(ResultOf("\"Hoş geldiniz\"")));
    ASSERT_TRUE(finished.wait(30000));
    EXPECT_EQ(named<Marquee>("scrollingText")->itemText(0), "Hoş geldiniz");
}

// Two notifications during a held load are queued rather than run at once or merged, so
// queuedLoads reaches 2. Three answers then let three loads finish one after another, and each
// load calls the six methods in the same order.
TEST_F(HomeContentTest, NotificationsDuringALoadEachRunAFullLoadAfterIt)
{
    server.setHold("KayanYaziGetir", 60000);
    QSignalSpy finished(home(), &HomeContent::loadFinished);
    home()->load();
    ASSERT_TRUE(QTest::qWaitFor([&] { return server.requests("KayanYaziGetir").size() == 1; }, 30000));
    // Called directly on the test thread here; only the count of queued loads is checked.
    home()->notificationReceived(); // as the channel's thread would
    home()->notificationReceived();
    ASSERT_TRUE(QTest::qWaitFor([&] { return home()->queuedLoads() == 2; }, 30000));

    for (int i = 0; i < 3; ++i)
        server.enqueue("KayanYaziGetir", testsupport::ScriptedAnswer::Json(ResultOf("\"metin\"")));
    ASSERT_TRUE(QTest::qWaitFor([&] { return finished.count() == 3; }, 30000));
    EXPECT_FALSE(home()->isLoading());

    // Three whole loads, one after the other, each in the fixed order.
    const std::vector<std::string> one = {"KayanYaziGetir", "BannerResimVer",   "BannerResimVer2",
                                          "BannerResimVer3", "AcilisReklamAdet", "BalonGetir"};
    std::vector<std::string> three;
    for (int i = 0; i < 3; ++i)
        three.insert(three.end(), one.begin(), one.end());
    EXPECT_EQ(contentCalls(), three);
}

// An error in the first step shows its text once and skips the steps after it. The failed load
// does not stop the next one from running in full.
TEST_F(HomeContentTest, AnErrorALoadDoesNotHandleEndsItsStepsWithOneMessage)
{
    server.setDefault("KayanYaziGetir", testsupport::ScriptedAnswer::Error("Kayan yazı okunamadı"));
    loadHome();
    ASSERT_EQ(messages.count(), 1);
    EXPECT_EQ(messages.last().text, "Kayan yazı okunamadı");
    // The banners and the badges did not load after it.
    EXPECT_TRUE(server.requests("BannerResimVer").empty());
    EXPECT_TRUE(server.requests("BalonGetir").empty());

    // The next load runs in full.
    server.setDefault("KayanYaziGetir", testsupport::ScriptedAnswer::Json(ResultOf("\"\"")));
    loadHome();
    EXPECT_EQ(server.requests("BalonGetir").size(), 1u);
}
