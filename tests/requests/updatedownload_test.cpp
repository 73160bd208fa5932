// The update download against the reference server's set-up page and a small
// web server of the test for answers the reference server does not give:
// nothing is installed or started unless the release's signed manifest
// verifies and the file is exactly the one it names.
#include "platform/format/formatfloat.h"
#include "platform/os/folders.h"
#include "platform/os/packageinstaller.h"
#include "platform/os/processend.h"
#include "platform/os/shellopen.h"
#include "requests/updatedownloaddialog.h"
#include "server/deployment.h"
#include "support/recordingserver.h"
#include "support/referenceserver.h"
#include "support/scriptedmessages.h"
#include "support/testcertificates.h"
#include "support/updatekey.h"
#include "platform/release/releasemanifest.h"

#include <gtest/gtest.h>
#include <httplib.h>
#include <zlib.h>

#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QProcess>
#include <QProgressBar>
#include <QTemporaryDir>
#include <QTest>

#include <atomic>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <thread>

namespace {

bool waitFor(const std::function<bool()>& condition, int limitMs = 30000)
{
    QDeadlineTimer deadline(limitMs);
    while (!condition()) {
        if (deadline.hasExpired())
            return false;
        QTest::qWait(10);
    }
    return true;
}

QByteArray readFile(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
}

void writeFile(const QString& path, const QByteArray& bytes)
{
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(bytes);
}

// Bytes that do not compress to nothing.
QByteArray setupBytes(int size)
{
    QByteArray b(size, '\0');
    quint32 x = 12345;
    for (char& c : b) {
        x = x * 1103515245u + 12345u;
        c = char(x >> 24);
    }
    return b;
}

QByteArray gzipped(const QByteArray& data)
{
    z_stream z{};
    deflateInit2(&z, Z_BEST_SPEED, Z_DEFLATED, 15 + 16, 8, Z_DEFAULT_STRATEGY);
    QByteArray out(int(deflateBound(&z, uLong(data.size()))) + 32, '\0');
    z.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(data.constData()));
    z.avail_in = uInt(data.size());
    z.next_out = reinterpret_cast<Bytef*>(out.data());
    z.avail_out = uInt(out.size());
    deflate(&z, Z_FINISH);
    out.resize(int(z.total_out));
    deflateEnd(&z);
    return out;
}

// The zlib stream that "Content-Encoding: deflate" carries.
QByteArray deflated(const QByteArray& data)
{
    return qCompress(data).mid(4);
}

// A release's manifest and its signature, as the maker's server offers them.
struct SignedRelease {
    QByteArray manifest;
    QByteArray signature;
};

SignedRelease signedRelease(const QByteArray& bytes, int version, const QString& file = "VelkoraSetup.exe",
                            const QByteArray& secretKey = testsupport::UpdateKey().secretKey)
{
    release::Manifest m;
    m.version = version;
    m.file = file;
    m.size = bytes.size();
    m.sha256 = QCryptographicHash::hash(bytes, QCryptographicHash::Sha256);
    const QByteArray json = m.toJson();
    return {json, release::ToText(release::Sign(json, secretKey))};
}

// A web server of the test on loopback over HTTPS (the test authority vouches
// for it), answering the set-up paths by a handler and their manifests with
// the release it is given.
class WebServer {
public:
    explicit WebServer(httplib::Server::Handler setup, SignedRelease release = {})
        : m_http(testsupport::Certificates().chain.toLocal8Bit().constData(),
                 testsupport::Certificates().privateKey.toLocal8Bit().constData()),
          m_release(std::move(release))
    {
        m_http.Get(R"(/(exe/VelkoraSetup\.exe|deb/velkora_amd64\.deb))", [this, setup](const httplib::Request& req, httplib::Response& res) {
            {
                std::lock_guard lock(m_mutex);
                ++m_requests;
                m_lastHeaders = req.headers;
            }
            setup(req, res);
        });
        m_http.Get(R"(/[a-z]+/[A-Za-z0-9_.]+\.manifest)", [this](const httplib::Request&, httplib::Response& res) {
            res.set_content(m_release.manifest.toStdString(), "application/json");
        });
        m_http.Get(R"(/[a-z]+/[A-Za-z0-9_.]+\.manifest\.sig)", [this](const httplib::Request&, httplib::Response& res) {
            res.set_content(m_release.signature.toStdString(), "text/plain");
        });
        // Where the set-up used to be: sent on to its present place.
        m_http.Get(R"(/old/(exe/.*))", [](const httplib::Request& req, httplib::Response& res) {
            res.set_redirect("/" + req.matches[1].str());
        });
        // Bound and listening here; connections wait in the backlog until the thread serves them.
        m_port = m_http.bind_to_any_port("127.0.0.1");
        m_thread = std::thread([this] { m_http.listen_after_bind(); });
    }
    ~WebServer()
    {
        m_http.stop();
        m_thread.join();
    }
    QString baseUrl() const { return QStringLiteral("https://127.0.0.1:%1/").arg(m_port); }
    int requests() const
    {
        std::lock_guard lock(m_mutex);
        return m_requests;
    }
    std::string header(const char* name) const
    {
        std::lock_guard lock(m_mutex);
        const auto it = m_lastHeaders.find(name);
        return it == m_lastHeaders.end() ? std::string("<none>") : it->second;
    }

private:
    httplib::SSLServer m_http;
    std::thread m_thread;
    int m_port = 0;
    SignedRelease m_release;
    mutable std::mutex m_mutex;
    int m_requests = 0;
    httplib::Headers m_lastHeaders;
};

