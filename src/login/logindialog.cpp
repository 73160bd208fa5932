/*
 * Runs the login window until it is accepted or the process ends. Construction builds the
 * controls, reads the machine id and restores the remembered name and password, moving a password
 * left in the settings file into the keyring. "Giriş" or Enter starts two background requests, the
 * external address and this machine's record. Whichever answers last starts continueLogin, which
 * has the server check the typed credentials on another worker and hands the result to
 * checkLoginRecord on the main thread. The shared m_closing flag lets workers and callbacks notice
 * that the window or program is going, and m_passwordTyped keeps a late keyring answer from
 * overwriting typed text.
 */
#include "login/logindialog.h"

#include "login/externalip.h"
#include "login/loginfetch.h"
#include "login/machineinfo.h"
#include "platform/http/webaddress.h"
#include "platform/os/inifile.h"
#include "platform/os/keyring.h"
#include "platform/os/processend.h"
#include "platform/widgets/busypicture.h"
#include "platform/widgets/passwordbox.h"
#include "platform/widgets/uppercasevalidator.h"
#include "server/background.h"
#include "server/servercall.h"
#include "server/session.h"

#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QLinearGradient>
#include <QMessageBox>
#include <QPainter>
#include <QPointer>
#include <QPushButton>
#include <QScreen>
#include <QVBoxLayout>

namespace {

// Section and keys of the settings file; loadLoginSettings reads them and saveLoginSettings writes
// the name and the remember flag back.
const QString kSection = QStringLiteral("kullanici");
const QString kNameKey = QStringLiteral("isim");
// Written by older versions; read once to move it to the keyring.
const QString kPasswordKey = QStringLiteral("sifre");
const QString kRememberKey = QStringLiteral("hatırla");

// Captions of the login button: idle, while the first two requests run, and during the credential
// check.
const QString kCaptionLogin = QStringLiteral("Giriş");
const QString kCaptionConnecting = QStringLiteral("Bağlanıyor...");
const QString kCaptionSecondStage = QStringLiteral("Giriş!");

const QString kWrongCredentials = QStringLiteral("Kullanıcı Adı ve Şifre Hatalı Lütfen Tekrar Deneyiniz !");

// A caption cell in white bold on red, placed in column 0 of the box grid beside its box.
QLabel* BoxCaption(const QString& text, QWidget* parent)
{
    auto* label = new QLabel(text, parent);
    label->setStyleSheet(QStringLiteral("background-color:#c8102e; color:white; font-weight:bold; padding:4px;"));
    return label;
}

// Selectable with the mouse, so the support telephone and mail addresses can be copied.
QLabel* ContactLine(const QString& symbol, const QString& text, QWidget* parent)
{
    auto* label = new QLabel(symbol + QStringLiteral("  ") + text, parent);
    label->setStyleSheet(QStringLiteral("color:white;"));
    label->setTextInteractionFlags(Qt::TextSelectableByMouse);
    return label;
}

// The toolkit's own warning box, as the Enter checks use it.
void ShowStandardWarning(QWidget* owner, const QString& text)
{
    // Modal through exec(): the key handler that opened it waits here until Ok is pressed, then
    // restores the focus itself.
    QMessageBox box(QMessageBox::Warning, QGuiApplication::applicationDisplayName(), text, QMessageBox::Ok, owner);
    box.setObjectName(QStringLiteral("emptyFieldWarning"));
    box.button(QMessageBox::Ok)->setText(QStringLiteral("Tamam"));
    box.exec();
}

} // namespace

// buildLayout must run before prepare, because loading the settings writes into the boxes and the
// check box it creates.
LoginDialog::LoginDialog(Session& session, LoginFollowUps followUps, QWidget* parent)
    : QDialog(parent), m_session(session), m_followUps(std::move(followUps))
{
    setObjectName(QStringLiteral("loginDialog"));
    buildLayout();
    prepare();
}

LoginDialog::~LoginDialog()
{
    // Workers hold their own copy of the shared flag, so setting it here still stops a
    // GetExternalIp loop that is retrying after the window is gone.
    m_closing->store(true);
}

