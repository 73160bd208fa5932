// The browser control's rules on a real embedded page: https only, the page
// kept to its allowed hosts (another site goes to the system's browser) and
// its host shown with a lock.
#include "platform/os/shellopen.h"
#include "platform/widgets/webbrowser.h"
#include "support/testcertificates.h"

#include <gtest/gtest.h>
#include <httplib.h>

#include <QCoreApplication>
#include <QDir>
#include <QLabel>
#include <QSignalSpy>
#include <QTest>

#include <thread>
#include <vector>

namespace {

// A page on loopback over https that sends itself elsewhere once loaded.
class LeavingPage {
public:
    explicit LeavingPage(const std::string& elsewhere)
        : m_http(testsupport::Certificates().chain.toLocal8Bit().constData(),
                 testsupport::Certificates().privateKey.toLocal8Bit().constData())
    {
        m_http.Get("/odeme.html", [elsewhere](const httplib::Request&, httplib::Response& res) {
            res.set_content("<!DOCTYPE html><html><head><meta charset=\"utf-8\"><title>Ödeme</title></head><body>"
                            "<p>Ödeme sayfası</p><script>setTimeout(function(){location.href='" +
                                elsewhere + "';}, 50);</script></body></html>",
                            "text/html; charset=utf-8");
        });
        m_port = m_http.bind_to_any_port("127.0.0.1");
        m_thread = std::thread([this] { m_http.listen_after_bind(); });
    }
    ~LeavingPage()
    {
        m_http.stop();
        m_thread.join();
    }
    QString address() const { return QStringLiteral("https://127.0.0.1:%1/odeme.html").arg(m_port); }

private:
    httplib::SSLServer m_http;
    std::thread m_thread;
    int m_port = 0;
};

class WebBrowserTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        shellopen::SetHandler([this](const shellopen::ShellRequest& r) {
            opened.push_back(r);
            return true;
        });
    }
    void TearDown() override { shellopen::SetHandler({}); }
    std::vector<shellopen::ShellRequest> opened;
};

} // namespace

TEST_F(WebBrowserTest, ThePageStaysOnItsHostsAndAnotherSiteOpensInTheSystemsBrowser)
{
    if (!WebBrowser::isEmbedded())
        GTEST_SKIP() << "built without the embedded browser";
    LeavingPage page("https://baska-site.example/kampanya?kod=1");
    WebBrowser browser;
    browser.setAllowedHosts({"127.0.0.1"});
    browser.setShowsAddress(true);
    browser.resize(800, 600);
    browser.show();
    QSignalSpy loaded(&browser, &WebBrowser::loadFinished);
    browser.navigate(QUrl(page.address()));
    ASSERT_TRUE(loaded.wait(60000));
    EXPECT_TRUE(loaded.at(0).at(0).toBool());
    EXPECT_EQ(browser.title(), "Ödeme");

    // The page's script tries to leave: the system's browser gets the other site.
    ASSERT_TRUE(QTest::qWaitFor([&] { return !opened.empty(); }, 30000));
    ASSERT_EQ(opened.size(), 1u);
    EXPECT_EQ(opened[0].kind, shellopen::ShellRequest::Kind::OpenUrl);
    EXPECT_EQ(opened[0].target, "https://baska-site.example/kampanya?kod=1");
    EXPECT_EQ(browser.title(), "Ödeme");

    auto* host = browser.findChild<QLabel*>("hostLabel");
    auto* lock = browser.findChild<QLabel*>("lockIcon");
    ASSERT_TRUE(host && lock);
    EXPECT_TRUE(host->isVisible());
    EXPECT_EQ(host->text(), "127.0.0.1");
    EXPECT_TRUE(lock->isVisible());
    EXPECT_EQ(lock->accessibleName(), "Güvenli bağlantı");
}

// Plain http to another machine is no page for the embedded browser: a note
// says why and nothing is loaded or handed on.
TEST_F(WebBrowserTest, PlainHttpOutsideThisMachineIsNotShown)
{
    WebBrowser browser;
    browser.navigate(QUrl("http://www.velkora.com.tr/dervano.html?carino=1"));
    auto* note = browser.findChild<QLabel*>("noteLabel");
    ASSERT_TRUE(note);
    EXPECT_TRUE(note->text().startsWith("Bu sayfa güvenli bir bağlantı (https) ile açılamadığı için gösterilmedi"));
    EXPECT_FALSE(browser.hasBrowser());
    EXPECT_TRUE(opened.empty());
}

// The module is looked for in the program's own installation only (and, in
// builds made for tests, where the test run names it).
TEST_F(WebBrowserTest, TheModuleComesFromTheProgramsOwnInstallationOnly)
{
    const QByteArray named = qgetenv("VELKORA_BROWSER_MODULE");
    qunsetenv("VELKORA_BROWSER_MODULE");
    const QStringList candidates = WebBrowser::moduleCandidates();
    qputenv("VELKORA_BROWSER_MODULE", named);
    const QString program = QCoreApplication::applicationDirPath();
    const QString installed = QStringLiteral(VELKORA_EXPECTED_MODULE_FOLDER);
    for (const QString& candidate : candidates) {
        SCOPED_TRACE(candidate.toStdString());
        EXPECT_TRUE(candidate.endsWith("/velkora-browser.so"));
        const QString folder = QFileInfo(candidate).path();
        EXPECT_TRUE(folder == program || folder == installed
                    || folder == QDir::cleanPath(program + "/" + QStringLiteral(VELKORA_EXPECTED_MODULE_FROM_PROGRAM)));
    }
}
