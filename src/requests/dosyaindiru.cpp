/*
 * Downloads a new version of the program from the set-up address that Deployment gives, shows the
 * progress in a fixed-size tool window, then starts or installs the file and ends the process. The
 * first show or activation calls FormActivate, which starts one worker thread running download.
 * That thread drives libcurl, writes through a QSaveFile and keeps the byte counts in the shared
 * Transfer atomics. Each result reaches the GUI thread through a queued invokeMethod: progress
 * goes to showLatestProgress, and outcomes go to NetHTTPClient1RequestError, saveFailed or
 * downloadFinished, each of which joins the thread and clears m_running. While m_running is set,
 * closing and Escape are ignored.
 */
#include "requests/dosyaindiru.h"

#include "platform/format/formatfloat.h"
#include "platform/os/folders.h"
#include "platform/os/packageinstaller.h"
#include "platform/os/processend.h"
#include "platform/os/shellopen.h"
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

#include <curl/curl.h>

#include <limits>
#include <mutex>

namespace {

// Request headers sent with every download. kAcceptEncoding goes to CURLOPT_ACCEPT_ENCODING, so
// libcurl decodes gzip or deflate bodies before the write callback and the saved file holds the
// decoded bytes.
constexpr const char* kAccept =
    "Accept: text/html,application/xhtml+xml,application/xml;q=0.9,image/webp,image/apng,*/*;q=0.8";
constexpr const char* kAcceptLanguage = "Accept-Language: en-US,tr-TR;q=0.8,tr;q=0.6,en;q=0.4";
constexpr const char* kAcceptEncoding = "gzip, deflate";
constexpr const char* kUserAgent = "Mozilla/5.0 (Windows NT 10.0; Win64; x64) AppleWebKit/537.36 (KHTML, like Gecko) "
                                   "Chrome/60.0.3112.32 Safari/537.36";
// Prefix of every error message box shown by this window.
constexpr const char* kErrorPrefix = "Hata Oluştu !\r\nHata: ";

// Two decimals in the CurrentLocale format with no group separator, e.g. 1536.5 gives "1536.50"
// where the decimal mark is a dot.
QString twoDecimals(double value)
{
    QLocale locale = CurrentLocale();
    locale.setNumberOptions(QLocale::OmitGroupSeparator);
    return locale.toString(value, 'f', 2);
}

} // namespace

// What the download thread shares with the window: the latest progress and
// the request to stop when the window goes.
struct Tdosyaindir::Transfer {
    // Set only by the destructor; the progress callback turns it into a libcurl abort, and
    // download then posts nothing. The two counters are written by the download thread and read by
    // the GUI thread.
    std::atomic<bool> abort{false};
    std::atomic<qint64> contentLength{0};
    std::atomic<qint64> readCount{0};
    // Set while a progress report is queued, so a fast transfer does not flood the window.
    std::atomic<bool> progressQueued{false};
};

// _y and kProgramVersion only fill the version line of the heading; Transfer is created here so
// the worker and the window share one instance.
Tdosyaindir::Tdosyaindir(int _y, QWidget* parent)
    : QDialog(parent, Qt::Tool | Qt::WindowTitleHint | Qt::WindowCloseButtonHint),
      m_transfer(std::make_shared<Transfer>())
{
    setObjectName("Tdosyaindir");
    setWindowTitle(QStringLiteral("Dosya İndir"));
    setFixedSize(543, 309);

    sLabel1 = new QLabel(this);
    sLabel1->setObjectName("sLabel1");
    sLabel1->setAlignment(Qt::AlignCenter);
    sLabel1->setWordWrap(true);
    QFont big(QStringLiteral("Tahoma"));
    big.setPixelSize(27);
    sLabel1->setFont(big);
    sLabel1->setStyleSheet(QStringLiteral("color: rgb(67, 76, 88);"));
    sLabel1->setText(QStringLiteral("Velkora B2B Programı Programının\r\nYeni versiyonu indirilecektir\r\n"
                                    "Lütfen Bekleyiniz...!\r\nVersion: %1-%2")
                         .arg(_y)
                         .arg(kProgramVersion));

    bilgi = new QLabel(QStringLiteral("bilgi"), this);
    bilgi->setObjectName("bilgi");
    QFont bold(QStringLiteral("Tahoma"));
    bold.setPixelSize(13);
    bold.setBold(true);
    bilgi->setFont(bold);

    ProgressBar1 = new QProgressBar(this);
    ProgressBar1->setObjectName("ProgressBar1");
    ProgressBar1->setFixedHeight(33);
    ProgressBar1->setRange(0, 100);
    ProgressBar1->setValue(0);
    ProgressBar1->setTextVisible(false);

    auto* strip = new QWidget(this);
    strip->setFixedHeight(58);
    auto* stripLayout = new QVBoxLayout(strip);
    stripLayout->setContentsMargins(4, 0, 4, 2);
    stripLayout->setSpacing(2);
    stripLayout->addWidget(bilgi);
    stripLayout->addWidget(ProgressBar1);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(sLabel1, 1);
    layout->addWidget(strip);

    // Read once here; download uses this value and never asks Deployment again.
    m_url = Deployment().setupDownloadUrl();
}

