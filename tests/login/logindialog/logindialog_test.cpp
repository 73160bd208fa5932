/*
 * Drives the login dialog against a local environment that records shown messages, program ends
 * and keyring entries, and serves the login calls. The fixture builds a Session whose connection
 * points at that environment's server. open() replaces the window with a fresh LoginDialog, which
 * also mimics a restart when called again. The lookup, typing and click helpers all work on that
 * current window, so they are only valid after open(). waitForOutcome() polls until acceptance, a
 * recorded message or a recorded end. The tests cover input checks, keyboard use, how the name and
 * password are stored, server refusals, certificate trust, servers without the password check,
 * unregistered machines, fault injection and version updates.
 */
#include "app/loginfollowups.h"
#include "login/logindialog.h"
#include "server/session.h"
#include "platform/dsclient/dsconnection.h"
#include "platform/widgets/busypicture.h"
#include "requests/updatedownloaddialog.h"
#include "requests/requestformdialog.h"
#include "server/records.h"
#include "support/faults.h"
#include "support/loginenvironment.h"
#include "support/testcertificates.h"
#include "platform/dsclient/serversession.h"
#include "platform/http/trust.h"

#include <QApplication>
#include <QCheckBox>
#include <QStyle>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTest>

#include <gtest/gtest.h>

#include <memory>

using testsupport::LoginEnvironment;
using testsupport::ModalWatcher;

namespace {

// Upper bound in milliseconds for every wait and poll in this file.
constexpr int kLimitMs = 60000;

const QString kWrongCredentials = QStringLiteral("Kullanıcı Adı ve Şifre Hatalı Lütfen Tekrar Deneyiniz !");

class LoginWindowTest : public ::testing::Test {
protected:
    // Every test starts pointed at the environment's server on loopback. Tests using another
    // server set the port again.
    LoginWindowTest()
    {
        connection.setHostName(QStringLiteral("127.0.0.1"));
        connection.setPort(QString::number(env.server.port()));
    }

    // A fresh window, as the start-up creates it.
    LoginDialog& open()
    {
        // Assigning to the unique_ptr destroys any earlier dialog first, so a second open()
        // behaves like a new start reading the saved settings.
        window = std::make_unique<LoginDialog>(session, StandardLoginFollowUps());
        window->show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(window.get(), kLimitMs));
        return *window;
    }

    template <typename T>
    T* named(const char* name) const
    {
        // findChild matches the object name and yields null when no child has it.
        return window->findChild<T*>(QString::fromLatin1(name));
    }

    // keyClicks types key by key, so the boxes' per-key handling applies, e.g. "bayi" arrives as
    // "BAYI".
    void type(const char* box, const QString& text) { QTest::keyClicks(named<QLineEdit>(box), text); }
    void enterIn(const char* box) { QTest::keyClick(named<QLineEdit>(box), Qt::Key_Return); }
    void clickLogin() { QTest::mouseClick(named<QPushButton>("loginButton"), Qt::LeftButton); }

    // Waits until the login has ended one way or the other.
    bool waitForOutcome()
    {
        return QTest::qWaitFor(
            [this] {
                // Accepted means logged in; a recorded message covers refusals and failures; a
                // recorded end covers cancel, the request page and updates.
                return window->result() == QDialog::Accepted || env.messages.count() > 0 || !env.ends.isEmpty();
            },
            kLimitMs);
    }

    static QString settingsText()
    {
        QFile file(LoginDialog::SettingsFile());
        // An unreadable or missing file gives an empty string, so contains() checks simply fail.
        return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
    }

    LoginEnvironment env;
    Session session;
    // These references bind to session's members, which works only because session is declared
    // above them.
    dsclient::DSConnection& connection = session.connection();
    TSonucBilgisi& loginRecord = session.loginRecord();
    std::unique_ptr<LoginDialog> window;
};

} // namespace

