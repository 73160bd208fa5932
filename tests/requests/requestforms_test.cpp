// The password-change request and the mail to the distributor against the
// reference server, which keeps what it receives; the mail window's send in
// the background against a scripted one.
#include "database.h"
#include "platform/os/waits.h"
#include "platform/widgets/busymark.h"
#include "requests/passwordrequestdialog.h"
#include "requests/maildialog.h"
#include "server/customerrecords.h"
#include "server/servermethodsclient.h"
#include "server/session.h"
#include "support/faults.h"
#include "support/heldcall.h"
#include "support/loginenvironment.h"
#include "support/recordingserver.h"
#include "support/workers.h"

#include <gtest/gtest.h>

#include <QJsonDocument>
#include <QJsonObject>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>

#include <memory>

using testsupport::LoginEnvironment;

namespace {

// What the reference server received, oldest first: the method and its fields.
std::vector<std::pair<QString, QJsonObject>> StoredMails(const QString& databaseFile)
{
    // Reads the reference server's database file directly; ordering by ID gives oldest first, and
    // each ALANLAR text is parsed as a JSON object, empty when it does not parse.
    appserver::Connection db(databaseFile);
    std::vector<std::pair<QString, QJsonObject>> mails;
    for (const auto& row : db.query(QStringLiteral("SELECT METOT, ALANLAR FROM mail ORDER BY ID")))
        mails.emplace_back(row[0].toString(), QJsonDocument::fromJson(row[1].toString().toUtf8()).object());
    return mails;
}

class RequestFormsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Points the session at the reference server on loopback at the port it bound.
        session.connection().setHostName(QStringLiteral("127.0.0.1"));
        session.connection().setPort(QString::number(env.server.port()));
    }

    // The login record of the account (the dealer unless named) this machine is registered to.
    void registerDealer(const QString& user = QStringLiteral("BAYI"))
    {
        // Registers this machine to the account, logs in through the server methods client with
        // the machine id and password, copies the answered record into the session, then closes
        // the connection so each dialog opens its own.
        env.registerThisMachine(user);
        ServerMethodsClient proxy(session.connection());
        const auto record = proxy.GirisDogrula(QString::fromLatin1(LoginEnvironment::kMachineId), user, "1234");
        // A failed ASSERT here returns from this helper only; the calling test goes on.
        ASSERT_TRUE(record && record->Varmi());
        session.loginRecord().copyFrom(*record);
        session.connection().close();
    }

    LoginEnvironment env;
    Session session;
};

} // namespace

TEST_F(RequestFormsTest, PasswordRequestOpensWithTheMachineAndTheCompanyTheServerKnows)
{
    registerDealer();
    PasswordRequestDialog window(session);
    // The dialog fills its boxes in the background; isBusy is polled until that has finished.
    ASSERT_TRUE(testsupport::WaitUntil([&] { return !window.isBusy(); }));
    EXPECT_EQ(window.windowTitle(), "Şifre Değiştirme İsteği");
    EXPECT_EQ(window.machineIdLabel->text(), QStringLiteral("Bilgisayar ID: ") + LoginEnvironment::kMachineId);
    EXPECT_EQ(window.companyBox->text(), session.loginRecord().CariAdi());
    EXPECT_EQ(window.userNameBox->text(), "BAYI");
    EXPECT_FALSE(window.address1Box->text().isEmpty());
    EXPECT_FALSE(window.phoneBox->text().isEmpty());
    EXPECT_TRUE(window.contactBox->text().isEmpty());
    EXPECT_TRUE(window.passwordBox->text().isEmpty());
    // The password box starts blank and shows its text in clear.
    EXPECT_EQ(window.passwordBox->echoMode(), QLineEdit::Normal);
    // A registered machine opens the form without any message box.
    EXPECT_EQ(env.messages.count(), 0);
}