// Sends the body in pieces without a length, so the client learns no size.
void answerChunked(httplib::Response& res, QByteArray body, const char* encoding = nullptr)
{
    if (encoding)
        res.set_header("Content-Encoding", encoding);
    res.set_chunked_content_provider("application/octet-stream", [body](size_t offset, httplib::DataSink& sink) {
        if (offset >= size_t(body.size())) {
            sink.done();
            return true;
        }
        const size_t n = std::min<size_t>(16 * 1024, size_t(body.size()) - offset);
        return sink.write(body.constData() + offset, n);
    });
}

class UpdateDownloadTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(base.isValid());
        folders::SetBaseFolder(base.path());
        savedDeployment = Deployment();
        // The download itself is the set-up program's, as on Windows; the
        // Linux hand-over has tests of its own below.
        Deployment().updateKind = DeploymentValues::UpdateKind::SetupProgram;
        // Releases of the test run are signed with its own key.
        Deployment().updatePublicKey = testsupport::UpdateKey().publicKey;
        SetCurrentLocale(QLocale(QLocale::Turkish, QLocale::Turkey));
        shellopen::SetHandler([this](const shellopen::ShellRequest& r) {
            started.push_back(r);
            return true;
        });
        processend::SetHandler([this](int code) { exitCodes.push_back(code); });
        target = UpdateDownloadDialog::TargetFile();
        writeFile(target, "eski kurulum");
    }
    void TearDown() override
    {
        processend::SetHandler({});
        shellopen::SetHandler({});
        packageinstaller::SetHandler({});
        SetCurrentLocale(QLocale::system());
        Deployment() = savedDeployment;
        folders::SetBaseFolder({});
    }

    // Shows the window and waits until it has ended the process.
    void runToTheEnd(UpdateDownloadDialog& window)
    {
        window.show();
        ASSERT_TRUE(waitFor([&] { return !exitCodes.empty(); }));
        EXPECT_EQ(exitCodes, std::vector<int>{0});
    }

    void expectStartedOnce()
    {
        ASSERT_EQ(started.size(), 1u);
        EXPECT_EQ(started[0].kind, shellopen::ShellRequest::Kind::StartProgram);
        EXPECT_EQ(started[0].target, target);
        EXPECT_EQ(started[0].arguments, QStringList{"/silent"});
        EXPECT_TRUE(QFile::permissions(target) & QFile::ExeOwner);
    }

    QStringList filesInTargetFolder() const { return QFileInfo(target).dir().entryList(QDir::Files); }

    QTemporaryDir base;
    DeploymentValues savedDeployment;
    QString target;
    std::vector<shellopen::ShellRequest> started;
    std::vector<int> exitCodes;
    ScriptedMessages messages;
};

} // namespace

