// The reference server trusts no client: every call but the open ones needs
// the session a login opened, a login record must be the session machine's,
// and every customer a call names, directly or through an order, a line or a
// document, must be one the caller may act for.
#include "runningserver.h"

#include "authorization.h"

#include <QCryptographicHash>

using namespace testkit;

namespace {

const QString kNotAuthenticated = QString::fromUtf8(appserver::kNotAuthenticated);
const QString kNotAllowed = QString::fromUtf8(appserver::kNotAllowed);

QJsonArray addLine(const QJsonValue& login, int carino)
{
    return {login, carino, 25, "VK100025", "Parça", 1.0, 20.0, 100.0, 0.0, 1, 0, 0.0, 0.0, 0.0};
}

QJsonObject withField(QJsonObject record, const char* field, const QJsonValue& value)
{
    QJsonObject fields = record.value("fields").toObject();
    fields.insert(field, value);
    record.insert("fields", fields);
    return record;
}

bool sessionEnded(Caller& call, int carino)
{
    const QJsonObject answer = call.answer("SepetVer2", {carino});
    return call.lastStatus() == 403 && answer.contains("SessionExpired");
}

TEST(AppServerAuthorization, RecordsThatFailTheCheckChangeNoBasket)
{
    RunningServer s;
    Caller call(s.port());
    const QJsonObject three = LoginOf(s, 3, call);
    const QJsonObject otherMachine = withField(three, "FBILGISAYARID", "TEST-TEST4");
    LoginOf(s, 4); // that machine is registered, to another account
    TSonucBilgisi madeUp;
    madeUp.setCARINO(3);
    madeUp.setSirano(1);
    madeUp.setMusteriTipi(0);
    const int before = call.table("SepetVer2", {3}).rowCount();

    struct Case { const char* what; QJsonArray params; QString error; };
    const Case cases[] = {
        {"no record", addLine(QJsonValue::Null, 3), kNotAuthenticated},
        {"a made-up record", addLine(madeUp.toJson(), 3), kNotAuthenticated},
        {"another machine's record", addLine(otherMachine, 4), kNotAuthenticated},
        {"another customer's number", addLine(three, 4), kNotAllowed},
        {"another customer in the record", addLine(withField(three, "FCARINO", 4), 4), kNotAllowed},
    };
    for (const Case& c : cases)
        EXPECT_EQ(call.answer("SepetEkle2", c.params).value("error").toString(), c.error) << c.what;
    // The record alone, without the session, does nothing either.
    Caller without(s.port());
    EXPECT_EQ(without.answer("SepetEkle2", addLine(three, 3)).value("error").toString(), kNotAuthenticated);

    Caller salesperson(s.port());
    LoginAs(s, "SATICI2", salesperson);
    EXPECT_EQ(salesperson.table("SepetVer2", {3}).rowCount(), before);
    EXPECT_EQ(salesperson.table("SepetVer2", {4}).rowCount(), 0);
    EXPECT_EQ(call.result("SepetEkle2", addLine(three, 3)).at(0).toInt(), 1); // its own still works
}

// A login record claiming to be a salesperson of every customer lists only
// what the account behind it may see.
TEST(AppServerAuthorization, TheAccountsWordOverridesTheRecords)
{
    RunningServer s;
    Caller call(s.port());
    QJsonObject claimed = withField(LoginOf(s, 3, call), "FMusteriTipi", 2);
    claimed = withField(claimed, "FSaticiNo", 1);
    const DataTable list = call.table("CariAra", {claimed, ""});
    ASSERT_EQ(list.rowCount(), 1);
    EXPECT_EQ(Cell(list, "CARINO", 0).toInt(), 3);
}

TEST(AppServerAuthorization, ThingsOfAnotherCustomerAreRefusedThroughTheirNumbers)
{
    RunningServer s;
    Caller call(s.port());
    const QJsonObject four = LoginOf(s, 4, call);
    ASSERT_EQ(call.result("SepetEkle2", addLine(four, 4)).at(0).toInt(), 1);
    const int fourLine = Cell(call.table("SepetVer2", {4}), "SIRANO", 0).toInt();
    const int fourOrder = Cell(call.table("OncekiSiparisler", {4}), "IDNO", 0).toInt();
    const DataTable statement = call.table("CariEkstreVer", {4});
    int fourInvoice = 0;
    for (int r = 0; r < statement.rowCount(); ++r)
        if (Cell(statement, "TURADI", r).toString() == QString::fromUtf8("Satış Faturası"))
            fourInvoice = Cell(statement, "IDNO", r).toInt();
    ASSERT_GT(fourOrder, 0);
    ASSERT_GT(fourInvoice, 0);

    // Customer 3's dealer, on the same address as everybody else here; a
    // salesperson of every customer has just logged in from there too.
    Caller other(s.port());
    EXPECT_EQ(other.answer("SepetVer2", {3}).value("error").toString(), kNotAuthenticated) << "before any login";
    const QJsonObject three = LoginOf(s, 3, other);
    LoginAs(s, "SATICI2");
    EXPECT_TRUE(other.answer("SepetVer2", {3}).contains("result"));

    struct Case { const char* method; QJsonArray params; };
    const Case cases[] = {
        {"SepetVer2", {4}},
        {"OncekiSiparisler", {4}},
        {"SiparisAyrintisi2", {3, fourOrder}},
        {"SiparisAytintisiDip", {0, fourOrder}},
        {"FaturaAltGetir", {fourInvoice}},
        {"FaturaGetir", {3, fourInvoice}},
        {"SepetSecimGuncelle", {fourLine, 0}},
        {"SepetSatirSil", {three, fourLine, "x"}},
        {"SepetGuncelle2", {three, 3, 25, "VK100025", "Parça", 9.0, 20.0, 100.0, 0.0, 1, fourLine, 0.0, 0.0, 0.0}},
        {"RaporGetir", {6, 6, 1, 0, ".", 46000.0, 46000.0}},
        {"MobilCariBilgisiGetir", {4, "TEST-TEST3"}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(other.answer(c.method, c.params).value("error").toString(), kNotAllowed) << c.method;

    const DataTable basket = call.table("SepetVer2", {4});
    ASSERT_EQ(basket.rowCount(), 1);
    EXPECT_EQ(Cell(basket, "SEC", 0).toInt(), 1);
    EXPECT_DOUBLE_EQ(Cell(basket, "MIKTAR", 0).toDouble(), 1.0);
}

TEST(AppServerAuthorization, ASalespersonActsForTheCustomersAssignedToIt)
{
    RunningServer s;
    Caller call(s.port());
    const QJsonObject satici = LoginAs(s, "SATICI", call); // salesperson 1: customers 1, 4, 7, …
    EXPECT_TRUE(call.answer("SepetVer2", {4}).contains("result"));
    EXPECT_EQ(call.answer("SepetVer2", {2}).value("error").toString(), kNotAllowed);
    EXPECT_EQ(call.result("SepetEkle2", addLine(withField(satici, "FCARINO", 7), 7)).at(0).toInt(), 1);
    EXPECT_EQ(call.answer("SepetEkle2", addLine(withField(satici, "FCARINO", 2), 2)).value("error").toString(),
              kNotAllowed);
    // The report of every customer is limited to its own.
    const QJsonArray report = call.result("RaporGetir", {6, 6, 1, 0, ".", 46000.0, 46000.0});
    EXPECT_GT(report.at(0).toInteger(), 0);
}

// A session stands for its login alone: handed out by the password check,
// kept as its digest, bound to its account and machine; it ends idle, at the
// end of its lifetime, with the account, the password, the machine's binding
// and the protocol's CloseSession. A call without one never borrows one.
TEST(AppServerAuthorization, SessionsComeFromTheLoginAndEnd)
{
    RunningServer s;
    Caller dealer(s.port());
    const QJsonObject three = LoginOf(s, 3, dealer);
    const std::string first = dealer.session();
    ASSERT_EQ(first.size(), 32u);
    dealer.result("SepetEkle2", addLine(three, 3));
    EXPECT_EQ(dealer.session(), first) << "a call keeps the session it came with";
    EXPECT_TRUE(dealer.answer("SepetVer2", {3}).contains("result"));

    // Kept as its SHA-256, never as sent.
    appserver::Connection db(s.file());
    const QString id = QString::fromStdString(first);
    const QString digest = QString::fromLatin1(QCryptographicHash::hash(id.toUtf8(), QCryptographicHash::Sha256).toHex());
    EXPECT_EQ(db.scalar("SELECT COUNT(*) FROM oturum WHERE OZET = ?", {digest}).toInt(), 1);
    EXPECT_FALSE(db.scalar("SELECT 1 FROM oturum WHERE OZET = ? OR BILGISAYARID = ?", {id, id}).isValid());

    // Another login gets a session of its own; a call without one borrows none.
    Caller again(s.port());
    LoginOf(s, 3, again);
    EXPECT_NE(again.session(), first);
    Caller none(s.port());
    EXPECT_EQ(none.answer("SepetEkle2", addLine(three, 3)).value("error").toString(), kNotAuthenticated);
    EXPECT_TRUE(none.session().empty());
    none.setSession(std::string(32, 'a'));
    EXPECT_TRUE(sessionEnded(none, 3)) << "a made-up id reads as an ended session";

    // A server started anew on the same database knows the session.
    {
        appserver::AppServer restarted(s.file());
        restarted.setLogging(false);
        const int port = restarted.bind("127.0.0.1", 0);
        std::thread serving([&] { restarted.serve(); });
        Caller there(port);
        there.setSession(first);
        EXPECT_TRUE(there.answer("SepetVer2", {3}).contains("result"));
        restarted.stop();
        serving.join();
    }

    // Each way a session ends, on a fresh login of its own.
    struct Ending {
        const char* what;
        std::function<void(Caller&)> end;
    };
    const Ending endings[] = {
        {"idle too long", [&](Caller&) { db.run("UPDATE oturum SET SONKULLANIM = SONKULLANIM - ?", {appserver::kSessionIdleSeconds + 1}); }},
        {"past its lifetime", [&](Caller&) { db.run("UPDATE oturum SET ACILIS = ACILIS - ?", {appserver::kSessionLifetimeSeconds + 1}); }},
        {"the account switched off", [&](Caller&) { appserver::SetActive(s.file(), "TEST3", false); }},
        {"a new password", [&](Caller&) { appserver::SetPassword(s.file(), "TEST3", kPassword); }},
        {"the machine unbound", [&](Caller&) { appserver::UnregisterMachine(s.file(), "TEST-TEST3"); }},
        {"the machine bound to another account", [&](Caller&) { appserver::RegisterMachine(s.file(), "TEST-TEST3", "BAYI"); }},
        {"closed", [&](Caller& c) { EXPECT_EQ(c.get("CloseSession/"), R"({"result":[true]})"); }},
    };
    for (const Ending& e : endings) {
        appserver::SetActive(s.file(), "TEST3", true);
        Caller c(s.port());
        LoginOf(s, 3, c);
        ASSERT_TRUE(c.answer("SepetVer2", {3}).contains("result")) << e.what;
        e.end(c);
        EXPECT_TRUE(sessionEnded(c, 3)) << e.what;
        EXPECT_FALSE(c.answer("SepetEkle2", addLine(three, 3)).contains("result")) << e.what;
    }
}

} // namespace