TEST_F(RequestFormsTest, PasswordRequestChecksItsBoxesInOrder)
{
    // No registerDealer here: the boxes are cleared anyway, so only the validation order matters.
    PasswordRequestDialog window(session);
    ASSERT_TRUE(testsupport::WaitUntil([&] { return !window.isBusy(); }));
    window.show();
    QLineEdit* const boxes[] = {window.companyBox, window.address1Box, window.districtBox, window.cityBox, window.phoneBox,
                                window.contactBox, window.userNameBox, window.passwordBox, window.mailBox};
    for (QLineEdit* box : boxes)
        box->clear();

    // All blank: the company name first.
    env.messages.clear();
    // Validation stops at the first empty box, shows one message and moves focus there.
    window.onSendClicked();
    ASSERT_TRUE(testsupport::WaitUntil([&] { return !window.isBusy(); }));
    ASSERT_EQ(env.messages.count(), 1);
    EXPECT_EQ(env.messages.last().text, "Firma Adı boş olamaz !");
    EXPECT_EQ(window.focusWidget(), window.companyBox);

    // Only spaces count as empty.
    window.companyBox->setText("Işık Oto");
    window.address1Box->setText("Atatürk Cad. 5");
    window.districtBox->setText("Çankaya");
    window.cityBox->setText("Ankara");
    // A box of spaces only is treated as empty; instead of only taking focus, its spaces are
    // selected.
    window.phoneBox->setText("   ");
    env.messages.clear();
    window.onSendClicked();
    ASSERT_TRUE(testsupport::WaitUntil([&] { return !window.isBusy(); }));
    ASSERT_EQ(env.messages.count(), 1);
    EXPECT_EQ(env.messages.last().text, "Telefon  boş olamaz !");
    EXPECT_EQ(window.phoneBox->selectedText(), "   ");

    // Password and mail both empty: only the password is named.
    window.phoneBox->setText("0312 555 00 00");
    window.contactBox->setText("Ayşe Işık");
    window.userNameBox->setText("BAYI");
    env.messages.clear();
    window.onSendClicked();
    ASSERT_TRUE(testsupport::WaitUntil([&] { return !window.isBusy(); }));
    ASSERT_EQ(env.messages.count(), 1);
    // With password and mail both empty the message names the password alone, and focus goes to
    // its box.
    EXPECT_EQ(env.messages.last().text, "Şifre  boş olamaz !");
    EXPECT_EQ(window.focusWidget(), window.passwordBox);
    // No request reaches the server while any box is refused.
    EXPECT_TRUE(StoredMails(env.server.databaseFile()).empty());
}

TEST_F(RequestFormsTest, PasswordRequestIsSentAsTypedEachTime)
{
    registerDealer();
    PasswordRequestDialog window(session);
    ASSERT_TRUE(testsupport::WaitUntil([&] { return !window.isBusy(); }));
    window.show();
    // Leading and trailing spaces in the contact must reach the server untouched.
    window.contactBox->setText("  Ayşe Işık  ");
    window.passwordBox->setText("yeni şifre");
    window.mailBox->setText("ayse@isikoto.com.tr");
    window.onSendClicked();
    ASSERT_TRUE(testsupport::WaitUntil([&] { return !window.isBusy(); }));
    // A second press sends again; the window stays open, so two rows are stored and two
    // confirmations shown.
    window.onSendClicked();
    ASSERT_TRUE(testsupport::WaitUntil([&] { return !window.isBusy(); }));
    ASSERT_EQ(env.messages.count(), 2);
    EXPECT_EQ(env.messages.last().text, "İsteğiniz Gönderildi!");
    EXPECT_TRUE(window.isVisible()); // the window stays

    const auto mails = StoredMails(env.server.databaseFile());
    ASSERT_EQ(mails.size(), 2u);
    const QJsonObject& sent = mails.back().second;
    // The method name the server recorded for the password-change request.
    EXPECT_EQ(mails.back().first, "MailGonserCari");
    EXPECT_EQ(sent.value("baslik").toString(), "Şifre Değiştirme İsteği");
    EXPECT_EQ(sent.value("idsi").toString(), LoginEnvironment::kMachineId);
    EXPECT_EQ(sent.value("yetkili").toString(), "  Ayşe Işık  ");
    EXPECT_EQ(sent.value("firmaadi").toString(), session.loginRecord().CariAdi());
    // The new password the dealer asks for is kept as its hash only.
    EXPECT_TRUE(sent.value("sifre").toString().startsWith("$argon2id$")) << sent.value("sifre").toString().toStdString();
}