QString LoginDialog::SettingsFile()
{
    return QDir(GetAppDataFolder()).filePath(QStringLiteral("ayar.ini"));
}

void LoginDialog::buildLayout()
{
    setWindowTitle(kCaptionLogin);
    // A window of its own (with a task-bar button), fixed in size.
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowCloseButtonHint);
    setFixedSize(368, 550);

    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(24, 12, 24, 16);
    column->setSpacing(10);

    busyPicture = new BusyPicture(this);
    busyPicture->setObjectName(QStringLiteral("busyPicture"));
    auto* top = new QHBoxLayout;
    top->addStretch(1);
    top->addWidget(busyPicture);
    column->addLayout(top);
    column->addStretch(1);

    rememberBox = new QCheckBox(QStringLiteral("Beni hatırla"), this);
    rememberBox->setObjectName(QStringLiteral("rememberBox"));
    rememberBox->setChecked(true);
    rememberBox->setStyleSheet(QStringLiteral("color:white; font-weight:bold;"));
    column->addWidget(rememberBox);

    auto* boxes = new QGridLayout;
    boxes->setHorizontalSpacing(0);
    boxes->setVerticalSpacing(8);
    userNameBox = new QLineEdit(this);
    userNameBox->setObjectName(QStringLiteral("userNameBox"));
    userNameBox->setAccessibleName(QStringLiteral("Kullanıcı Adı"));
    userNameBox->setValidator(new UpperCaseValidator(userNameBox));
    passwordBox = new QLineEdit(this);
    passwordBox->setObjectName(QStringLiteral("passwordBox"));
    passwordBox->setAccessibleName(QStringLiteral("Şifre"));
    passwordBox->setValidator(new UpperCaseValidator(passwordBox));
    MakePasswordBox(passwordBox); // a star per letter
    // textEdited fires only for the user's own edits, not for setText, so filling the box from the
    // file or the keyring leaves the flag false.
    connect(passwordBox, &QLineEdit::textEdited, this, [this] { m_passwordTyped = true; });
    boxes->addWidget(BoxCaption(QStringLiteral(" Kullanıcı Adı:"), this), 0, 0);
    boxes->addWidget(userNameBox, 0, 1);
    boxes->addWidget(BoxCaption(QStringLiteral(" Şifre:"), this), 1, 0);
    boxes->addWidget(passwordBox, 1, 1);
    column->addLayout(boxes);

    loginButton = new QPushButton(kCaptionLogin, this);
    loginButton->setObjectName(QStringLiteral("loginButton"));
    cancelButton = new QPushButton(QStringLiteral("Vazgeç"), this);
    cancelButton->setObjectName(QStringLiteral("cancelButton"));
    auto* buttons = new QHBoxLayout;
    for (QPushButton* button : {loginButton, cancelButton}) {
        // Enter belongs to the boxes' own handling, never to a default button.
        button->setAutoDefault(false);
        button->setDefault(false);
        button->setMinimumHeight(32);
        buttons->addWidget(button);
    }
    column->addLayout(buttons);
    column->addSpacing(24);

    const DeploymentValues& deployment = m_session.deployment();
    column->addWidget(ContactLine(QStringLiteral("☎"), deployment.supportTelephone, this));
    column->addWidget(ContactLine(QStringLiteral("✉"),
                                  deployment.supportMail1 + QStringLiteral("\n     ") + deployment.supportMail2, this));

    connect(loginButton, &QPushButton::clicked, this, &LoginDialog::onLoginClicked);
    connect(cancelButton, &QPushButton::clicked, this, &LoginDialog::onCancelClicked);
    // Key presses on these four widgets go through eventFilter first, where Enter is routed to the
    // button or to the box's own check.
    for (QWidget* watched : std::initializer_list<QWidget*>{userNameBox, passwordBox, loginButton, cancelButton})
        watched->installEventFilter(this);
    // Tab goes from the name to the password and on to "Giriş".
    setTabOrder(userNameBox, passwordBox);
    setTabOrder(passwordBox, loginButton);
    setTabOrder(loginButton, cancelButton);
    setTabOrder(cancelButton, rememberBox);
    userNameBox->setFocus();

    // Centred on the primary screen's available area after the fixed size is set; without a
    // primary screen no move is made.
    if (QScreen* screen = QGuiApplication::primaryScreen())
        move(screen->availableGeometry().center() - rect().center());
}