// The raised flag makes the next progress callback return 1, which ends curl_easy_perform; join
// then waits for download to return. Reports still queued for this object are dropped by Qt along
// with it.
Tdosyaindir::~Tdosyaindir()
{
    if (m_worker.joinable()) {
        m_transfer->abort = true;
        m_worker.join();
    }
}

// The same path is written by download and later started or installed by downloadFinished.
QString Tdosyaindir::TargetFile()
{
    return QDir(folders::LocalDataFolder()).filePath(Deployment().setupFileName());
}

// Both cases call FormActivate; its m_basladi guard turns every call after the first into a no-op,
// so the download starts once whichever event comes first.
bool Tdosyaindir::event(QEvent* event)
{
    switch (event->type()) {
    case QEvent::WindowActivate:
        FormActivate();
        break;
    case QEvent::Show:
        // A window the desktop never activates still downloads once shown.
        QTimer::singleShot(0, this, &Tdosyaindir::FormActivate);
        break;
    default:
        break;
    }
    return QDialog::event(event);
}

void Tdosyaindir::closeEvent(QCloseEvent* event)
{
    // There is no way back into this version while the new one is coming.
    if (m_running)
        event->ignore();
    else
        QDialog::closeEvent(event);
}

// Escape reaches QDialog through reject, so this override is what blocks it during the download.
void Tdosyaindir::reject()
{
    if (!m_running)
        QDialog::reject();
}

// Runs on the GUI thread. TargetFile is evaluated here and copied into the lambda, so the worker
// needs no Deployment or folder lookup of its own for the path.
void Tdosyaindir::FormActivate()
{
    if (m_basladi)
        return;
    m_basladi = true;
    m_running = true;
    // The thread uses this; the destructor or one of the three result handlers joins it.
    m_worker = std::thread([this, target = TargetFile()] { download(target); });
}