TEST(MessageLines, CommaSeparatedWithQuotesWhereNeeded)
{
    struct Case {
        QStringList lines;
        const char* encoded;
    } cases[] = {
        {{"Merhaba"}, "Merhaba"},
        {{"Fren balatası", "lazım"}, "\"Fren balatası\",lazım"},
        {{"VK100,VK200"}, "\"VK100,VK200\""},
        {{"12\" jant"}, "\"12\"\" jant\""},
        {{"", "ikinci"}, ",ikinci"},
        {{"sekme\tvar"}, "\"sekme\tvar\""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(EncodeMessageLines(c.lines), QString::fromUtf8(c.encoded)) << c.encoded;
}

TEST_F(RequestFormsTest, MailChecksSubjectThenMessageAndSendsEachTime)
{
    registerDealer();
    MailDialog window(session);
    window.show();
    window.subjectBox->setText("   ");
    window.messageEdit->setPlainText("Merhaba");
    // The mail dialog checks its boxes before sending, so the message is there right after the
    // click with no wait.
    window.onSendClicked();
    ASSERT_EQ(env.messages.count(), 1);
    EXPECT_EQ(env.messages.last().text, "Lütfen Başlık Giriniz !");
    EXPECT_EQ(window.focusWidget(), window.subjectBox);

    window.subjectBox->setText("Sipariş hakkında");
    // A message of blank lines only is refused, and focus moves to the message editor.
    window.messageEdit->setPlainText("\n  \n\n");
    window.onSendClicked();
    EXPECT_EQ(env.messages.last().text, "Lütfen Konu Giriniz !");
    EXPECT_EQ(window.focusWidget(), window.messageEdit);

    window.messageEdit->setPlainText("Siparişim\nVK100,VK200 ne zaman gelir?");
    // The send runs in the background; sendFinished carries a flag that is false on success and
    // true on failure.
    QSignalSpy finished(&window, &MailDialog::sendFinished);
    window.onSendClicked();
    ASSERT_TRUE(finished.wait(30000));
    window.onSendClicked();
    ASSERT_TRUE(finished.wait(30000));
    // The first send succeeded too; two presses gave two stored mails.
    EXPECT_EQ(finished.at(0).at(0).toBool(), false);
    EXPECT_EQ(env.messages.last().text, "Mail Gönderildi !");

    const auto mails = StoredMails(env.server.databaseFile());
    ASSERT_EQ(mails.size(), 2u);
    const QJsonObject& sent = mails.back().second;
    EXPECT_EQ(mails.back().first, "MailGonserCariNormal");
    EXPECT_EQ(sent.value("baslik").toString(), "Sipariş hakkında");
    // The two message lines joined by EncodeMessageLines; the second holds a comma and spaces, so
    // it is quoted.
    EXPECT_EQ(sent.value("konu").toString(), "Siparişim,\"VK100,VK200 ne zaman gelir?\"");
    EXPECT_EQ(sent.value("firmaadi").toString(), session.loginRecord().CariAdi());
    // The kargoambar field is sent, and sent empty.
    EXPECT_EQ(sent.value("kargoambar").toString(), "");
}

// A salesperson's machine belongs to no customer: the server answers the
// account's own name and mail and the distributor's firm data, so the
// password form opens filled and the mail goes through.
TEST_F(RequestFormsTest, ASalespersonsMailAndPasswordRequestReachTheServer)
{
    registerDealer(QStringLiteral("SATICI"));
    PasswordRequestDialog request(session);
    ASSERT_TRUE(testsupport::WaitUntil([&] { return !request.isBusy(); }));
    EXPECT_EQ(request.userNameBox->text(), "SATICI");
    // The address, district, city and phone come from the distributor's firm data the server
    // answers for this account.
    EXPECT_EQ(request.address1Box->text(), QStringLiteral("İkitelli OSB Atatürk Bulvarı No:112"));
    EXPECT_EQ(request.districtBox->text(), QStringLiteral("Başakşehir"));
    EXPECT_EQ(request.cityBox->text(), QStringLiteral("İstanbul"));
    EXPECT_EQ(request.phoneBox->text(), QStringLiteral("0212 555 40 40"));
    EXPECT_EQ(env.messages.count(), 0);

    MailDialog window(session);
    window.show();
    window.subjectBox->setText(QStringLiteral("Müşteri ziyareti"));
    window.messageEdit->setPlainText(QStringLiteral("Yarın Ankara bayisine uğruyorum."));
    QSignalSpy finished(&window, &MailDialog::sendFinished);
    window.onSendClicked();
    ASSERT_TRUE(finished.wait(30000));
    EXPECT_FALSE(finished.at(0).at(0).toBool());
    ASSERT_GE(env.messages.count(), 1);
    EXPECT_EQ(env.messages.last().text, "Mail Gönderildi !");

    const auto mails = StoredMails(env.server.databaseFile());
    // Only the mail is stored; opening the password form sent nothing.
    ASSERT_EQ(mails.size(), 1u);
    const QJsonObject& sent = mails.back().second;
    EXPECT_EQ(sent.value("baslik").toString(), QStringLiteral("Müşteri ziyareti"));
    EXPECT_EQ(sent.value("kullaniciadi").toString(), "SATICI");
    EXPECT_EQ(sent.value("mail").toString(), "satici@ornek.com.tr");
    EXPECT_EQ(sent.value("firmaadi").toString(), QStringLiteral("Velkora Otomotiv Dağıtım A.Ş."));
    EXPECT_EQ(sent.value("yetkili").toString(), QStringLiteral("Murat Erdem"));
}

TEST_F(RequestFormsTest, MailFromAMachineWithoutACustomerFails)
{
    // Without registerDealer the send fails: the flag is true, one failure message shows and
    // nothing is stored.
    MailDialog window(session); // this machine is registered to nobody
    window.subjectBox->setText("Konu");
    window.messageEdit->setPlainText("Metin");
    QSignalSpy finished(&window, &MailDialog::sendFinished);
    window.onSendClicked();
    ASSERT_TRUE(finished.wait(30000));
    EXPECT_TRUE(finished.at(0).at(0).toBool());
    EXPECT_EQ(env.messages.last().text, "Mail Göndermede Hata\r\nLütfen Tekrar Deneyin !");
    EXPECT_TRUE(StoredMails(env.server.databaseFile()).empty());
}

// A server that holds the mail's answer until the test lets it go.
class MailSendTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The waits handler is replaced with one that does nothing, and restored in TearDown.
        waits::SetHandler([](int) {});
        TMobilCariBilgisi cari;
        cari.setCARIADI(QStringLiteral("Işık Oto"));
        // The customer lookup answers one record with only the company name set.
        server.setDefault("MobilCariBilgisiGetir",
                          testsupport::ScriptedAnswer::Json(
                              "{\"result\":[" + QJsonDocument(cari.toJson()).toJson(QJsonDocument::Compact).toStdString() + "]}"));
        server.setDefault("MailGonserCariNormal", testsupport::ScriptedAnswer::Json("{\"result\":[1]}"));
        // Answers to the mail method are held until a test enqueues one, which lets a test look at
        // the dialog while its send is in flight.
        server.setHold("MailGonserCariNormal", 60000);
        session.connection().setHostName(QStringLiteral("127.0.0.1"));
        session.connection().setPort(QString::number(server.port()));
        window = std::make_unique<MailDialog>(session);
        window->show();
        window->subjectBox->setText("Konu");
        window->messageEdit->setPlainText("Metin");
    }
    void TearDown() override
    {
        // Order matters: the window goes first, then a held request is answered so a background
        // worker still waiting can end, then all workers are awaited before the waits handler is
        // restored.
        window.reset();
        server.enqueue("MailGonserCariNormal", testsupport::ScriptedAnswer::Json("{\"result\":[1]}"));
        testsupport::WaitForWorkers();
        waits::SetHandler({});
    }

    bool waitForSend()
    {
        // True once exactly one mail request has reached the server, meaning the send is in flight
        // and held.
        return QTest::qWaitFor([&] { return server.requests("MailGonserCariNormal").size() == 1; }, 30000);
    }

    testsupport::RecordingServer server;
    ScriptedMessages messages;
    Session session;
    std::unique_ptr<MailDialog> window;
};