TEST_F(UpdateDownloadTest, DownloadsFromTheReferenceServerWithProgressAndStartsTheSetUp)
{
    testsupport::ReferenceServer server;
    server.setVersion(2);
    Deployment().makerWebServer = server.baseUrl();
    UpdateDownloadDialog window(2);
    EXPECT_TRUE(window.messageLabel->text().endsWith("\r\nVersion: 2-1"));
    EXPECT_EQ(window.infoLabel->text(), "bilgi");

    runToTheEnd(window);
    const QByteArray bytes = readFile(target);
    EXPECT_EQ(bytes.size(), 64 * 1024);
    EXPECT_TRUE(bytes.startsWith("MZ Velkora set-up program"));
    expectStartedOnce();
    EXPECT_EQ(window.infoLabel->text(), "Bilgi: %100,00  İndirilen: 0,06/0,06 Mb");
    EXPECT_EQ(window.progressBar->maximum(), 64 * 1024);
    EXPECT_EQ(window.progressBar->value(), 64 * 1024);
    EXPECT_EQ(messages.count(), 0);
    EXPECT_EQ(filesInTargetFolder(), QStringList{"VelkoraSetup.exe"});
}

// On Linux the reference server's package of the version the login reported
// is downloaded and handed to the system's installer; nothing is started.
TEST_F(UpdateDownloadTest, OnLinuxThePackageOfTheNewVersionGoesToTheInstaller)
{
    testsupport::ReferenceServer server;
    server.setVersion(5);
    Deployment().makerWebServer = server.baseUrl();
    Deployment().updateKind = DeploymentValues::UpdateKind::DebianPackage;
    const QString package = UpdateDownloadDialog::TargetFile();
    EXPECT_TRUE(package.endsWith("/velkora_amd64.deb"));
    writeFile(package, "eski paket");
    QStringList handedOver;
    packageinstaller::SetHandler([&](const QString& file) {
        handedOver << file;
        return true;
    });
    UpdateDownloadDialog window(5);
    runToTheEnd(window);

    EXPECT_EQ(handedOver, QStringList{package});
    EXPECT_TRUE(started.empty());
    EXPECT_EQ(messages.count(), 0);
    QProcess dpkg;
    dpkg.start("dpkg-deb", {"--field", package, "Package", "Version"});
    ASSERT_TRUE(dpkg.waitForFinished(10000));
    EXPECT_EQ(dpkg.readAllStandardOutput(), "Package: velkora\nVersion: 5\n");
}

// Without an installer the dealer is told where the package is and whom to ask.
TEST_F(UpdateDownloadTest, WithoutAnInstallerTheDealerIsToldWhereThePackageIs)
{
    testsupport::ReferenceServer server;
    server.setVersion(2);
    Deployment().makerWebServer = server.baseUrl();
    Deployment().updateKind = DeploymentValues::UpdateKind::DebianPackage;
    packageinstaller::SetHandler([](const QString&) { return false; });
    UpdateDownloadDialog window(2);
    runToTheEnd(window);
    ASSERT_EQ(messages.count(), 1);
    EXPECT_TRUE(messages.last().text.startsWith("Hata Oluştu !\r\nHata: Yeni sürüm indirildi"));
    EXPECT_TRUE(messages.last().text.contains(UpdateDownloadDialog::TargetFile()));
    EXPECT_TRUE(messages.last().text.contains("sistem yöneticinize"));
    EXPECT_TRUE(QFile::exists(UpdateDownloadDialog::TargetFile()));
}

TEST_F(UpdateDownloadTest, VersionZeroReadsZeroDashOne)
{
    UpdateDownloadDialog window(0);
    EXPECT_TRUE(window.messageLabel->text().endsWith("\r\nVersion: 0-1"));
    EXPECT_TRUE(window.messageLabel->text().startsWith("Velkora B2B Programı Programının\r\nYeni versiyonu indirilecektir"));
}

