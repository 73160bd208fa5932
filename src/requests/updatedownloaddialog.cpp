#include "requests/updatedownloaddialog.h"

#include "platform/format/formatfloat.h"
#include "platform/http/httpclient.h"
#include "platform/os/folders.h"
#include "platform/os/packageinstaller.h"
#include "platform/os/processend.h"
#include "platform/os/shellopen.h"
#include "platform/release/releasemanifest.h"
#include "platform/widgets/messagedialog.h"
#include "server/deployment.h"

#include <QCloseEvent>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QProgressBar>
#include <QSaveFile>
#include <QTimer>
#include <QVBoxLayout>


#include <limits>
#include <mutex>

namespace {

constexpr const char* kAccept =
    "Accept: text/html,application/xhtml+xml,application/xml;q=0.9,image/webp,image/apng,*/*;q=0.8";
constexpr const char* kAcceptLanguage = "Accept-Language: en-US,tr-TR;q=0.8,tr;q=0.6,en;q=0.4";
constexpr const char* kUserAgent = "Mozilla/5.0 (Windows NT 10.0; Win64; x64) AppleWebKit/537.36 (KHTML, like Gecko) "
                                   "Chrome/60.0.3112.32 Safari/537.36";
constexpr const char* kErrorPrefix = "Hata Oluştu !\r\nHata: ";
constexpr const char* kUpdateRefused = "Güncelleme doğrulanamadı.";

QString twoDecimals(double value)
{
    QLocale locale = CurrentLocale();
    locale.setNumberOptions(QLocale::OmitGroupSeparator);
    return locale.toString(value, 'f', 2);
}

} // namespace

// What the download thread shares with the window: the latest progress and
// the request to stop when the window goes.
struct UpdateDownloadDialog::Transfer {
    std::atomic<bool> abort{false};
    std::atomic<qint64> contentLength{0};
    std::atomic<qint64> readCount{0};
    // Set while a progress report is queued, so a fast transfer does not flood the window.
    std::atomic<bool> progressQueued{false};
};

UpdateDownloadDialog::UpdateDownloadDialog(int _y, QWidget* parent)
    : QDialog(parent, Qt::Tool | Qt::WindowTitleHint | Qt::WindowCloseButtonHint),
      m_transfer(std::make_shared<Transfer>())
{
    setObjectName("updateDownloadDialog");
    setWindowTitle(QStringLiteral("Dosya İndir"));
    setFixedSize(543, 309);

    messageLabel = new QLabel(this);
    messageLabel->setObjectName("messageLabel");
    messageLabel->setAlignment(Qt::AlignCenter);
    messageLabel->setWordWrap(true);
    QFont big(QStringLiteral("Tahoma"));
    big.setPixelSize(27);
    messageLabel->setFont(big);
    messageLabel->setStyleSheet(QStringLiteral("color: rgb(67, 76, 88);"));
    messageLabel->setText(QStringLiteral("Velkora B2B Programı Programının\r\nYeni versiyonu indirilecektir\r\n"
                                    "Lütfen Bekleyiniz...!\r\nVersion: %1-%2")
                         .arg(_y)
                         .arg(kProgramVersion));

    infoLabel = new QLabel(QStringLiteral("bilgi"), this);
    infoLabel->setObjectName("infoLabel");
    QFont bold(QStringLiteral("Tahoma"));
    bold.setPixelSize(13);
    bold.setBold(true);
    infoLabel->setFont(bold);

    progressBar = new QProgressBar(this);
    progressBar->setObjectName("progressBar");
    progressBar->setFixedHeight(33);
    progressBar->setRange(0, 100);
    progressBar->setValue(0);
    progressBar->setTextVisible(false);

    auto* strip = new QWidget(this);
    strip->setFixedHeight(58);
    auto* stripLayout = new QVBoxLayout(strip);
    stripLayout->setContentsMargins(4, 0, 4, 2);
    stripLayout->setSpacing(2);
    stripLayout->addWidget(infoLabel);
    stripLayout->addWidget(progressBar);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(messageLabel, 1);
    layout->addWidget(strip);

    // What the download thread needs, read here once.
    const DeploymentValues& deployment = Deployment();
    m_url = deployment.setupDownloadUrl();
    m_manifestUrl = deployment.setupManifestUrl();
    m_signatureUrl = deployment.setupSignatureUrl();
    m_fileName = deployment.setupFileName();
    m_publicKey = deployment.updatePublicKey;
    m_kind = deployment.updateKind;
}

UpdateDownloadDialog::~UpdateDownloadDialog()
{
    if (m_worker.joinable()) {
        m_transfer->abort = true;
        m_worker.join();
    }
}