TEST_F(MailSendTest, KapatWaitsWhileTheMailIsOnItsWay)
{
    QSignalSpy finished(window.get(), &MailDialog::sendFinished);
    window->onSendClicked();
    ASSERT_TRUE(waitForSend());
    // While the mail is in flight the send button is disabled and the close button leaves the
    // window open.
    EXPECT_FALSE(window->sendButton->isEnabled());
    window->closeButton->click();
    EXPECT_TRUE(window->isVisible());

    server.enqueue("MailGonserCariNormal", testsupport::ScriptedAnswer::Json("{\"result\":[1]}"));
    ASSERT_TRUE(finished.wait(30000));
    EXPECT_EQ(messages.last().text, "Mail Gönderildi !");
    // Once the answer arrives, send is usable again and close hides the window.
    EXPECT_TRUE(window->sendButton->isEnabled());
    window->closeButton->click();
    EXPECT_FALSE(window->isVisible());
}

TEST_F(MailSendTest, AWindowClosedDuringTheSendHearsNothingOfIt)
{
    window->onSendClicked();
    ASSERT_TRUE(waitForSend());
    // Destroying the window mid-send: releasing the held answer afterwards must show no message at
    // all.
    window.reset(); // closed through its frame and gone
    server.enqueue("MailGonserCariNormal", testsupport::ScriptedAnswer::Json("{\"result\":[1]}"));
    testsupport::WaitForWorkers();
    QCoreApplication::processEvents();
    EXPECT_EQ(messages.count(), 0);
}

