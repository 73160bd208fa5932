// The virtual POS tab and the distributor's site from the general menu.
#include "homefixture.h"

#include "catalogue/stocklisttab.h"
#include "content/virtualpostab.h"
#include "platform/os/shellopen.h"
#include "platform/widgets/webbrowser.h"
#include "server/deployment.h"
#include "platform/widgets/busymark.h"
#include "support/faults.h"
#include "support/heldcall.h"
#include "support/workers.h"
#include "support/referencelogin.h"

#include <QAction>
#include <QLabel>
#include <QLineEdit>

namespace {

// Each test starts with the virtual POS tab found, the web site pointing at the recording server,
// and every shell request recorded instead of carried out. TearDown puts the handler and the
// deployment values back.
class VirtualPosTest : public HomeFixture {
protected:
    // The balance reaches the address URL-encoded, its comma becoming %2C, as in
    // bakiye=1.250%2C50.
    void scriptContent() override { answer("CariDurumVer", "\"1.250,50\""); }
    void opened() override
    {
        // A copy of the deployment values, restored in TearDown because this fixture and some
        // tests change them.
        saved = Deployment();
        Deployment().webSite = QStringLiteral("http://127.0.0.1:%1/").arg(server.port());
        // A name with a non-ASCII letter and spaces, so the address must show Ş as %C5%9E and each
        // space as %20.
        window->session().loginRecord().setCariAdi(QStringLiteral("Şahin Oto Ltd. Şti."));
        // The handler only records; it returns true and starts nothing.
        shellopen::SetHandler([this](const shellopen::ShellRequest& request) {
            shell.push_back(request);
            return true;
        });
        tab = window->tabScreen<VirtualPosTab>();
    }
    void TearDown() override
    {
        shellopen::SetHandler({});
        Deployment() = saved;
        HomeFixture::TearDown();
    }

    // Built from the web site, the customer number, the branch, the name and the balance, each
    // encoded. carino defaults to 1, the number CariDurumVer is sent in these tests.
    QString expectedAddress(int carino = 1) const
    {
        return QStringLiteral("http://127.0.0.1:%1/dervano.html?carino=%2").arg(server.port()).arg(carino)
               + "&sube=MERKEZ&firmasi=%C5%9Eahin%20Oto%20Ltd.%20%C5%9Eti.&bakiye=1.250%2C50";
    }
    // Shows the tab and waits for its balance.
    void show()
    {
        tab->activate();
        // Activating asks for the balance; the tab stays busy until the answer has been handled.
        ASSERT_TRUE(testsupport::WaitUntil([this] { return !tab->isBusy(); }));
    }
    // The object name tells the payment tab, "virtualPosTab", from the stock list, "stockListTab".
    QString currentPage() const { return named<QTabWidget>("pageControl")->currentWidget()->objectName(); }

    DeploymentValues saved;
    std::vector<shellopen::ShellRequest> shell;
    VirtualPosTab* tab = nullptr;
};

} // namespace

TEST_F(VirtualPosTest, TheEmbeddedBrowserGetsTheAddressEncoded)
{
    if (!WebBrowser::isEmbedded())
        GTEST_SKIP() << "built without the embedded browser";
    show();
    EXPECT_EQ(tab->browser->address().toStdString(), expectedAddress().toStdString());
    EXPECT_TRUE(shell.empty());
    EXPECT_EQ(sent("CariDurumVer")[0], (QJsonArray{1}));

    // Customer 0 still builds the address.
    window->session().loginRecord().setCARINO(0);
    // Activating the stock list first makes the next show a new activation, which asks for the
    // balance again, now with customer 0.
    window->tabScreen<StockListTab>()->activate();
    show();
    EXPECT_EQ(tab->browser->address().toStdString(), expectedAddress(0).toStdString());
}