TEST_F(LoginWindowTest, StartsWithTheDesignDefaultsWithoutASettingsFile)
{
    LoginDialog& login = open();
    EXPECT_EQ(login.windowTitle(), "Giriş");
    EXPECT_EQ(login.size(), QSize(368, 550));
    EXPECT_TRUE(named<QLineEdit>("userNameBox")->text().isEmpty());
    EXPECT_TRUE(named<QLineEdit>("passwordBox")->text().isEmpty());
    EXPECT_EQ(named<QLineEdit>("passwordBox")->echoMode(), QLineEdit::Password);
    EXPECT_TRUE(named<QCheckBox>("rememberBox")->isChecked());
    EXPECT_EQ(named<QPushButton>("loginButton")->text(), "Giriş");
    EXPECT_EQ(named<QPushButton>("cancelButton")->text(), "Vazgeç");
    EXPECT_FALSE(named<BusyPicture>("busyPicture")->isVisible());
    EXPECT_EQ(login.m_machineId, LoginEnvironment::kMachineId);
}

TEST_F(LoginWindowTest, EnterOnAnEmptyBoxWarnsAndSendsNothing)
{
    struct Case {
        const char* name;
        const char* box;
        const char* warning;
    };
    // Whitespace-only input counts as empty: three spaces for the name, and in the second case two
    // spaces for the password after a valid name.
    const Case cases[] = {
        {"   ", "userNameBox", "Lütfen kullanıcı adını giriniz !"},
        {"BAYI", "passwordBox", "Lütfen kullanıcı şifresini giriniz !"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.box);
        open();
        type("userNameBox", QString::fromLatin1(c.name));
        if (QByteArray(c.box) == "passwordBox")
            type("passwordBox", QStringLiteral("  "));
        QStringList warnings;
        // The warning is a QMessageBox, accepted here so the modal loop returns; it is not one of
        // the messages env records.
        ModalWatcher watcher([&](QWidget* modal) {
            if (auto* box = qobject_cast<QMessageBox*>(modal)) {
                warnings << box->text();
                EXPECT_EQ(box->button(QMessageBox::Ok)->text(), "Tamam");
                box->accept();
            }
        });
        enterIn(c.box);
        ASSERT_EQ(warnings, QStringList{QString::fromUtf8(c.warning)});
        auto* box = named<QLineEdit>(c.box);
        // Focus returns to the offending box with its whole text selected, ready to be retyped.
        EXPECT_EQ(window->focusWidget(), box);
        EXPECT_EQ(box->selectedText(), box->text());
        // Nothing was started.
        EXPECT_EQ(named<QPushButton>("loginButton")->text(), "Giriş");
        EXPECT_TRUE(named<QPushButton>("loginButton")->isEnabled());
        EXPECT_EQ(env.messages.count(), 0);
    }
}

TEST_F(LoginWindowTest, KeyboardAloneLogsIn)
{
    // Without registering the machine, the login goes to the request page instead (see the
    // unknown-machine test).
    env.registerThisMachine(QStringLiteral("BAYI"));
    LoginDialog& login = open();
    login.activateWindow();
    // Focus arrives only after the window is activated, so it is polled.
    QTRY_COMPARE_WITH_TIMEOUT(QApplication::focusWidget(), named<QLineEdit>("userNameBox"), kLimitMs);
    auto* password = named<QLineEdit>("passwordBox");

    // Name, Tab, password, Tab reaches "Giriş", Shift+Tab back, Enter.
    QTest::keyClicks(QApplication::focusWidget(), "bayi");
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    ASSERT_EQ(QApplication::focusWidget(), password) << QApplication::focusWidget()->objectName().toStdString();
    QTest::keyClicks(QApplication::focusWidget(), "1234");
    EXPECT_EQ(password->displayText(), "****");
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    // Tab order is name, password, then the login button.
    EXPECT_EQ(QApplication::focusWidget(), named<QPushButton>("loginButton"));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab, Qt::ShiftModifier);
    ASSERT_EQ(QApplication::focusWidget(), password);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);

    ASSERT_TRUE(waitForOutcome());
    EXPECT_EQ(window->result(), QDialog::Accepted);
    EXPECT_EQ(env.messages.count(), 0);
    EXPECT_EQ(loginRecord.ADI(), "BAYI");
}

TEST_F(LoginWindowTest, EnterOnAFocusedButtonPressesIt)
{
    open();
    auto* cancel = named<QPushButton>("cancelButton");
    cancel->setFocus();
    QTest::keyClick(cancel, Qt::Key_Return);
    // Enter on the focused cancel button ends the program with code 0, like a click.
    EXPECT_EQ(env.ends, QList<int>{0});
}