void LoginDialog::paintEvent(QPaintEvent*)
{
    // The background picture: the distributor's red fading into a dark band.
    QPainter painter(this);
    // The gradient spans the full height, so on the fixed 550-pixel window the stop at 0.45 falls
    // at about 248 pixels from the top.
    QLinearGradient gradient(0, 0, 0, height());
    gradient.setColorAt(0.0, QColor(0x8b, 0x0a, 0x1f));
    gradient.setColorAt(0.45, QColor(0xc8, 0x10, 0x2e));
    gradient.setColorAt(1.0, QColor(0x2b, 0x2b, 0x2b));
    painter.fillRect(rect(), gradient);
    painter.setPen(Qt::white);
    QFont title = font();
    title.setPixelSize(30);
    title.setBold(true);
    painter.setFont(title);
    // The title sits in a 60-pixel band starting 60 pixels from the top, centred across the full
    // width.
    painter.drawText(QRect(0, 60, width(), 60), Qt::AlignCenter, QStringLiteral("Velkora B2B"));
}

void LoginDialog::prepare()
{
    // Read once here and reused by both server calls, the request form and the renewal data.
    m_machineId = GetMachineId();
    loadLoginSettings();
}

void LoginDialog::loadLoginSettings()
{
    IniFile ini(SettingsFile());
    if (!ini.exists())
        return; // the design defaults: empty boxes, box checked
    rememberBox->setChecked(ini.readBool(kSection, kRememberKey, true));
    const QString user = ini.readString(kSection, kNameKey);
    // A password an older version wrote into the file leaves it, for the keyring.
    const QString written = ini.readString(kSection, kPasswordKey);
    // hasKey also catches a key that is present but empty: it is removed and saved, but only a
    // non-empty value goes to the keyring, and only when remembering is on and a name is known. An
    // empty "sifre" beside the name "ALI" just disappears from the file.
    if (!written.isEmpty() || ini.hasKey(kSection, kPasswordKey)) {
        ini.removeKey(kSection, kPasswordKey);
        ini.save();
        if (!written.isEmpty() && rememberBox->isChecked() && !user.isEmpty())
            keyring::Current().write(user, written, this, [this](bool kept) {
                if (!kept)
                    showKeyringMissing();
            });
    }
    // With remembering off both boxes stay empty, even when the file holds a name.
    if (!rememberBox->isChecked())
        return;
    userNameBox->setText(user);
    // A password taken from the file is shown at once, without waiting for the keyring write
    // above, and the keyring is not read.
    if (!written.isEmpty()) {
        passwordBox->setText(written);
        return;
    }
    if (!user.isEmpty())
        fillRememberedPassword(user);
}

void LoginDialog::fillRememberedPassword(const QString& user)
{
    // The keyring answers later through the callback. The password is filled in only if none was
    // typed meanwhile and the name box still holds the same name, so changing the name before the
    // answer keeps that user's password out.
    keyring::Current().read(user, this, [this, user](keyring::Read answer) {
        if (!answer.available) {
            showKeyringMissing();
            return;
        }
        if (answer.password && !m_passwordTyped && userNameBox->text() == user)
            passwordBox->setText(*answer.password);
    });
}

void LoginDialog::showKeyringMissing()
{
    // Only the caption and tooltip change; the box stays checked and the name is still remembered.
    rememberBox->setText(QStringLiteral("Beni hatırla (yalnız kullanıcı adı)"));
    rememberBox->setToolTip(QStringLiteral("Bu bilgisayarda şifrenin güvenle saklanacağı bir anahtarlık bulunamadı: "
                                           "şifre hatırlanamaz, her girişte yazılır."));
}