// However sending the mail fails: the Part's messages once each, the mail
// sent at most once, subject and message kept, "Gönder" usable again.
class MailFaultTest : public MailSendTest, public ::testing::WithParamInterface<testsupport::Fault> {};

TEST_P(MailFaultTest, TheFailureMessageOnceAndTheMailKept)
{
    using testsupport::Fault;
    const Fault fault = GetParam();
    // The hold from SetUp is set to 0, so the mail request is not held while the fault plays.
    server.setHold("MailGonserCariNormal", 0);
    testsupport::FaultPlayer faults(server, session.connection());
    // The fault is set up before the window is rebuilt, so the window's copy of the connection
    // carries it.
    faults.play(fault, "MailGonserCariNormal");
    // The window works on a copy of the connection taken when it opens.
    window = std::make_unique<MailDialog>(session);
    window->show();
    window->subjectBox->setText("Konu");
    window->messageEdit->setPlainText("Metin");
    QSignalSpy finished(window.get(), &MailDialog::sendFinished);
    window->onSendClicked();
    ASSERT_TRUE(finished.wait(30000));

    const QString failed = QStringLiteral("Mail Göndermede Hata\r\nLütfen Tekrar Deneyin !");
    // A fault after which the request may have reached the server shows only the send failure;
    // otherwise the connection message comes first, then the send failure.
    const QStringList expected = testsupport::MayHaveArrived(fault)
                                     ? QStringList{failed}
                                     : QStringList{QStringLiteral("Bağlantı Kurulamıyor Lütfen Tekrar Deneyin ...!"), failed};
    EXPECT_EQ(messages.texts(), expected);
    // The mail reaches the server at most once, and only when the fault lets it arrive.
    EXPECT_EQ(server.requests("MailGonserCariNormal").size(), testsupport::MayHaveArrived(fault) ? 1u : 0u);
    EXPECT_EQ(window->subjectBox->text(), "Konu");
    EXPECT_EQ(window->messageEdit->toPlainText(), "Metin");
    EXPECT_TRUE(window->sendButton->isEnabled());
}

