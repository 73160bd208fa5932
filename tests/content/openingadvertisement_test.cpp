// The opening-advertisement window against a scripted server: paging by
// buttons and arrows, the keys that close it, the picture click.
#include "content/openingadvertisementdialog.h"
#include "homefixture.h"
#include "platform/widgets/gifpicture.h"
#include "server/session.h"

#include <QLabel>
#include <QPushButton>

namespace {

// Each test opens a window against a recording server where "AcilisReklamAdet" answers 3 and every
// "AcilisREklamVer" request gets the same page. Pages are therefore told apart only by the counter
// and by the page numbers recorded in the requests.
class AdvertisementTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        waits::SetHandler([](int) {});
        answer("AcilisReklamAdet", "3");
        setPage("Fren Balatalarında İndirim", "FREN BALATASI");
        session.connection().setHostName(QStringLiteral("127.0.0.1"));
        session.connection().setPort(QString::number(server.port()));
    }
    void TearDown() override
    {
        // Order matters here: the window is destroyed first, then running workers are awaited, and
        // only after both is the waits handler cleared.
        window.reset();
        testsupport::WaitForWorkers();
        waits::SetHandler({});
    }

    void answer(const char* method, const char* json)
    {
        server.setDefault(method, testsupport::ScriptedAnswer::Json(ResultOf(json)));
    }
    void setPage(const char* baslik, const char* arama)
    {
        const QJsonObject entry = Entry(baslik, arama, HexPicture()).toJson();
        // A later call replaces the page for windows opened afterwards, which is how the
        // picture-click test gets a blank search text.
        server.setDefault("AcilisREklamVer", testsupport::ScriptedAnswer::Json(ResultOf(
                                                 QJsonDocument(entry).toJson(QJsonDocument::Compact).constData())));
    }

    // Opens the window and waits for its first page.
    void open()
    {
        window = std::make_unique<OpeningAdvertisementDialog>(session);
        // The spy is attached before show, so a page that loads during show is still counted; the
        // wait fails the test after 30 seconds.
        QSignalSpy loaded(window.get(), &OpeningAdvertisementDialog::pageLoaded);
        window->show();
        ASSERT_TRUE(loaded.wait(30000));
    }
    void waitForPage()
    {
        // Paging loads asynchronously, so checks after a page change must wait here until
        // isLoading turns false.
        ASSERT_TRUE(QTest::qWaitFor([&] { return !window->isLoading(); }, 30000));
    }

    template <class T>
    T* named(const char* name) const
    {
        return testsupport::Named<T>(window.get(), name);
    }
    QString counter() const { return named<QLabel>("counter")->text(); }
    // The pages asked for, counting from 0.
    QList<int> pagesAsked() const
    {
        QList<int> pages;
        // Each recorded request body carries the page in "_parameters"[0]; a body of
        // {"_parameters":[2]} adds 2, in the order the requests arrived.
        for (const auto& request : server.requests("AcilisREklamVer"))
            pages << QJsonDocument::fromJson(QByteArray::fromStdString(request.body))
                         .object()
                         .value("_parameters")
                         .toArray()
                         .at(0)
                         .toInt();
        return pages;
    }

    // Members are destroyed in reverse order, so the window goes before the session it was built
    // on, and the server outlives both.
    testsupport::RecordingServer server;
    ScriptedMessages messages;
    Session session;
    std::unique_ptr<OpeningAdvertisementDialog> window;
};

} // namespace

// Paging is bounded by the count of 3, and a click or arrow while a page loads is ignored; only
// presses that move the page reach the server.
TEST_F(AdvertisementTest, PagesByButtonsAndArrowsWithinTheCount)
{
    open();
    EXPECT_EQ(counter(), "1 / 3");
    EXPECT_EQ(named<QLabel>("title")->text(), "Fren Balatalarında İndirim");
    EXPECT_EQ(named<GifPicture>("picture")->pictureSize(), QSize(60, 40));
    EXPECT_EQ(window->searchText(), "FREN BALATASI");

    named<QPushButton>("previousButton")->click(); // previous on page 1
    EXPECT_FALSE(window->isLoading());
    EXPECT_EQ(counter(), "1 / 3");

    named<QPushButton>("nextButton")->click();
    // The counter moves before the page arrives, and both buttons stay disabled until it does.
    EXPECT_EQ(counter(), "2 / 3"); // at once
    EXPECT_FALSE(named<QPushButton>("previousButton")->isEnabled());
    EXPECT_FALSE(named<QPushButton>("nextButton")->isEnabled());
    // An arrow while the page loads does nothing.
    QTest::keyClick(window.get(), Qt::Key_Right);
    EXPECT_EQ(counter(), "2 / 3");
    waitForPage();
    EXPECT_TRUE(named<QPushButton>("nextButton")->isEnabled());

    QTest::keyClick(window.get(), Qt::Key_Right);
    waitForPage();
    EXPECT_EQ(counter(), "3 / 3");
    QTest::keyClick(window.get(), Qt::Key_Right); // next on the last page
    EXPECT_FALSE(window->isLoading());
    EXPECT_EQ(counter(), "3 / 3");
    QTest::keyClick(window.get(), Qt::Key_Left);
    waitForPage();
    EXPECT_EQ(counter(), "2 / 3");

    // Trace: open asks 0, next asks 1, the right arrow 2 and the left arrow 1; the previous on
    // page 1, the arrow during loading and the right arrow on page 3 add nothing.
    EXPECT_EQ(pagesAsked(), (QList<int>{0, 1, 2, 1}));
    EXPECT_TRUE(window->isVisible());
    EXPECT_EQ(messages.count(), 0);
}

TEST_F(AdvertisementTest, AnyOtherKeyAndKapatCloseWithoutFollowing)
{
    for (const Qt::Key key : {Qt::Key_A, Qt::Key_Escape, Qt::Key_Return, Qt::Key_Space}) {
        open();
        QTest::keyClick(window.get(), Qt::Key_Shift); // held for a shortcut: no key of its own
        EXPECT_TRUE(window->isVisible());
        QTest::keyClick(window.get(), key);
        EXPECT_FALSE(window->isVisible()) << key;
        EXPECT_EQ(window->result(), QDialog::Rejected) << key;
    }
    open();
    named<QPushButton>("closeButton")->click();
    EXPECT_EQ(window->result(), QDialog::Rejected);
}

// A picture click accepts only when the page has a search text; one made of spaces alone counts as
// none and closes the window rejected.
TEST_F(AdvertisementTest, APictureClickFollowsOnlyASearchText)
{
    open();
    QTest::mouseClick(named<GifPicture>("picture"), Qt::LeftButton);
    EXPECT_EQ(window->result(), QDialog::Accepted);
    EXPECT_EQ(window->searchText(), "FREN BALATASI");

    setPage("Hoş Geldiniz", "  ");
    open();
    QTest::mouseClick(named<GifPicture>("picture"), Qt::LeftButton);
    EXPECT_FALSE(window->isVisible());
    EXPECT_EQ(window->result(), QDialog::Rejected);
}

TEST_F(AdvertisementTest, AnAdvertisementThatIsGoneIsReported)
{
    answer("AcilisREklamVer", "null");
    open();
    ASSERT_EQ(messages.count(), 1);
    // The message numbers the page from 1, while the requests number it from 0.
    EXPECT_EQ(messages.last().text, "1. reklam sunucuda artık yok.");
    // Paging stays possible past the missing page, and its title is left empty.
    EXPECT_TRUE(named<QPushButton>("nextButton")->isEnabled());
    EXPECT_TRUE(named<QLabel>("title")->text().isEmpty());
}