void LoginDialog::saveLoginSettings()
{
    // The name and the box's state go into the file; the password never
    // does: when it is to be remembered, the desktop's keyring keeps it.
    IniFile ini(SettingsFile());
    // && stops at the first failed write, so a name that cannot be written leaves the remember
    // flag unwritten too, and no save is attempted.
    const bool written = ini.writeString(kSection, kNameKey, userNameBox->text())
        && ini.writeBool(kSection, kRememberKey, rememberBox->isChecked());
    // Removed on every save, so a password written by older versions does not survive in the file.
    ini.removeKey(kSection, kPasswordKey);
    // The write's callback is tied to the application object rather than this window, which
    // accept() may close before the keyring answers; its result is ignored. Unchecking the box
    // removes any password stored under the typed name.
    if (rememberBox->isChecked())
        keyring::Current().write(userNameBox->text(), passwordBox->text(), qApp, [](bool) {});
    else
        keyring::Current().remove(userNameBox->text());
    QString error;
    // A failed write gives the invalid-character text; otherwise save() either succeeds and
    // returns or fills error with its own reason for the warning.
    if (!written)
        error = QStringLiteral("geçersiz karakter");
    else if (ini.save(&error))
        return;
    // Not remembering costs the user nothing but typing; say so and go on.
    ShowMessageDialog(QStringLiteral("Giriş bilgileri kaydedilemedi: ") + error, MsgDlgType::Warning, mbOK, mbOK);
}

bool LoginDialog::eventFilter(QObject* watched, QEvent* event)
{
    // Enter is consumed on either button even when it is disabled, so it never reaches the
    // dialog's own key handling.
    if (event->type() == QEvent::KeyPress && (watched == loginButton || watched == cancelButton)) {
        // Enter on a focused button presses it, as Space does.
        auto* key = static_cast<QKeyEvent*>(event);
        if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) {
            auto* button = static_cast<QPushButton*>(watched);
            if (button->isEnabled())
                button->click();
            return true;
        }
    }
    // Every key on the boxes goes to the handlers, which ignore all but Enter; only Enter is then
    // consumed.
    if (event->type() == QEvent::KeyPress && (watched == userNameBox || watched == passwordBox)) {
        auto* key = static_cast<QKeyEvent*>(event);
        if (watched == userNameBox)
            onUserNameKeyPressed(key);
        else
            onPasswordKeyPressed(key);
        // Keys other than Enter go on to the box untouched (Tab moves on once).
        return key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter;
    }
    return QDialog::eventFilter(watched, event);
}

bool LoginDialog::enterIn(QLineEdit* box, const QString& emptyWarning, QKeyEvent* event)
{
    if (event->key() != Qt::Key_Return && event->key() != Qt::Key_Enter)
        return true; // not ours: nothing more to do here
    // trimmed() makes a box of spaces count as empty; the beep and warning come before the focus
    // returns with the text selected.
    if (box->text().trimmed().isEmpty()) {
        QApplication::beep();
        ShowStandardWarning(this, emptyWarning);
        box->selectAll();
        box->setFocus();
        return true;
    }
    return false;
}

void LoginDialog::onUserNameKeyPressed(QKeyEvent* event)
{
    if (enterIn(userNameBox, QStringLiteral("Lütfen kullanıcı adını giriniz !"), event))
        return;
    // Enter on a filled name box moves to the password with its text selected, so typing replaces
    // a remembered password.
    passwordBox->selectAll();
    passwordBox->setFocus();
}

void LoginDialog::onPasswordKeyPressed(QKeyEvent* event)
{
    if (enterIn(passwordBox, QStringLiteral("Lütfen kullanıcı şifresini giriniz !"), event))
        return;
    // While a stage runs "Giriş" is disabled; Enter must not start a second login beside it.
    if (loginButton->isEnabled())
        onLoginClicked();
}