// setBrowsers takes a pair. With 10 and a path padded by spaces, the tab starts that path trimmed,
// with --start-maximized before the address; with 0 and no path, it warns instead.
TEST_F(VirtualPosTest, AnExternalBrowserGetsItEncodedAndNoBrowserAWarning)
{
    tab->setBrowsers({[] { return 10; }, [] { return QStringLiteral(" /usr/bin/chromium "); }});
    show();
    ASSERT_EQ(shell.size(), 1u);
    EXPECT_EQ(shell[0].kind, shellopen::ShellRequest::Kind::StartProgram);
    EXPECT_EQ(shell[0].target, "/usr/bin/chromium");
    EXPECT_EQ(shell[0].arguments.join(' ').toStdString(), "--start-maximized " + expectedAddress().toStdString());
    EXPECT_EQ(messages.count(), 0);

    tab->setBrowsers({[] { return 0; }, [] { return QString(); }});
    window->tabScreen<StockListTab>()->activate();
    show();
    ASSERT_EQ(messages.count(), 1);
    EXPECT_EQ(messages.last().text, "Sisteminiz Güvenli Değil\r\nÖdeme Alamıyoruz !\r\nLütfen Windows'u güncelleyiniz");
    EXPECT_EQ(messages.last().type, MsgDlgType::Warning);
    EXPECT_EQ(currentPage(), "virtualPosTab"); // the tab stays, empty
    // The warning started nothing: the one request is still the first case's.
    EXPECT_EQ(shell.size(), 1u);
}

TEST_F(VirtualPosTest, NoBalanceBringsTheStockListBack)
{
    // An empty balance and a server error both end the same way: one Error message and the stock
    // list back in front.
    for (const auto& answer : {testsupport::ScriptedAnswer::Json(ResultOf("\"\"")),
                               testsupport::ScriptedAnswer::Error("Cari bulunamadı")}) {
        server.setDefault("CariDurumVer", answer);
        messages.clear();
        show();
        ASSERT_EQ(messages.count(), 1);
        EXPECT_EQ(messages.last().text, "Bağlantı Hatası \r\nLütfen Sonra Tekrar Deneyiniz !");
        EXPECT_EQ(messages.last().type, MsgDlgType::Error);
        EXPECT_EQ(currentPage(), "stockListTab");
    }
}

// However asking for the balance fails: one message, no payment page and
// the stock list in front.
class VirtualPosFaultTest : public VirtualPosTest, public ::testing::WithParamInterface<testsupport::Fault> {};

TEST_P(VirtualPosFaultTest, OneMessageAndTheStockListInFront)
{
    testsupport::FaultPlayer faults(server, window->session().connection());
    faults.play(GetParam(), "CariDurumVer");
    messages.clear();
    show();
    EXPECT_EQ(messages.count(), 1) << messages.texts().join(" | ").toStdString();
    EXPECT_EQ(messages.last().type, MsgDlgType::Error);
    EXPECT_EQ(currentPage(), "stockListTab");
    EXPECT_TRUE(shell.empty());
}

INSTANTIATE_FOR_EVERY_FAULT(VirtualPosFaultTest);

TEST_F(VirtualPosTest, TheWebSiteEntryShowsTheDistributorsHostAndOpensIt)
{
    Deployment().distributorSite = QStringLiteral("http://www.velkoraparca.com/");
    auto* entry = named<QAction>("webSiteEntry");
    // The entry opens the distributor site as a URL, unchanged, and puts focus back on the search
    // box.
    entry->trigger();
    ASSERT_EQ(shell.size(), 1u);
    EXPECT_EQ(shell[0].kind, shellopen::ShellRequest::Kind::OpenUrl);
    EXPECT_EQ(shell[0].target, "http://www.velkoraparca.com/");
    EXPECT_EQ(window->focusWidget(), named<QLineEdit>("searchBox"));
}