TEST_F(LoginWindowTest, LowerCaseTypingLogsInUpperCaseAndRemembers)
{
    env.registerThisMachine(QStringLiteral("BAYI"));
    open();
    type("userNameBox", QStringLiteral("bayi"));
    EXPECT_EQ(named<QLineEdit>("userNameBox")->text(), "BAYI");
    enterIn("userNameBox");
    EXPECT_EQ(window->focusWidget(), named<QLineEdit>("passwordBox"));
    type("passwordBox", QStringLiteral("1234"));
    enterIn("passwordBox"); // Enter in the password box logs in

    // The button is disabled at once, while the login is still under way.
    EXPECT_EQ(named<QPushButton>("loginButton")->isEnabled(), false);
    ASSERT_TRUE(waitForOutcome());
    EXPECT_EQ(window->result(), QDialog::Accepted);
    EXPECT_EQ(env.messages.count(), 0);
    EXPECT_TRUE(env.ends.isEmpty());

    EXPECT_EQ(loginRecord.ADI(), "BAYI");
    EXPECT_EQ(loginRecord.MusteriTipi(), 0);
    EXPECT_EQ(loginRecord.Disip(), "127.0.0.1");
    EXPECT_EQ(loginRecord.BILGISAYARID(), LoginEnvironment::kMachineId);
    EXPECT_EQ(loginRecord.BilgiSayarAdi(), "TESTPC");
    EXPECT_EQ(loginRecord.BilgisayarKullanici(), "tester");

    // The name in the file, the password in the keyring only.
    const QString text = settingsText();
    EXPECT_TRUE(text.contains("isim=BAYI"));
    EXPECT_FALSE(text.contains("passwordBox"));
    EXPECT_FALSE(text.contains("1234"));
    EXPECT_TRUE(text.contains(QString::fromUtf8("hatırla=1")));
    // The settings file must not be readable by group or others.
    EXPECT_EQ(QFile::permissions(LoginDialog::SettingsFile()) & (QFile::ReadGroup | QFile::ReadOther), 0);
    EXPECT_EQ(env.keys->entries.value("BAYI"), "1234");

    // The next start fills the boxes in, the password once the keyring answers.
    open();
    EXPECT_EQ(named<QLineEdit>("userNameBox")->text(), "BAYI");
    // The password comes from the keyring asynchronously, so it is polled while the name is there
    // immediately.
    EXPECT_TRUE(QTest::qWaitFor([&] { return named<QLineEdit>("passwordBox")->text() == "1234"; }, kLimitMs));
    EXPECT_TRUE(named<QCheckBox>("rememberBox")->isChecked());
}

TEST_F(LoginWindowTest, UncheckedRememberKeepsNoPasswordAndTheNextStartIsEmpty)
{
    env.registerThisMachine(QStringLiteral("BAYI"));
    // An older keyring entry that the unchecked box must remove.
    env.keys->entries.insert("BAYI", "1234"); // remembered before
    open();
    named<QCheckBox>("rememberBox")->setChecked(false);
    type("userNameBox", QStringLiteral("BAYI"));
    type("passwordBox", QStringLiteral("1234"));
    clickLogin();
    ASSERT_TRUE(waitForOutcome());
    ASSERT_EQ(window->result(), QDialog::Accepted);

    // The file is written literally, as a plain INI reader sees it; the
    // keyring forgets the password.
    const QString text = settingsText();
    EXPECT_TRUE(text.contains("[kullanici]"));
    EXPECT_TRUE(text.contains("isim=BAYI"));
    EXPECT_FALSE(text.contains("passwordBox"));
    EXPECT_TRUE(text.contains(QString::fromUtf8("hatırla=0")));
    EXPECT_TRUE(env.keys->entries.isEmpty());

    open();
    EXPECT_TRUE(named<QLineEdit>("userNameBox")->text().isEmpty());
    EXPECT_TRUE(named<QLineEdit>("passwordBox")->text().isEmpty());
    EXPECT_FALSE(named<QCheckBox>("rememberBox")->isChecked());
}

