#pragma once

#include "server/deployment.h"

#include <QDialog>

#include <atomic>
#include <memory>
#include <thread>

class QLabel;
class QProgressBar;
namespace dsclient {
class DSConnection;
}

// "Dosya İndir": downloads the set-up program of a new version from the
// maker's server into the local data folder, starts it with "/silent" and ends
// the process with exit code 0. Nothing is started before the release's
// signed manifest has verified with the maker's key (a deployment value) and
// the file is exactly the one it names, of a newer version: anything else is
// discarded and reported as "Güncelleme doğrulanamadı." with the reason, and
// the process ends. On Linux the new version is a Debian package,
// handed to the system's installer instead (a software centre, or the package
// manager through pkexec); with none, a message names the downloaded package
// for an administrator. A download that fails (no connection, time-out,
// an HTTP status other than success) shows "Hata Oluştu !\r\nHata: " with the
// error and ends the process too; the old set-up file is then left as it was.
//
// Opener: construct with the version the server reported, set `connection`, exec().
// The download starts when the window first becomes active and runs on its own
// thread; the window cannot be closed while it runs. exec() returns (Rejected)
// only when the file could not be written and the user closed the window;
// the login then goes on.
class UpdateDownloadDialog : public QDialog {
    Q_OBJECT
public:
    // `_y` is the version the server reported (Version of the login record).
    explicit UpdateDownloadDialog(int _y, QWidget* parent = nullptr);
    ~UpdateDownloadDialog() override;

    // The caller's connection; nothing in this window uses it.
    dsclient::DSConnection* connection = nullptr;

    // Starts the download the first time; later activations do nothing.
    void onActivated();
    bool basladi() const { return m_basladi; }

    // Where the set-up program is saved.
    static QString TargetFile();

    // Controls.
    QLabel* messageLabel = nullptr;
    QLabel* infoLabel = nullptr;
    QProgressBar* progressBar = nullptr;

    // The download's time-outs.
    static constexpr int kConnectTimeoutMs = 60000;
    // A response that sends nothing for this long counts as timed out.
    static constexpr int kResponseTimeoutMs = 60000;

protected:
    bool event(QEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void reject() override;

private:
    struct Transfer;

    void onDataReceived(qint64 contentLength, qint64 readCount);
    void onRequestFailed(const QString& error);
    void downloadFinished(const QString& target);
    void updateRefused(const QString& reason);
    void saveFailed(const QString& error);
    void showLatestProgress();
    void postProgress();
    void download(QString target);

    QString m_url;
    QString m_manifestUrl;
    QString m_signatureUrl;
    QString m_fileName;
    QByteArray m_publicKey;
    DeploymentValues::UpdateKind m_kind;
    bool m_basladi = false;
    bool m_running = false;
    std::shared_ptr<Transfer> m_transfer;
    std::thread m_worker;
};