// Answers without a length (chunked), compressed, or after a redirect: the
// file is the decoded body, the progress text keeps its layout text.
TEST_F(UpdateDownloadTest, DecodesCompressedAndChunkedAnswersWithoutALength)
{
    const QByteArray body = setupBytes(300 * 1024);
    struct Case {
        const char* name;
        const char* folder; // below the maker's server
        std::function<void(httplib::Response&)> answer;
    };
    const Case cases[] = {
        {"gzip", "", [&](httplib::Response& r) { answerChunked(r, gzipped(body), "gzip"); }},
        {"deflate", "", [&](httplib::Response& r) { answerChunked(r, deflated(body), "deflate"); }},
        {"redirect", "old/", [&](httplib::Response& r) { answerChunked(r, body); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        started.clear();
        exitCodes.clear();
        writeFile(target, "eski kurulum");
        WebServer web([&](const httplib::Request&, httplib::Response& res) { c.answer(res); }, signedRelease(body, 7));
        Deployment().makerWebServer = web.baseUrl() + c.folder;
        UpdateDownloadDialog window(7);
        runToTheEnd(window);
        EXPECT_EQ(readFile(target), body);
        expectStartedOnce();
        EXPECT_EQ(window.infoLabel->text(), "bilgi");
        EXPECT_EQ(window.progressBar->value(), 0);
        EXPECT_EQ(web.requests(), 1);
        EXPECT_EQ(web.header("Accept-Encoding"), "gzip, deflate");
        EXPECT_EQ(web.header("Accept-Language"), "en-US,tr-TR;q=0.8,tr;q=0.6,en;q=0.4");
        EXPECT_EQ(web.header("Accept"),
                  "text/html,application/xhtml+xml,application/xml;q=0.9,image/webp,image/apng,*/*;q=0.8");
        EXPECT_EQ(web.header("User-Agent").rfind("Mozilla/5.0 (Windows NT 10.0; Win64; x64)", 0), 0u);
    }
    EXPECT_EQ(messages.count(), 0);
}

// A failed download shows the error and ends; the old file stays and nothing
// is started, an error page included.
TEST_F(UpdateDownloadTest, AFailureShowsTheErrorEndsAndKeepsTheOldFile)
{
    struct Case {
        const char* name;
        int status; // 0: nobody listens
        const char* expectedInMessage;
    };
    const Case cases[] = {{"not found", 404, "404"}, {"server error", 500, "500"}, {"refused", 0, ""}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        exitCodes.clear();
        messages.clear();
        std::unique_ptr<WebServer> web;
        if (c.status) {
            web = std::make_unique<WebServer>(
                [&](const httplib::Request&, httplib::Response& res) {
                    res.status = c.status;
                    res.set_content("<html><body>Sayfa yok</body></html>", "text/html");
                },
                signedRelease("kurulum", 3));
            Deployment().makerWebServer = web->baseUrl();
        } else {
            Deployment().makerWebServer = QStringLiteral("https://127.0.0.1:%1/").arg(testsupport::UnusedPort());
        }
        UpdateDownloadDialog window(3);
        runToTheEnd(window);
        ASSERT_EQ(messages.count(), 1);
        EXPECT_TRUE(messages.last().text.startsWith("Hata Oluştu !\r\nHata: ")) << messages.last().text.toStdString();
        EXPECT_GT(messages.last().text.size(), QString("Hata Oluştu !\r\nHata: ").size());
        EXPECT_TRUE(messages.last().text.contains(c.expectedInMessage));
        EXPECT_EQ(messages.last().type, MsgDlgType::Error);
        EXPECT_EQ(messages.last().buttons, MsgDlgButtons(mbOK));
        EXPECT_TRUE(started.empty());
        EXPECT_EQ(readFile(target), "eski kurulum");
        EXPECT_EQ(filesInTargetFolder(), QStringList{"VelkoraSetup.exe"});
    }
}

// While the set-up comes in, activations start nothing more, the window
// cannot be closed and stays responsive.
TEST_F(UpdateDownloadTest, ASecondActivationStartsNoSecondDownload)
{
    const QByteArray body = setupBytes(200 * 1024);
    std::mutex m;
    std::condition_variable cv;
    bool released = false;
    WebServer web([&](const httplib::Request&, httplib::Response& res) {
        res.set_content_provider(size_t(body.size()), "application/octet-stream",
                                 [&](size_t offset, size_t, httplib::DataSink& sink) {
                                     if (offset > 0) {
                                         std::unique_lock lock(m);
                                         cv.wait_for(lock, std::chrono::seconds(30), [&] { return released; });
                                     }
                                     const size_t n = std::min<size_t>(32 * 1024, size_t(body.size()) - offset);
                                     return sink.write(body.constData() + offset, n);
                                 });
    }, signedRelease(body, 5));
    Deployment().makerWebServer = web.baseUrl();
    UpdateDownloadDialog window(5);
    window.show();
    // The first block has arrived and its progress is shown while the rest is held back.
    ASSERT_TRUE(waitFor([&] { return window.infoLabel->text() == "Bilgi: %16,00  İndirilen: 0,03/0,20 Mb"; }))
        << window.infoLabel->text().toStdString();
    EXPECT_TRUE(window.basladi());

    window.onActivated();
    QEvent activate(QEvent::WindowActivate);
    QCoreApplication::sendEvent(&window, &activate);
    window.close();
    EXPECT_TRUE(window.isVisible());

    {
        std::lock_guard lock(m);
        released = true;
    }
    cv.notify_all();
    ASSERT_TRUE(waitFor([&] { return !exitCodes.empty(); }));
    EXPECT_EQ(web.requests(), 1);
    expectStartedOnce();
    EXPECT_EQ(readFile(target), body);
    EXPECT_EQ(window.progressBar->value(), body.size());
}

// What cannot be verified is never installed: a package changed on the way
// (its manifest untouched), a manifest signed by another key and one of a
// version not newer than this one are each refused on screen with
// "doğrulanamadı" and the reason; the download is gone, the old file stays,
// no installer starts and the process ends. The same release, untouched,
// reaches the installer.
TEST_F(UpdateDownloadTest, AnUnverifiedPackageIsRefusedDeletedAndNeverInstalled)
{
    Deployment().updateKind = DeploymentValues::UpdateKind::DebianPackage;
    const QString package = UpdateDownloadDialog::TargetFile();
    writeFile(package, "eski paket");
    QStringList handedOver;
    packageinstaller::SetHandler([&](const QString& file) {
        handedOver << file;
        return true;
    });
    const QStringList filesBefore = filesInTargetFolder();
    const QByteArray genuine = setupBytes(120 * 1024);
    QByteArray tampered = genuine;
    tampered[70000] = char(tampered[70000] ^ 0x20);
    struct Case {
        const char* name;
        QByteArray served;
        SignedRelease release;
        const char* reason; // empty: installed
    };
    const Case cases[] = {
        {"one byte changed on the way", tampered, signedRelease(genuine, 5, "velkora_amd64.deb"), "özeti"},
        {"a longer file", genuine + "x", signedRelease(genuine, 5, "velkora_amd64.deb"), "boyutu"},
        {"signed by another key", genuine,
         signedRelease(genuine, 5, "velkora_amd64.deb", release::GenerateKeyPair().secretKey), "imzası geçersiz"},
        {"an older version", genuine, signedRelease(genuine, kProgramVersion, "velkora_amd64.deb"), "yeni değil"},
        {"the genuine release", genuine, signedRelease(genuine, 5, "velkora_amd64.deb"), ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        exitCodes.clear();
        messages.clear();
        handedOver.clear();
        WebServer web([&](const httplib::Request&, httplib::Response& res) {
            res.set_content(c.served.toStdString(), "application/vnd.debian.binary-package");
        }, c.release);
        Deployment().makerWebServer = web.baseUrl();
        UpdateDownloadDialog window(5);
        runToTheEnd(window);
        if (QByteArray(c.reason).isEmpty()) {
            EXPECT_EQ(messages.count(), 0) << messages.texts().join(" | ").toStdString();
            EXPECT_EQ(handedOver, QStringList{package});
            EXPECT_EQ(readFile(package), genuine);
            continue;
        }
        ASSERT_EQ(messages.count(), 1);
        EXPECT_TRUE(messages.last().text.startsWith("Güncelleme doğrulanamadı.\r\n")) << messages.last().text.toStdString();
        EXPECT_TRUE(messages.last().text.contains(QString::fromUtf8(c.reason))) << messages.last().text.toStdString();
        EXPECT_EQ(messages.last().type, MsgDlgType::Error);
        EXPECT_TRUE(handedOver.isEmpty());
        EXPECT_TRUE(started.empty());
        EXPECT_EQ(readFile(package), "eski paket");
        EXPECT_EQ(filesInTargetFolder(), filesBefore);
    }
}

// A maker's server without signed manifests cannot update anyone.
TEST_F(UpdateDownloadTest, WithoutASignedManifestNothingIsDownloaded)
{
    WebServer web([&](const httplib::Request&, httplib::Response& res) { res.set_content("MZ", "application/octet-stream"); },
                  SignedRelease{"", ""});
    Deployment().makerWebServer = web.baseUrl();
    UpdateDownloadDialog window(5);
    runToTheEnd(window);
    ASSERT_EQ(messages.count(), 1);
    EXPECT_TRUE(messages.last().text.startsWith("Güncelleme doğrulanamadı.")) << messages.last().text.toStdString();
    EXPECT_EQ(web.requests(), 0);
    EXPECT_TRUE(started.empty());
    EXPECT_EQ(readFile(target), "eski kurulum");
}