TEST_F(LoginWindowTest, RejectedCredentialsGiveTheSameMessage)
{
    // A wrong password writes nothing, nor does an inactive account's right
    // one: the server refuses both alike.
    struct Case {
        const char* user;
        const char* password;
        bool settingsWritten;
    };
    // Both refusals give the same message and leave no settings file.
    const Case cases[] = {{"BAYI", "9999", false}, {"PASIF", "1234", false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.user);
        // Removed each round so that the existence check reflects this attempt alone.
        QFile::remove(LoginDialog::SettingsFile());
        env.messages.clear();
        env.registerThisMachine(QString::fromLatin1(c.user));
        open();
        type("userNameBox", QString::fromLatin1(c.user));
        type("passwordBox", QString::fromLatin1(c.password));
        clickLogin();
        ASSERT_TRUE(waitForOutcome());
        ASSERT_EQ(env.messages.count(), 1);
        EXPECT_EQ(env.messages.last().text, kWrongCredentials);
        EXPECT_EQ(env.messages.last().type, MsgDlgType::Warning);
        EXPECT_EQ(env.messages.last().buttons, mbOK);
        EXPECT_NE(window->result(), QDialog::Accepted);
        EXPECT_TRUE(env.ends.isEmpty());
        // Try again possible.
        EXPECT_TRUE(named<QPushButton>("loginButton")->isEnabled());
        // After a refusal the button reads "Giriş!", not the initial "Giriş".
        EXPECT_EQ(named<QPushButton>("loginButton")->text(), "Giriş!");
        EXPECT_EQ(window->focusWidget(), named<QLineEdit>("userNameBox"));
        EXPECT_EQ(QFile::exists(LoginDialog::SettingsFile()), c.settingsWritten);
        EXPECT_TRUE(env.keys->entries.isEmpty());
    }
}

