#pragma once

#include "login/loginfetch.h"

#include <QDialog>
#include <QString>
#include <QUrl>

#include <atomic>
#include <functional>
#include <memory>

class QCheckBox;
class QKeyEvent;
class QLineEdit;
class QPushButton;
class BusyPicture;
class Session;

// The windows the login leads to, handed in by the start-up code so that the
// login depends on none of them.
struct LoginFollowUps {
    // A salesperson chooses the customer to act for; true when one was chosen.
    std::function<bool(Session& session, QWidget* parent)> chooseCustomer;
    // The server reports another program version: download and start it.
    std::function<void(Session& session, int version, QWidget* parent)> downloadUpdate;
    // An unknown machine: the registration request page at this address.
    std::function<void(const QUrl& address, QWidget* parent)> openRequestForm;
};

// The login window "Giriş". It learns the machine's external address, asks
// the server what it knows of this machine, has the server check the typed
// name and password (a server of the first kind: compares them with the
// account itself), remembers the name in "ayar.ini" and, when asked to, the
// password in the desktop's keyring, and sends a salesperson on to choose a
// customer. Accepted is the only way into the program; every other outcome
// ends the process (exit code 0).
//
// Opener: construct with the session (it outlives the window) and the windows
// the login leads to, exec(). The login fills the session's login record.
class LoginDialog : public QDialog {
    Q_OBJECT
public:
    LoginDialog(Session& session, LoginFollowUps followUps, QWidget* parent = nullptr);
    ~LoginDialog() override;

    // "ayar.ini" in GetAppDataFolder(): section "kullanici", keys "isim" and
    // "hatırla" (a "sifre" of older versions moves to the keyring).
    static QString SettingsFile();

    void onUserNameKeyPressed(QKeyEvent* event);
    void onPasswordKeyPressed(QKeyEvent* event);
    void onLoginClicked();
    void onCancelClicked();

    // Second stage, once the external address and the machine's record are
    // in (both asked at once by onLoginClicked).
    void continueLogin(const QString& ip, LoginFetch fetched);

    void loadLoginSettings();
    void saveLoginSettings();
    // Each returns false when it has ended the process.
    bool openCustomerSelection();
    void startUpdateDownload();
    void showRequestForm(const QString& webAddress);

    // The machine identifier, taken when the window is created.
    QString m_machineId;

    // Controls.
    QLineEdit* userNameBox = nullptr;
    QLineEdit* passwordBox = nullptr;
    QCheckBox* rememberBox = nullptr;
    QPushButton* loginButton = nullptr;
    QPushButton* cancelButton = nullptr;
    BusyPicture* busyPicture = nullptr;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    void prepare();
    void buildLayout();
    void checkLoginRecord(const LoginFetch& fetched);
    void acceptLogin();
    // The remembered password, once the keyring has answered.
    void fillRememberedPassword(const QString& user);
    // The check box says whether this machine can remember a password.
    void showKeyringMissing();
    void backToIdle();
    void rejectCredentials();
    // The checks of Enter in one of the boxes; true when nothing more is to be
    // done with the key (another key, or an empty box that was warned about).
    bool enterIn(QLineEdit* box, const QString& emptyWarning, QKeyEvent* event);

    Session& m_session;
    LoginFollowUps m_followUps;
    // A password was typed since the window opened: the keyring's late answer
    // does not overwrite it.
    bool m_passwordTyped = false;
    // Set when the window goes or the program ends, so that running workers
    // stop waiting for the address service.
    std::shared_ptr<std::atomic_bool> m_closing = std::make_shared<std::atomic_bool>(false);
};
