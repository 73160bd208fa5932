// The password is the server's to check: the machine lookup gives nothing
// away, a wrong password opens nothing and guessing is slowed down, and no
// answer, table or request keeps a password as it was typed.
#include "runningserver.h"

#include "authorization.h"

#include "server/customerrecords.h"

using namespace testkit;

namespace {

// Compared verbatim with the server's error text, so any change of wording on either side breaks
// these tests.
const QString kWrongCredentials = QString::fromUtf8("Kullanıcı Adı ve Şifre Hatalı Lütfen Tekrar Deneyiniz !");
const QString kTooManyAttempts =
    QString::fromUtf8("Çok fazla hatalı giriş denemesi. Lütfen biraz sonra tekrar deneyiniz.");

TSonucBilgisi recordOf(const QJsonObject& answer)
{
    // The login record is the first element of the answer's result array.
    return TSonucBilgisi::fromJson(answer.value("result").toArray().at(0));
}

TEST(AppServerLogin, TheMachineLookupTellsOnlyWhatTheLoginFormNeeds)
{
    RunningServer s;
    appserver::RegisterMachine(s.file(), "M-BAYI", "BAYI");
    Caller call(s.port());
    // The lookup by machine name needs no session.
    const TSonucBilgisi known = recordOf(call.answer("BuyukGetir", {"M-BAYI"}));
    EXPECT_TRUE(known.Varmi());
    EXPECT_EQ(known.Version(), 1);
    EXPECT_FALSE(known.SaticiAdi().isEmpty()) << "the salesperson to call";
    // The password, the account name and the customer number come back blank or zero, while the
    // salesperson's name is filled.
    EXPECT_TRUE(known.SIFRE().isEmpty());
    EXPECT_TRUE(known.ADI().isEmpty());
    EXPECT_EQ(known.CARINO(), 0);
    EXPECT_TRUE(call.session().empty()) << "no session before the password";
    // An unknown machine gives a record whose Varmi is false, not an error.
    EXPECT_FALSE(recordOf(call.answer("BuyukGetir", {"NOBODY"})).Varmi());
}

TEST(AppServerLogin, OnlyTheRightNameAndPasswordOpenASession)
{
    RunningServer s;
    appserver::RegisterMachine(s.file(), "M-BAYI", "BAYI");
    appserver::RegisterMachine(s.file(), "M-PASIF", "PASIF");
    struct Case { const char* what; QJsonArray params; };
    // Every one of these gets the same message, so an answer never tells which part was wrong.
    const Case wrong[] = {
        {"a wrong password", {"M-BAYI", "BAYI", "4321"}},
        {"an empty password", {"M-BAYI", "BAYI", ""}},
        {"another account's name", {"M-BAYI", "SATICI", "1234"}},
        {"an unknown machine", {"NOBODY", "BAYI", "1234"}},
        {"an account that is not active", {"M-PASIF", "PASIF", "1234"}},
    };
    // Each from an address of its own, so that none is slowed down here.
    const char* const addresses[] = {"127.0.0.11", "127.0.0.12", "127.0.0.13", "127.0.0.14", "127.0.0.15"};
    int n = 0;
    for (const Case& c : wrong) {
        // n advances once per case, giving the five cases the five addresses in order.
        Caller call(s.port(), addresses[n++]);
        EXPECT_EQ(call.answer("GirisDogrula", c.params).value("error").toString(), kWrongCredentials) << c.what;
        EXPECT_TRUE(call.session().empty()) << c.what;
    }
    Caller call(s.port(), "127.0.0.3");
    const TSonucBilgisi account = recordOf(call.answer("GirisDogrula", {"M-BAYI", "BAYI", "1234"}));
    EXPECT_EQ(account.ADI(), "BAYI");
    // The seeded BAYI account logs in as customer 1.
    EXPECT_EQ(account.CARINO(), 1);
    EXPECT_EQ(account.AKTIF(), 1);
    EXPECT_TRUE(account.SIFRE().isEmpty());
    // A successful login sets a session of 32 characters, which then opens SepetVer2.
    EXPECT_EQ(call.session().size(), 32u);
    EXPECT_TRUE(call.answer("SepetVer2", {1}).contains("result"));
}

TEST(AppServerLogin, GuessingIsSlowedDownForTheAccountAndTheAddress)
{
    RunningServer s;
    appserver::RegisterMachine(s.file(), "M-BAYI", "BAYI");
    appserver::RegisterMachine(s.file(), "M-BAYI3", "BAYI3");
    Caller guesser(s.port());
    QStringList answers;
    // Ten wrong passwords, 1000 to 1009, none of them the right one.
    for (int i = 0; i < 10; ++i)
        answers << guesser.answer("GirisDogrula", {"M-BAYI", "BAYI", QString("%1").arg(1000 + i)}).value("error").toString();
    // The first five failures get the wrong-credentials message and from the sixth on the
    // too-many-attempts one.
    for (int i = 0; i < 10; ++i)
        EXPECT_EQ(answers[i], i < 5 ? kWrongCredentials : kTooManyAttempts) << i;
    // While it lasts the right password is refused too, from anywhere for that
    // account, and anything from that address.
    EXPECT_EQ(guesser.answer("GirisDogrula", {"M-BAYI", "BAYI", "1234"}).value("error").toString(), kTooManyAttempts);
    // Another address with the same account is refused, so the lock holds for the account.
    Caller elsewhere(s.port(), "127.0.0.2");
    EXPECT_EQ(elsewhere.answer("GirisDogrula", {"M-BAYI", "BAYI", "1234"}).value("error").toString(), kTooManyAttempts);
    // Another account from the guessing address is refused, so the lock also holds for the
    // address; only an unlocked account from another address succeeds.
    EXPECT_EQ(guesser.answer("GirisDogrula", {"M-BAYI3", "BAYI3", "1234"}).value("error").toString(), kTooManyAttempts);
    EXPECT_TRUE(elsewhere.answer("GirisDogrula", {"M-BAYI3", "BAYI3", "1234"}).contains("result"));
    EXPECT_TRUE(guesser.session().empty());

    // Ten minutes on, the account logs in again.
    appserver::Connection(s.file()).run("UPDATE girishatasi SET ZAMAN = ZAMAN - 601");
    // Moving every failure record back 601 seconds puts them past ten minutes, after which the
    // right password works again.
    EXPECT_TRUE(guesser.answer("GirisDogrula", {"M-BAYI", "BAYI", "1234"}).contains("result"));
}

// No answer carries a password, whoever asks; passwords and the new ones a
// dealer asks for are kept as hashes.
TEST(AppServerLogin, NoPasswordInAnAnswerOrTheDatabase)
{
    RunningServer s;
    Caller dealer(s.port()), salesperson(s.port()), nobody(s.port());
    const QJsonObject three = LoginOf(s, 3, dealer);
    LoginAs(s, "SATICI2", salesperson);

    // Without a session, no customer's card.
    EXPECT_EQ(nobody.answer("MobilCariBilgisiGetir", {3, "TEST-TEST3"}).value("error").toString(),
              QString::fromUtf8(appserver::kNotAuthenticated));

    // Raw bodies, so that the password field is checked as the server sent it rather than after
    // parsing into a record.
    const std::string answers[] = {
        dealer.raw("MobilCariBilgisiGetir", R"({"_parameters":[0,"TEST-TEST3"]})"),
        salesperson.raw("MobilCariBilgisiGetir", R"({"_parameters":[0,"TEST-SATICI2"]})"),
        salesperson.raw("MobilCariBilgisiGetir", R"({"_parameters":[3,"TEST-SATICI2"]})"),
        nobody.raw("BuyukGetir", R"({"_parameters":["TEST-TEST3"]})"),
        nobody.raw("GirisDogrula", R"({"_parameters":["TEST-TEST3","TEST3","1234"]})"),
    };
    for (const std::string& answer : answers) {
        // The record's fields sit under result[0].fields.
        const QJsonObject fields =
            QJsonDocument::fromJson(QByteArray::fromStdString(answer)).object().value("result").toArray().at(0)
                .toObject().value("fields").toObject();
        // An empty fields object stops the test, so a changed answer shape cannot pass the
        // password check unnoticed.
        ASSERT_FALSE(fields.isEmpty()) << answer;
        EXPECT_EQ(fields.value("FSIFRE").toString(), "") << answer;
    }
    EXPECT_EQ(TMobilCariBilgisi::fromJson(QJsonDocument::fromJson(QByteArray::fromStdString(answers[2])).object()
                                               .value("result").toArray().at(0)).CARINO(), 3)
        << "a salesperson of every customer gets the chosen customer's card";

    // A password-change request keeps the new password as its hash.
    QJsonArray request{"TEST-TEST3", "Şifre Değiştirme İsteği"};
    // Fourteen values follow the two leading ones; the twelfth, at index 11, carries the new
    // password and the rest are placeholders.
    for (int i = 0; i < 14; ++i)
        request.append(i == 11 ? "YENISIFRE42" : "x");
    // This request is answered without a session.
    EXPECT_TRUE(nobody.answer("MailGonserCari", request).contains("result"));

    appserver::Connection db(s.file());
    // Every stored password must start with the Argon2id encoded-hash prefix.
    for (const QVariantList& row : db.query("SELECT ADI, SIFRE FROM kullanici"))
        EXPECT_TRUE(row[1].toString().startsWith("$argon2id$")) << row[0].toString().toStdString();
    // The newest mail row must hold the hash, not the typed password.
    const QString stored = db.scalar("SELECT ALANLAR FROM mail ORDER BY ID DESC LIMIT 1").toString();
    EXPECT_FALSE(stored.contains("YENISIFRE42")) << stored.toStdString();
    EXPECT_TRUE(stored.contains("$argon2id$")) << stored.toStdString();
    (void)three;
}

// An older database keeps its passwords as typed: opening it hashes them once.
TEST(AppServerLogin, AnOlderDatabasesPasswordsAreHashedWhenItOpens)
{
    RunningServer s;
    {
        appserver::Connection db(s.file());
        // A plain password is written directly, in its own scope so the connection is closed
        // before the file is prepared again.
        db.run("UPDATE kullanici SET SIFRE = '1234' WHERE ADI = 'BAYI'");
    }
    // Preparing the file turns the plain password into a hash.
    appserver::PrepareDatabaseFile(s.file());
    EXPECT_TRUE(appserver::Connection(s.file())
                    .scalar("SELECT SIFRE FROM kullanici WHERE ADI = 'BAYI'")
                    .toString()
                    .startsWith("$argon2id$"));
    Caller call(s.port());
    // The account still logs in after its password was converted.
    EXPECT_EQ(TSonucBilgisi::fromJson(LoginAs(s, "BAYI", call)).ADI(), "BAYI");
}

} // namespace