// Over TLS the server checks the password; with "Beni hatırla" ticked it goes
// to the keyring, and no file of the client's holds it.
TEST_F(LoginWindowTest, TheServerChecksThePasswordAndNoFileHoldsIt)
{
    const QString password = QStringLiteral("KARTAL7391");
    env.registerThisMachine(QStringLiteral("BAYI"));
    // The server knows the password in capitals; the lower-case typing still succeeding shows the
    // password box upper-cases as well.
    env.server.setPassword(QStringLiteral("BAYI"), password);
    ASSERT_TRUE(env.server.baseUrl().startsWith("https://"));
    open();
    type("userNameBox", QStringLiteral("BAYI"));
    type("passwordBox", password.toLower()); // typed as capitals
    ASSERT_TRUE(named<QCheckBox>("rememberBox")->isChecked());
    clickLogin();
    ASSERT_TRUE(waitForOutcome());
    ASSERT_EQ(window->result(), QDialog::Accepted) << env.messages.texts().join(" | ").toStdString();
    EXPECT_FALSE(connection.serverSession()->id().isEmpty()) << "the check opened the session";
    // The record carries no password, since the server did the check.
    EXPECT_TRUE(loginRecord.SIFRE().isEmpty());
    EXPECT_EQ(loginRecord.CARINO(), 1);
    EXPECT_EQ(env.keys->entries.value("BAYI"), password);

    // Walks every file under the base path, hidden ones included, looking for the password's
    // bytes.
    QDirIterator files(env.basePath(), QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
    int read = 0;
    while (files.hasNext()) {
        QFile file(files.next());
        ASSERT_TRUE(file.open(QIODevice::ReadOnly)) << file.fileName().toStdString();
        EXPECT_FALSE(file.readAll().contains(password.toUtf8())) << file.fileName().toStdString();
        ++read;
    }
    EXPECT_GE(read, 1); // ayar.ini at least
}

// A password an older version wrote into ayar.ini moves to the keyring.
TEST_F(LoginWindowTest, AnOldSettingsFilesPasswordMovesToTheKeyring)
{
    {
        QDir().mkpath(QFileInfo(LoginDialog::SettingsFile()).path());
        QFile file(LoginDialog::SettingsFile());
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        // The older layout kept the password under "sifre".
        file.write(QStringLiteral("[kullanici]\nisim=BAYI\nsifre=1234\nhatırla=1\n").toUtf8());
    }
    open();
    EXPECT_EQ(named<QLineEdit>("userNameBox")->text(), "BAYI");
    EXPECT_EQ(named<QLineEdit>("passwordBox")->text(), "1234");
    // Moving the password into the keyring is asynchronous, so it is polled.
    EXPECT_TRUE(QTest::qWaitFor([&] { return env.keys->entries.value("BAYI") == "1234"; }, kLimitMs));
    EXPECT_FALSE(settingsText().contains("passwordBox"));
    EXPECT_TRUE(settingsText().contains("isim=BAYI"));
}

// A machine without a keyring remembers the name only, and says so.
TEST_F(LoginWindowTest, WithoutAKeyringTheBoxSaysItCannotRemember)
{
    env.keys->available = false;
    env.registerThisMachine(QStringLiteral("BAYI"));
    open();
    type("userNameBox", QStringLiteral("BAYI"));
    type("passwordBox", QStringLiteral("1234"));
    clickLogin();
    ASSERT_TRUE(waitForOutcome());
    ASSERT_EQ(window->result(), QDialog::Accepted);

    open();
    auto* remember = named<QCheckBox>("rememberBox");
    // The box's text changes only after the keyring reports it is unavailable, hence the poll.
    EXPECT_TRUE(QTest::qWaitFor([&] { return remember->text().contains("yalnız kullanıcı adı"); }, kLimitMs));
    EXPECT_FALSE(remember->toolTip().isEmpty());
    EXPECT_EQ(named<QLineEdit>("userNameBox")->text(), "BAYI");
    EXPECT_TRUE(named<QLineEdit>("passwordBox")->text().isEmpty());
    EXPECT_FALSE(settingsText().contains("1234"));
}

// A server no trusted authority vouches for hears nothing, and the dealer
// reads why.
TEST_F(LoginWindowTest, AServerThatCannotBeVerifiedIsRefusedWithTheWordSertifika)
{
    // The address echo on a plain server of its own, written out as http.
    testsupport::RecordingServer echo(0, testsupport::RecordingServer::Transport::Plain);
    // The echo stays on plain http so that only the main server's certificate is in question.
    echo.setDefault("/ip.php", testsupport::ScriptedAnswer::Json("10.1.2.3", 200));
    Deployment().makerWebServer = QStringLiteral("http://127.0.0.1:%1/").arg(echo.port());
    env.registerThisMachine(QStringLiteral("BAYI"));
    open();
    type("userNameBox", QStringLiteral("BAYI"));
    type("passwordBox", QStringLiteral("1234"));
    // Trusting an unrelated authority makes the environment's server certificate unverifiable.
    ASSERT_TRUE(http::TrustAuthorityFile(testsupport::OtherAuthority()));
    clickLogin();
    const bool ended = waitForOutcome();
    // Trust is restored before any ASSERT can return early, so later tests do not inherit the
    // wrong authority.
    testsupport::TrustTestAuthority();
    ASSERT_TRUE(ended);
    ASSERT_GE(env.messages.count(), 1);
    EXPECT_TRUE(env.messages.texts().join(" ").contains("sertifika")) << env.messages.texts().join(" | ").toStdString();
    EXPECT_NE(window->result(), QDialog::Accepted);
    // The password check was never sent to the unverified server.
    EXPECT_FALSE(env.server.calledMethods().contains("GirisDogrula"));
}

// A server of the first kind has no password check of its own: it hands out
// the account with its password and the client compares, as it always did.
TEST_F(LoginWindowTest, AServerWithoutThePasswordCheckLeavesTheComparisonToTheClient)
{
    // This server answers BuyukGetir with the account including its password, and rejects
    // GirisDogrula as an unknown method.
    testsupport::RecordingServer old;
    Deployment().makerWebServer = QStringLiteral("https://127.0.0.1:%1/").arg(old.port());
    old.setDefault("/ip.php", testsupport::ScriptedAnswer::Json("10.1.2.3", 200));
    TSonucBilgisi account;
    account.setVarmi(true);
    account.setVersion(kProgramVersion);
    account.setADI("BAYI");
    account.setSIFRE("1234");
    account.setAKTIF(1);
    account.setMusteriTipi(0);
    account.setCARINO(1);
    const std::string answer =
        QJsonDocument(QJsonObject{{"result", QJsonArray{account.toJson()}}}).toJson(QJsonDocument::Compact).toStdString();
    old.setDefault("BuyukGetir", testsupport::ScriptedAnswer::Json(answer));
    old.setDefault("GirisDogrula", testsupport::ScriptedAnswer::Error("unknown method GirisDogrula"));
    connection.setPort(QString::number(old.port()));

    // Wrong password first, then the right one. Each try calls GirisDogrula once, giving the two
    // requests checked below, before the client compares.
    for (const char* password : {"9999", "1234"}) {
        SCOPED_TRACE(password);
        env.messages.clear();
        open();
        type("userNameBox", QStringLiteral("BAYI"));
        type("passwordBox", QString::fromLatin1(password));
        clickLogin();
        ASSERT_TRUE(waitForOutcome());
        const bool right = QByteArray(password) == "1234";
        EXPECT_EQ(window->result() == QDialog::Accepted, right);
        EXPECT_EQ(env.messages.texts(), right ? QStringList{} : QStringList{kWrongCredentials});
    }
    EXPECT_EQ(old.requests("GirisDogrula").size(), 2u);
}

TEST_F(LoginWindowTest, UnknownMachineOpensTheRequestPageThenEnds)
{
    open(); // this machine is not registered; the boxes stay empty
    QString requested;
    ModalWatcher watcher([&](QWidget* modal) {
        if (auto* form = qobject_cast<RequestFormDialog*>(modal)) {
            requested = form->address();
            EXPECT_EQ(form->windowTitle(), "Velkora B2B Programı İstek Formu");
            form->onCloseClicked();
        }
    });
    clickLogin();
    ASSERT_TRUE(QTest::qWaitFor([&] { return !env.ends.isEmpty(); }, kLimitMs));
    // The form address carries carino 0, a space as the percent-encoded user, and the
    // percent-encoded machine id.
    EXPECT_EQ(requested, env.server.baseUrl() + "formmailgonder.aspx?carino=0&kullanici=%20&id="
                             + QUrl::toPercentEncoding(LoginEnvironment::kMachineId));
    EXPECT_EQ(env.ends, QList<int>{0});
    EXPECT_EQ(env.messages.count(), 0); // never reached the credential check
    // No settings file is written for an unregistered machine.
    EXPECT_FALSE(QFile::exists(LoginDialog::SettingsFile()));
}

TEST_F(LoginWindowTest, ServerDownGivesTheConnectionMessageAndAllowsARetry)
{
    // The maker's address echo stays up on a server of its own.
    testsupport::ReferenceServer maker;
    Deployment().makerWebServer = maker.baseUrl();
    env.registerThisMachine(QStringLiteral("BAYI"));
    env.server.stop();
    open();
    type("userNameBox", QStringLiteral("BAYI"));
    type("passwordBox", QStringLiteral("1234"));
    clickLogin();
    ASSERT_TRUE(waitForOutcome());
    ASSERT_EQ(env.messages.count(), 1);
    EXPECT_EQ(env.messages.last().text, "Bağlantı Kurulamadı !");
    EXPECT_EQ(env.messages.last().type, MsgDlgType::Error);
    EXPECT_TRUE(named<QPushButton>("loginButton")->isEnabled());

    // With the server back the same window logs in.
    env.server.start();
    // The port is taken again from the restarted server before retrying in the same window.
    connection.setPort(QString::number(env.server.port()));
    env.messages.clear();
    clickLogin();
    ASSERT_TRUE(waitForOutcome());
    EXPECT_EQ(window->result(), QDialog::Accepted);
}

// However fetching the account fails: an error of the call in its own words,
// then "Bağlantı Kurulamadı !" once; "Giriş" usable again and the typed name
// and password kept for the next try.
class LoginFaultTest : public LoginWindowTest, public ::testing::WithParamInterface<testsupport::Fault> {};

TEST_P(LoginFaultTest, TheFailureOnceAndWhatWasTypedKept)
{
    // Each fault is played on the account fetch (BuyukGetir) of a scripted server that also serves
    // the address echo.
    const testsupport::Fault fault = GetParam();
    testsupport::RecordingServer scripted;
    scripted.setDefault("/ip.php", testsupport::ScriptedAnswer::Json("10.1.2.3", 200));
    Deployment().makerWebServer = QStringLiteral("https://127.0.0.1:%1/").arg(scripted.port());
    connection.setPort(QString::number(scripted.port()));
    testsupport::FaultPlayer faults(scripted, connection);
    faults.play(fault, "BuyukGetir");
    open();
    type("userNameBox", QStringLiteral("BAYI"));
    type("passwordBox", QStringLiteral("1234"));
    clickLogin();
    auto* login = named<QPushButton>("loginButton");
    // The login ends either by re-enabling the button or by ending the program.
    ASSERT_TRUE(QTest::qWaitFor([&] { return login->isEnabled() || !env.ends.isEmpty(); }, kLimitMs));

    QStringList shown = env.messages.texts();
    ASSERT_FALSE(shown.isEmpty());
    EXPECT_EQ(shown.takeLast(), "Bağlantı Kurulamadı !");
    EXPECT_EQ(env.messages.last().type, MsgDlgType::Error);
    // Faults where the request may have reached the server add exactly one message of their own
    // before the connection message; the others add none.
    EXPECT_EQ(shown.size(), testsupport::MayHaveArrived(fault) ? 1 : 0) << shown.join(" | ").toStdString();
    EXPECT_FALSE(shown.contains("Bağlantı Kurulamadı !"));
    EXPECT_NE(window->result(), QDialog::Accepted);
    EXPECT_TRUE(env.ends.isEmpty());
    EXPECT_EQ(named<QLineEdit>("userNameBox")->text(), "BAYI");
    EXPECT_EQ(named<QLineEdit>("passwordBox")->text(), "1234");
}

INSTANTIATE_FOR_EVERY_FAULT(LoginFaultTest);

TEST_F(LoginWindowTest, SilentAddressServiceKeepsConnectingUntilVazgec)
{
    // The echo service accepts connections and never answers: every attempt
    // runs into the read time-out and is tried again.
    QTcpServer silent;
    // Listens on a free loopback port. Accepted sockets are kept open and never answered, so the
    // client waits into its read time-out.
    ASSERT_TRUE(silent.listen(QHostAddress::LocalHost));
    int attempts = 0;
    QList<QTcpSocket*> held;
    QObject::connect(&silent, &QTcpServer::newConnection, [&] {
        while (QTcpSocket* socket = silent.nextPendingConnection()) {
            ++attempts;
            held << socket;
        }
    });
    Deployment().makerWebServer = QStringLiteral("http://127.0.0.1:%1/").arg(silent.serverPort());

    env.registerThisMachine(QStringLiteral("BAYI"));
    open();
    clickLogin();
    auto* login = named<QPushButton>("loginButton");
    EXPECT_EQ(login->text(), "Bağlanıyor...");
    EXPECT_TRUE(QTest::qWaitFor([&] { return named<BusyPicture>("busyPicture")->isRunning(); }, kLimitMs));
    // Two or more connections show the client retrying rather than giving up.
    ASSERT_TRUE(QTest::qWaitFor([&] { return attempts >= 2; }, kLimitMs));
    EXPECT_EQ(login->text(), "Bağlanıyor...");
    EXPECT_FALSE(login->isEnabled());

    QTest::mouseClick(named<QPushButton>("cancelButton"), Qt::LeftButton);
    EXPECT_EQ(env.ends, QList<int>{0});
    window.reset(); // the worker stops asking once the window is gone
    // Waits for pool threads before the held sockets are deleted below.
    QThreadPool::globalInstance()->waitForDone();
    EXPECT_EQ(env.messages.count(), 0);
    qDeleteAll(held);
}

TEST_F(LoginWindowTest, AnotherVersionOnTheServerOpensTheUpdateWindow)
{
    env.registerThisMachine(QStringLiteral("BAYI"));
    // A server version differing from the client's triggers the update window.
    env.server.setVersion(2);
    open();
    // Seen as it shows: the window may end the program before a watcher looks.
    struct ShowSpy : QObject {
        bool shown = false;
        bool eventFilter(QObject* watched, QEvent* event) override
        {
            if (event->type() == QEvent::Show && qobject_cast<UpdateDownloadDialog*>(watched))
                shown = true;
            // Returning false lets the Show event go on to the dialog.
            return false;
        }
    } spy;
    qApp->installEventFilter(&spy);
    bool& updateShown = spy.shown;
    type("userNameBox", QStringLiteral("BAYI"));
    type("passwordBox", QStringLiteral("1234"));
    clickLogin();
    ASSERT_TRUE(QTest::qWaitFor([&] { return !env.ends.isEmpty(); }, kLimitMs));
    EXPECT_TRUE(updateShown);
    EXPECT_EQ(env.ends.first(), 0);
}

TEST_F(LoginWindowTest, VazgecEndsTheProgram)
{
    open();
    QTest::mouseClick(named<QPushButton>("cancelButton"), Qt::LeftButton);
    // Cancel ends the program with exit code 0.
    EXPECT_EQ(env.ends, QList<int>{0});
}