QString UpdateDownloadDialog::TargetFile()
{
    return QDir(folders::LocalDataFolder()).filePath(Deployment().setupFileName());
}

bool UpdateDownloadDialog::event(QEvent* event)
{
    switch (event->type()) {
    case QEvent::WindowActivate:
        onActivated();
        break;
    case QEvent::Show:
        // A window the desktop never activates still downloads once shown.
        QTimer::singleShot(0, this, &UpdateDownloadDialog::onActivated);
        break;
    default:
        break;
    }
    return QDialog::event(event);
}

void UpdateDownloadDialog::closeEvent(QCloseEvent* event)
{
    // There is no way back into this version while the new one is coming.
    if (m_running)
        event->ignore();
    else
        QDialog::closeEvent(event);
}

void UpdateDownloadDialog::reject()
{
    if (!m_running)
        QDialog::reject();
}

void UpdateDownloadDialog::onActivated()
{
    if (m_basladi)
        return;
    m_basladi = true;
    m_running = true;
    m_worker = std::thread([this, target = TargetFile()] { download(target); });
}

namespace {

// The signed manifest and its signature are a few hundred bytes; anything
// much larger is not one.
constexpr std::size_t kManifestLimit = 64 * 1024;

void prepare(http::Request& request, const QString& url)
{
    request.url = url.toStdString();
    // The new version comes over https only, redirects included.
    request.protocols = "https";
    request.maxRedirects = 20;
    request.connectTimeoutMs = UpdateDownloadDialog::kConnectTimeoutMs;
    // Silence counts, not the whole transfer: a large file on a slow line
    // keeps going while bytes arrive.
    request.stallTimeoutMs = UpdateDownloadDialog::kResponseTimeoutMs;
    request.headers = {kAccept, kAcceptLanguage, std::string("User-Agent: ") + kUserAgent};
    request.acceptEncoding = "gzip, deflate";
    // An error page must never be taken for the file.
    request.failOnErrorStatus = true;
}

// A small file of the maker's server; throws http::Error on failure.
QByteArray fetchSmall(http::Client& client, const QString& url)
{
    QByteArray body;
    bool tooLarge = false;
    http::Request request;
    prepare(request, url);
    request.sink = [&](const char* data, std::size_t size) {
        if (std::size_t(body.size()) + size > kManifestLimit) {
            tooLarge = true;
            return false;
        }
        body.append(data, qsizetype(size));
        return true;
    };
    try {
        client.perform(request);
    } catch (const http::Error&) {
        if (!tooLarge)
            throw;
    }
    return tooLarge ? QByteArray() : body;
}

} // namespace

// Runs on the download thread. The signed manifest comes first and is
// checked; then the set-up file comes into a temporary file beside the target,
// counted and hashed as it arrives, and takes the target's place only when it
// is exactly the file the manifest names. An old file stays untouched when
// anything fails, and nothing unchecked ever carries the target's name.
void UpdateDownloadDialog::download(QString target)
{
    auto post = [this](auto f) { QMetaObject::invokeMethod(this, std::move(f), Qt::QueuedConnection); };
    // A pool of its own: the connection goes when the download is done.
    http::Client client(std::make_shared<http::Pool>());

    release::SignedManifest signedManifest;
    try {
        const QByteArray manifest = fetchSmall(client, m_manifestUrl);
        const QByteArray signature = fetchSmall(client, m_signatureUrl);
        signedManifest = release::CheckSignedManifest(manifest, signature, m_publicKey, m_fileName, kProgramVersion);
    } catch (const http::Error& error) {
        if (m_transfer->abort)
            return;
        const QString httpError = QString::fromUtf8(error.what());
        post([this, httpError] { onRequestFailed(httpError); });
        return;
    }
    if (m_transfer->abort)
        return;
    if (!signedManifest.manifest) {
        const QString failure = signedManifest.failure;
        post([this, failure] { updateRefused(failure); });
        return;
    }

    QSaveFile file(target);
    if (!file.open(QIODevice::WriteOnly)) {
        const QString error = file.errorString();
        post([this, target, error] { saveFailed(target + ": " + error); });
        return;
    }
    release::FileCheck check(*signedManifest.manifest);
    bool writeFailed = false;
    bool tooLong = false;
    http::Request request;
    prepare(request, m_url);
    request.sink = [&](const char* data, std::size_t size) {
        if (!check.add(data, qsizetype(size))) {
            tooLong = true;
            return false;
        }
        if (file.write(data, qint64(size)) != qint64(size)) {
            writeFailed = true;
            return false;
        }
        return true;
    };
    request.progress = [this](qint64 received, qint64 total) {
        if (m_transfer->abort)
            return false;
        if (received != m_transfer->readCount || total != m_transfer->contentLength) {
            m_transfer->contentLength = total;
            m_transfer->readCount = received;
            postProgress();
        }
        return true;
    };
    QString httpError;
    try {
        client.perform(request);
    } catch (const http::Error& error) {
        httpError = QString::fromUtf8(error.what());
    }
    if (m_transfer->abort)
        return;
    if (writeFailed) {
        const QString error = target + ": " + file.errorString();
        post([this, error] { saveFailed(error); });
        return;
    }
    if (!httpError.isEmpty() && !tooLong) {
        post([this, httpError] { onRequestFailed(httpError); });
        return;
    }
    if (const QString failure = check.finish(); !failure.isEmpty()) {
        file.cancelWriting(); // the temporary file goes with it
        post([this, failure] { updateRefused(failure); });
        return;
    }
    if (!file.commit()) {
        const QString error = target + ": " + file.errorString();
        post([this, error] { saveFailed(error); });
        return;
    }
    if (m_kind == DeploymentValues::UpdateKind::SetupProgram)
        QFile::setPermissions(target, QFile::permissions(target) | QFile::ExeOwner | QFile::ExeUser |
                                          QFile::ExeGroup | QFile::ExeOther);
    post([this, target] { downloadFinished(target); });
}