void LoginDialog::onLoginClicked()
{
    // The button stays disabled until backToIdle or the empty-address path enables it again; Enter
    // in the password box checks this.
    loginButton->setText(kCaptionConnecting);
    loginButton->setEnabled(false);
    busyPicture->start();

    // The external address and what the server knows of this machine go out
    // at once; the second stage starts when both are in.
    struct Stages {
        std::optional<QString> ip;
        std::optional<LoginFetch> machine;
    };
    // The two answers meet in this shared block, kept alive by both callbacks. Each stores its
    // part and calls bothIn: the first to arrive finds the other missing and returns, and the
    // second starts continueLogin, so arrival order does not matter.
    auto stages = std::make_shared<Stages>();
    auto bothIn = [this, stages] {
        // Once the flag is set, both answers are dropped.
        if (m_closing->load() || !stages->ip || !stages->machine)
            return;
        loginButton->setText(kCaptionSecondStage);
        continueLogin(*stages->ip, std::move(*stages->machine));
    };
    // GetExternalIp retries until an address comes or the flag is set, so this answer may come
    // only after repeated pauses; a cancelled lookup yields an empty string.
    Async([closing = m_closing] { return ::GetExternalIp(*closing); })->Await([stages, bothIn](QString ip) {
        stages->ip = std::move(ip);
        bothIn();
    }, this);
    // The worker gets a clone of the session's call target and a copy of the machine id, and reads
    // no window state off the main thread.
    Async([target = CallTarget::CloneOf(m_session), machineId = m_machineId] {
        return FetchMachineRecordFor(target, machineId);
    })->Await([stages, bothIn](LoginFetch machine) {
        stages->machine = std::move(machine);
        bothIn();
    }, this);
}

void LoginDialog::continueLogin(const QString& ip, LoginFetch fetched)
{
    // A blank address stops here, before any credential check, and the button is enabled for
    // another try.
    if (ip.trimmed().isEmpty()) {
        busyPicture->stop();
        ShowMessageDialog(QStringLiteral("Bağlantı Kurulamıyor Lütfen Tekrar Deneyiniz !"), MsgDlgType::Error, mbOK,
                          mbOK);
        loginButton->setEnabled(true);
        return;
    }
    // The session's record takes the address now; the fetched record gets it below, since
    // FetchMachineRecordFor stamped an empty one.
    m_session.loginRecord().setDisip(ip);

    // The record comes back to the window; the session's record is written
    // here, on the main thread.
    auto finish = [this](LoginFetch checked) {
        if (m_closing->load())
            return;
        // A failure text from either call is shown first, then checkLoginRecord shows its own
        // message; the session's record is replaced only when a record came back.
        if (!checked.failure.isEmpty())
            ShowMessageDialog(checked.failure, MsgDlgType::Custom, mbOK, mbOK);
        if (checked.record)
            m_session.loginRecord().copyFrom(*checked.record);
        checkLoginRecord(checked);
    };
    if (fetched.record)
        fetched.record->setDisip(ip);
    // With no record, or a machine the server does not know, the credential check is skipped:
    // finish runs at once on the main thread with check left at NotAsked.
    if (!fetched.record || !fetched.record->Varmi()) {
        finish(std::move(fetched));
        return;
    }
    // The typed name and password are copied when the check starts, so edits made while it runs do
    // not change what the server compares.
    Async([fetched = std::move(fetched), target = CallTarget::CloneOf(m_session), machineId = m_machineId,
           user = userNameBox->text(), password = passwordBox->text()]() mutable {
        CheckCredentialsFor(fetched, target, machineId, user, password);
        return fetched;
    })->Await(finish, this);
}