// The embedded browser shows the reference server's payment page.
TEST(VirtualPosPage, TheReferenceServersPaymentPageLoadsInTheTab)
{
    if (!WebBrowser::isEmbedded())
        GTEST_SKIP() << "built without the embedded browser";
    testsupport::ReferenceServer reference;
    // The deployment is restored only after the block, so the window is destroyed while the
    // changed values still stand.
    const DeploymentValues saved = Deployment();
    Deployment().webSite = reference.baseUrl();
    {
        MainWindow window;
        window.session().connection().setHostName(QStringLiteral("127.0.0.1"));
        window.session().connection().setPort(QString::number(reference.port()));
        // Logs in as "BAYI" at the reference server, so the payment page is filled with that
        // account's data.
        testsupport::LogIn(window.session(), reference, QStringLiteral("BAYI"));
        window.setWindowState(Qt::WindowNoState);
        window.resize(1200, 800);
        window.show();
        VirtualPosTab* tab = window.tabScreen<VirtualPosTab>();
        // Attached before activation so the first loadFinished is caught; its argument tells
        // whether the page loaded.
        QSignalSpy loaded(tab->browser, &WebBrowser::loadFinished);
        tab->activate();
        ASSERT_TRUE(loaded.wait(60000));
        EXPECT_TRUE(loaded.at(0).at(0).toBool());
        EXPECT_EQ(tab->browser->title(), "Sanal POS Ödeme");
        QString text;
        // The text arrives through the callback later, so the test waits until it is non-empty.
        tab->browser->toPlainText([&](const QString& page) { text = page; });
        ASSERT_TRUE(QTest::qWaitFor([&] { return !text.isEmpty(); }, 30000));
        // The account's name and the branch MERKEZ must appear in the page text.
        EXPECT_TRUE(text.contains("Yıldız Motor Sanayi")) << text.toStdString();
        EXPECT_TRUE(text.contains("MERKEZ"));
        // Above the form: the page's host with a lock.
        auto* host = tab->browser->findChild<QLabel*>("hostLabel");
        ASSERT_TRUE(host);
        EXPECT_TRUE(host->isVisible());
        EXPECT_EQ(host->text().toStdString(), "127.0.0.1");
        EXPECT_TRUE(tab->browser->findChild<QLabel*>("lockIcon")->isVisible());
    }
    Deployment() = saved;
}

// While the balance answer is held, the window must keep repainting and the tab must carry the
// busy mark. The person then leaves for the stock list, and the late balance opens no browser,
// shows no message and leaves the stock list in front.
TEST_F(VirtualPosTest, TheWindowPaintsWhileTheBalanceIsOnItsWayAndALateOneIsLetGo)
{
    tab->setBrowsers({[] { return 10; }, [] { return QStringLiteral("/usr/bin/chromium"); }});
    EXPECT_TRUE(testsupport::RepaintsWhileHeld(server, "CariDurumVer", window.get(), [this] {
        tab->activate();
        EXPECT_TRUE(busymark::Mark::isMarked(tab->page()));
        // The person goes on before the balance is in.
        window->tabScreen<StockListTab>()->activate();
    }));
    ASSERT_TRUE(testsupport::WaitUntil([this] { return !tab->isBusy(); }));
    EXPECT_TRUE(shell.empty());
    EXPECT_EQ(messages.count(), 0);
    EXPECT_EQ(currentPage(), "stockListTab");
}

TEST_F(VirtualPosTest, ADealerWhoComesBackWhileTheBalanceIsOnItsWayGetsThePage)
{
    tab->setBrowsers({[] { return 10; }, [] { return QStringLiteral("/usr/bin/chromium"); }});
    server.setHold("CariDurumVer", 60000);
    tab->activate();
    // Waiting until the server holds the call makes sure the switch away and back happens while
    // the request is in flight.
    ASSERT_TRUE(testsupport::WaitUntil([this] { return server.held("CariDurumVer") > 0; }));
    window->tabScreen<StockListTab>()->activate();
    tab->activate(); // back before the answer: no second call, the first one serves
    server.release("CariDurumVer");
    ASSERT_TRUE(testsupport::WaitUntil([this] { return !tab->isBusy(); }));
    ASSERT_EQ(shell.size(), 1u);
    EXPECT_EQ(shell[0].arguments.join(' ').toStdString(), "--start-maximized " + expectedAddress().toStdString());
    // The return reused the pending call: one request, and its answer still opened the browser
    // with the expected address.
    EXPECT_EQ(server.requests("CariDurumVer").size(), 1u);
}