// Download thread: one queued report at a time; the window reads the latest values.
void UpdateDownloadDialog::postProgress()
{
    if (m_transfer->progressQueued.exchange(true))
        return;
    QMetaObject::invokeMethod(this, [this] { showLatestProgress(); }, Qt::QueuedConnection);
}

void UpdateDownloadDialog::showLatestProgress()
{
    m_transfer->progressQueued = false;
    onDataReceived(m_transfer->contentLength, m_transfer->readCount);
}

void UpdateDownloadDialog::onDataReceived(qint64 contentLength, qint64 readCount)
{
    if (contentLength <= 0)
        return;
    const double percent = double(readCount) / double(contentLength) * 100;
    constexpr double mb = 1024.0 * 1024.0;
    infoLabel->setText(QStringLiteral("Bilgi: %") +
                   QStringLiteral("%1  İndirilen: %2/%3")
                       .arg(twoDecimals(percent), twoDecimals(readCount / mb), twoDecimals(contentLength / mb)) +
                   QStringLiteral(" Mb"));
    // The bar counts in units that fit its int range.
    const qint64 unit = contentLength / std::numeric_limits<int>::max() + 1;
    progressBar->setRange(0, int(contentLength / unit));
    progressBar->setValue(int(qMin(readCount, contentLength) / unit));
}

void UpdateDownloadDialog::onRequestFailed(const QString& error)
{
    m_worker.join();
    m_running = false;
    ShowMessageDialog(QString::fromUtf8(kErrorPrefix) + error, MsgDlgType::Error, mbOK, mbOK);
    processend::EndProcessNow(0);
}

void UpdateDownloadDialog::saveFailed(const QString& error)
{
    m_worker.join();
    m_running = false;
    // The window stays open; closing it returns to the login.
    ShowMessageDialog(QString::fromUtf8(kErrorPrefix) + error, MsgDlgType::Error, mbOK, mbOK);
}

void UpdateDownloadDialog::updateRefused(const QString& reason)
{
    m_worker.join();
    m_running = false;
    ShowMessageDialog(QString::fromUtf8(kUpdateRefused) + QStringLiteral("\r\n") + reason +
                          QStringLiteral("\r\nYeni sürüm kurulmadı; lütfen destek hattımızı arayınız."),
                      MsgDlgType::Error, mbOK, mbOK);
    processend::EndProcessNow(0);
}

void UpdateDownloadDialog::downloadFinished(const QString& target)
{
    m_worker.join();
    m_running = false;
    showLatestProgress();
    if (m_kind == DeploymentValues::UpdateKind::SetupProgram) {
        if (!shellopen::StartProgram(target, {QStringLiteral("/silent")}))
            ShowMessageDialog(QString::fromUtf8(kErrorPrefix) + target + QStringLiteral(" başlatılamadı."),
                              MsgDlgType::Error, mbOK, mbOK);
    } else if (!packageinstaller::Install(target)) {
        // Nothing here can install it: the package stays for an administrator.
        ShowMessageDialog(QString::fromUtf8(kErrorPrefix) +
                              QStringLiteral("Yeni sürüm indirildi, fakat bu bilgisayarda onu kuracak bir program "
                                             "bulunamadı.\r\nPaket: %1\r\nKurulum için sistem yöneticinize başvurunuz.")
                                  .arg(target),
                          MsgDlgType::Error, mbOK, mbOK);
    }
    processend::EndProcessNow(0);
}