INSTANTIATE_FOR_EVERY_FAULT(MailFaultTest);

// However sending the password-change request fails: nothing confirmed, at
// most one request, the window open with every box as typed.
class PasswordRequestFaultTest : public MailSendTest, public ::testing::WithParamInterface<testsupport::Fault> {};

TEST_P(PasswordRequestFaultTest, NoConfirmationAndTheBoxesKept)
{
    using testsupport::Fault;
    const Fault fault = GetParam();
    testsupport::FaultPlayer faults(server, session.connection());
    faults.play(fault, "MailGonserCari");
    PasswordRequestDialog form(session); // with the connection down it opens with the connection message
    ASSERT_TRUE(testsupport::WaitUntil([&] { return !form.isBusy(); }));
    form.show();
    for (QLineEdit* box : {form.companyBox, form.address1Box, form.districtBox, form.cityBox, form.phoneBox, form.contactBox,
                           form.userNameBox, form.passwordBox, form.mailBox})
        box->setText(QStringLiteral("Işık ") + box->objectName());
    // Messages from opening the form with the fault in place are dropped, so only the send's
    // message is counted.
    messages.clear();
    form.onSendClicked();
    ASSERT_TRUE(testsupport::WaitUntil([&] { return !form.isBusy(); }));

    ASSERT_EQ(messages.count(), 1) << messages.texts().join(" | ").toStdString();
    EXPECT_NE(messages.last().text, "İsteğiniz Gönderildi!");
    // When the request cannot have arrived, the one message is the connection message.
    if (!testsupport::MayHaveArrived(fault))
        EXPECT_EQ(messages.last().text, "Bağlantı Kurulamıyor Lütfen Tekrar Deneyin ...!");
    EXPECT_EQ(server.requests("MailGonserCari").size(), testsupport::MayHaveArrived(fault) ? 1u : 0u);
    EXPECT_TRUE(form.isVisible());
    // The typed password and contact are still in their boxes after the failure.
    EXPECT_EQ(form.passwordBox->text(), "Işık passwordBox");
    EXPECT_EQ(form.contactBox->text(), "Işık contactBox");
}

INSTANTIATE_FOR_EVERY_FAULT(PasswordRequestFaultTest);

TEST_F(MailSendTest, ThePasswordRequestPaintsWhileItIsOnItsWay)
{
    PasswordRequestDialog form(session);
    form.show();
    ASSERT_TRUE(testsupport::WaitUntil([&] { return !form.isBusy(); }));
    EXPECT_EQ(form.companyBox->text(), session.loginRecord().CariAdi());
    for (QLineEdit* box : {form.companyBox, form.address1Box, form.districtBox, form.cityBox, form.phoneBox, form.contactBox,
                           form.userNameBox, form.passwordBox, form.mailBox})
        box->setText(QStringLiteral("Işık ") + box->objectName());
    server.setDefault("MailGonserCari", testsupport::ScriptedAnswer::Json("{\"result\":[1]}"));
    // While the server holds the request, the form must keep repainting; the send button carries
    // the busy mark, and a second press waits for the first instead of sending again.
    EXPECT_TRUE(testsupport::RepaintsWhileHeld(server, "MailGonserCari", &form, [&form] {
        form.onSendClicked();
        EXPECT_TRUE(busymark::Mark::isMarked(form.sendButton));
        form.onSendClicked(); // pressed again: waits for the first
    }));
    ASSERT_TRUE(testsupport::WaitUntil([&] { return !form.isBusy(); }));
    // Two presses, one request: the second never reached the server.
    ASSERT_EQ(server.requests("MailGonserCari").size(), 1u);
    // Exactly one confirmation and no other message.
    EXPECT_EQ(messages.texts().join(" | ").toStdString(), "İsteğiniz Gönderildi!");
}