void LoginDialog::checkLoginRecord(const LoginFetch& fetched)
{
    // The busy picture stops on every path out of the check.
    busyPicture->stop();
    const TSonucBilgisi& Bilgim = m_session.loginRecord();
    // A failed lookup, or a check that could not be made, ends in the connection message with the
    // button enabled again.
    if (!fetched.record || fetched.check == LoginFetch::Check::Failed) {
        ShowMessageDialog(QStringLiteral("Bağlantı Kurulamadı !"), MsgDlgType::Error, mbOK, mbOK);
        backToIdle();
        return;
    }
    // A differing version runs the update callback before anything else is checked; the checks
    // below go on only if that call returns.
    if (Bilgim.Version() != kProgramVersion)
        startUpdateDownload(); // ends the process once the set-up has started
    if (!Bilgim.Varmi()) {
        // An unknown machine goes to the registration request, whatever was typed.
        showRequestForm(m_session.deployment().webSite);
        // The process ends with code 0, so nothing typed is checked for an unknown machine.
        processend::EndProcessNow(0);
        return;
    }
    switch (fetched.check) {
    case LoginFetch::Check::Passed:
        // The server checked the password and opened the login's session.
        m_session.loginRecord().copyFrom(*fetched.account);
        m_session.keepLoginForRenewal(m_machineId, userNameBox->text(), passwordBox->text());
        saveLoginSettings();
        acceptLogin();
        return;
    // The server's own words are shown, and the window returns to idle for another try.
    case LoginFetch::Check::Refused:
        ShowMessageDialog(fetched.refusal, MsgDlgType::Warning, mbOK, mbOK);
        backToIdle();
        return;
    // These fall through to the comparison below; Failed has already returned above.
    case LoginFetch::Check::NotOffered:
    case LoginFetch::Check::NotAsked:
    case LoginFetch::Check::Failed:
        break;
    }
    // A server of the first kind hands out the account with its password and
    // leaves the comparison to the client. A record without a name is nobody's.
    if (Bilgim.ADI().isEmpty() || userNameBox->text() != Bilgim.ADI() || passwordBox->text() != Bilgim.SIFRE()) {
        // The comparison is exact and case-sensitive: typed "ALI" against a stored "Ali" is
        // rejected, and an empty stored name rejects whatever was typed.
        rejectCredentials();
        return;
    }
    // Settings are saved once name and password match, before the active flag is checked, so an
    // account whose AKTIF is not 1 is remembered yet refused.
    saveLoginSettings();
    if (Bilgim.AKTIF() != 1) {
        rejectCredentials();
        return;
    }
    acceptLogin();
}

void LoginDialog::acceptLogin()
{
    const TSonucBilgisi& Bilgim = m_session.loginRecord();
    // Customer types 1 and 2 must choose a customer first; if none is chosen the process ends and
    // accept() is not reached. Other types are accepted at once.
    if ((Bilgim.MusteriTipi() == 1 || Bilgim.MusteriTipi() == 2) && !openCustomerSelection())
        return;
    accept();
}

void LoginDialog::rejectCredentials()
{
    ShowMessageDialog(kWrongCredentials, MsgDlgType::Warning, mbOK, mbOK);
    backToIdle();
}

void LoginDialog::backToIdle()
{
    // The button is enabled and the name is selected, so the next attempt starts from the name
    // box.
    loginButton->setEnabled(true);
    userNameBox->selectAll();
    userNameBox->setFocus();
}

void LoginDialog::startUpdateDownload()
{
    // Without the callback nothing happens and the checks continue.
    if (m_followUps.downloadUpdate)
        m_followUps.downloadUpdate(m_session, m_session.loginRecord().Version(), this);
}

void LoginDialog::showRequestForm(const QString& webAddress)
{
    // The page's query gets carino 0, kullanici as a single space and the machine id; without the
    // callback no page opens, and checkLoginRecord ends the process either way.
    if (m_followUps.openRequestForm)
        m_followUps.openRequestForm(http::WebAddress(webAddress + QStringLiteral("formmailgonder.aspx"),
                                                     {{QStringLiteral("carino"), QStringLiteral("0")},
                                                      {QStringLiteral("kullanici"), QStringLiteral(" ")},
                                                      {QStringLiteral("id"), m_machineId}}),
                                    this);
}

bool LoginDialog::openCustomerSelection()
{
    // A missing callback counts as no customer chosen; both cases end the process with code 0.
    if (m_followUps.chooseCustomer && m_followUps.chooseCustomer(m_session, this))
        return true;
    processend::EndProcessNow(0);
    return false;
}

void LoginDialog::onCancelClicked()
{
    // The flag is set before the process ends, for workers still running.
    m_closing->store(true);
    processend::EndProcessNow(0);
}