// Runs on the download thread: fetches the set-up program into a temporary
// file beside the target and puts it in the target's place once complete,
// so an old file stays untouched when the download fails.
void Tdosyaindir::download(QString target)
{
    // curl_global_init must run before the first easy handle; call_once keeps it to one run even
    // if two windows download at once.
    static std::once_flag curlReady;
    std::call_once(curlReady, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });

    // Every early return below leaves the file uncommitted, and QSaveFile then discards the
    // partial data.
    QSaveFile file(target);
    // The error text is taken here on the worker thread, because the file object is gone once this
    // function returns.
    if (!file.open(QIODevice::WriteOnly)) {
        const QString error = file.errorString();
        QMetaObject::invokeMethod(this, [this, target, error] { saveFailed(target + ": " + error); },
                                  Qt::QueuedConnection);
        return;
    }

    // Carries the file and a write-failure flag into the libcurl write callback.
    struct Sink {
        QSaveFile* file;
        bool failed = false;
    } sink{&file};
    // The unary plus turns the captureless lambda into a plain function pointer, which the
    // variadic curl_easy_setopt needs. Returning anything other than size*count makes libcurl stop
    // with a write error, and failed tells that case apart from a network error.
    const auto write = +[](char* data, size_t size, size_t count, void* user) -> size_t {
        auto* s = static_cast<Sink*>(user);
        const qint64 n = qint64(size * count);
        if (s->file->write(data, n) != n) {
            s->failed = true;
            return 0;
        }
        return size * count;
    };
    // libcurl calls this often, even when no data has arrived, so a report is posted only when a
    // count changed; total stays 0 while the size is unknown. Returning 1 aborts the transfer.
    const auto progress = +[](void* user, curl_off_t total, curl_off_t now, curl_off_t, curl_off_t) -> int {
        auto* self = static_cast<Tdosyaindir*>(user);
        if (self->m_transfer->abort)
            return 1;
        if (now != self->m_transfer->readCount || total != self->m_transfer->contentLength) {
            self->m_transfer->contentLength = total;
            self->m_transfer->readCount = now;
            self->postProgress();
        }
        return 0;
    };

    CURL* curl = curl_easy_init();
    // Zeroed so an empty first byte means libcurl wrote no message.
    char errorText[CURL_ERROR_SIZE] = {};
    curl_slist* headers = curl_slist_append(nullptr, kAccept);
    headers = curl_slist_append(headers, kAcceptLanguage);
    const QByteArray url = m_url.toUtf8();
    curl_easy_setopt(curl, CURLOPT_URL, url.constData());
    // Only http and https are allowed, also for redirect targets, with at most 20 redirects
    // followed.
    curl_easy_setopt(curl, CURLOPT_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(curl, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(curl, CURLOPT_FOLLOWLOCATION, 1L);
    curl_easy_setopt(curl, CURLOPT_MAXREDIRS, 20L);
    curl_easy_setopt(curl, CURLOPT_CONNECTTIMEOUT_MS, long(kConnectTimeoutMs));
    // The response time-out counts silence, not the whole transfer: a large
    // file on a slow line keeps going while bytes arrive.
    curl_easy_setopt(curl, CURLOPT_LOW_SPEED_LIMIT, 1L);
    // Fails once the speed stays below 1 byte per second for this many seconds; e.g. 30000 ms
    // gives 30 s.
    curl_easy_setopt(curl, CURLOPT_LOW_SPEED_TIME, long(kResponseTimeoutMs / 1000));
    curl_easy_setopt(curl, CURLOPT_ACCEPT_ENCODING, kAcceptEncoding);
    curl_easy_setopt(curl, CURLOPT_HTTPHEADER, headers);
    curl_easy_setopt(curl, CURLOPT_USERAGENT, kUserAgent);
    // An error page must never be saved and started as the set-up program.
    curl_easy_setopt(curl, CURLOPT_FAILONERROR, 1L);
    // Keeps libcurl from using signals, which it needs when running outside the main thread.
    curl_easy_setopt(curl, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(curl, CURLOPT_ERRORBUFFER, errorText);
    curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, write);
    curl_easy_setopt(curl, CURLOPT_WRITEDATA, &sink);
    // Progress reporting is off by default in libcurl; 0 turns on the xferinfo callback below,
    // which receives this window as user data.
    curl_easy_setopt(curl, CURLOPT_NOPROGRESS, 0L);
    curl_easy_setopt(curl, CURLOPT_XFERINFOFUNCTION, progress);
    curl_easy_setopt(curl, CURLOPT_XFERINFODATA, this);

    // Blocks this thread until the transfer ends, fails or is aborted by the progress callback.
    const CURLcode rc = curl_easy_perform(curl);
    long status = 0;
    // The status is read before cleanup frees the handle; it stays 0 if no response came.
    curl_easy_getinfo(curl, CURLINFO_RESPONSE_CODE, &status);
    curl_slist_free_all(headers);
    curl_easy_cleanup(curl);

    // The window is being destroyed: nothing may be posted to it.
    if (m_transfer->abort)
        return;
    // Tested before rc, because a failed write also makes libcurl return an error, and the file's
    // own message says more.
    if (sink.failed) {
        const QString error = target + ": " + file.errorString();
        QMetaObject::invokeMethod(this, [this, error] { saveFailed(error); }, Qt::QueuedConnection);
        return;
    }
    // libcurl's own text is preferred. With FAILONERROR, a status of 400 or above already fails
    // rc; the status test catches other answers outside 2xx, e.g. a 3xx that was not followed.
    QString httpError;
    if (rc != CURLE_OK)
        httpError = QString::fromUtf8(errorText[0] ? errorText : curl_easy_strerror(rc));
    else if (status < 200 || status > 299)
        httpError = QStringLiteral("The requested URL returned error: %1").arg(status);
    // Network and HTTP failures end the process after the message; file failures go to saveFailed
    // instead.
    if (!httpError.isEmpty()) {
        QMetaObject::invokeMethod(this, [this, httpError] { NetHTTPClient1RequestError(httpError); },
                                  Qt::QueuedConnection);
        return;
    }
    // Only here does the new file replace the target; a failed replacement is reported as a file
    // error.
    if (!file.commit()) {
        const QString error = target + ": " + file.errorString();
        QMetaObject::invokeMethod(this, [this, error] { saveFailed(error); }, Qt::QueuedConnection);
        return;
    }
    // A set-up program gets execute permission for everyone so that StartProgram can run it.
    if (Deployment().updateKind == DeploymentValues::UpdateKind::SetupProgram)
        QFile::setPermissions(target, QFile::permissions(target) | QFile::ExeOwner | QFile::ExeUser |
                                          QFile::ExeGroup | QFile::ExeOther);
    QMetaObject::invokeMethod(this, [this, target] { downloadFinished(target); }, Qt::QueuedConnection);
}

// Download thread: one queued report at a time; the window reads the latest values.
void Tdosyaindir::postProgress()
{
    // exchange returns the old value: if a report is already queued, that report will read the
    // newest counts anyway.
    if (m_transfer->progressQueued.exchange(true))
        return;
    QMetaObject::invokeMethod(this, [this] { showLatestProgress(); }, Qt::QueuedConnection);
}

void Tdosyaindir::showLatestProgress()
{
    // Cleared before reading, so a change made after the read queues a fresh report and no update
    // is lost.
    m_transfer->progressQueued = false;
    NetHTTPClient1ReceiveData(m_transfer->contentLength, m_transfer->readCount);
}

// A total of 0 or less means the size is unknown; the text and the bar keep their last state.
void Tdosyaindir::NetHTTPClient1ReceiveData(qint64 contentLength, qint64 readCount)
{
    if (contentLength <= 0)
        return;
    // E.g. 5 MiB of 20 MiB gives "Bilgi: %25.00  İndirilen: 5.00/20.00 Mb".
    const double percent = double(readCount) / double(contentLength) * 100;
    constexpr double mb = 1024.0 * 1024.0;
    bilgi->setText(QStringLiteral("Bilgi: %") +
                   QStringLiteral("%1  İndirilen: %2/%3")
                       .arg(twoDecimals(percent), twoDecimals(readCount / mb), twoDecimals(contentLength / mb)) +
                   QStringLiteral(" Mb"));
    // The bar counts in units that fit its int range.
    const qint64 unit = contentLength / std::numeric_limits<int>::max() + 1;
    // E.g. 3,000,000,000 bytes gives unit 3000000000/2147483647+1 = 2 and a range of 0 to
    // 1,500,000,000; below the int limit the unit is 1. qMin keeps the value inside the range if
    // more bytes arrive than announced.
    ProgressBar1->setRange(0, int(contentLength / unit));
    ProgressBar1->setValue(int(qMin(readCount, contentLength) / unit));
}

// The worker has already returned after posting, so join does not wait long. The process ends with
// code 0 once the message is closed.
void Tdosyaindir::NetHTTPClient1RequestError(const QString& error)
{
    m_worker.join();
    m_running = false;
    ShowMessageDialog(QString::fromUtf8(kErrorPrefix) + error, MsgDlgType::Error, mbOK, mbOK);
    processend::EndProcessNow(0);
}

// With m_running cleared, closing and Escape work again.
void Tdosyaindir::saveFailed(const QString& error)
{
    m_worker.join();
    m_running = false;
    // The window stays open; closing it returns to the login.
    ShowMessageDialog(QString::fromUtf8(kErrorPrefix) + error, MsgDlgType::Error, mbOK, mbOK);
}

void Tdosyaindir::downloadFinished(const QString& target)
{
    m_worker.join();
    m_running = false;
    // Shows the final counts before the program is started or installed.
    showLatestProgress();
    if (Deployment().updateKind == DeploymentValues::UpdateKind::SetupProgram) {
        // The set-up program is started with /silent; any other update kind is handed to
        // packageinstaller. In both cases the process ends after the message, if one is shown.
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
