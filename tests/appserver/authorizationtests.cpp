// The reference server trusts no client: a login record is checked against
// the accounts, a call naming only a customer acts for its session's account,
// and every customer a call names, directly or through an order, a line or a
// document, must be one the caller may act for.
#include "runningserver.h"

#include "authorization.h"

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

TEST(AppServerAuthorization, RecordsThatFailTheCheckChangeNoBasket)
{
    RunningServer s;
    Caller call(s.port());
    const QJsonObject three = LoginOf(s, 3, call);
    const QJsonObject inactive = LoginAs(s, "PASIF");
    const QJsonObject unknownMachine = withField(three, "FBILGISAYARID", "BILINMEYEN");
    TSonucBilgisi madeUp;
    madeUp.setCARINO(3);
    madeUp.setSirano(1);
    madeUp.setMusteriTipi(0);
    const int before = call.table("SepetVer2", {3}).rowCount();

    struct Case { const char* what; QJsonArray params; QString error; };
    const Case cases[] = {
        {"no record", addLine(QJsonValue::Null, 3), kNotAuthenticated},
        {"a made-up record", addLine(madeUp.toJson(), 3), kNotAuthenticated},
        {"a wrong password", addLine(withField(three, "FSIFRE", "0000"), 3), kNotAuthenticated},
        {"an unknown machine", addLine(unknownMachine, 3), kNotAuthenticated},
        {"an account that is not active", addLine(inactive, 5), kNotAuthenticated},
        {"another customer's number", addLine(three, 4), kNotAllowed},
        {"another customer in the record", addLine(withField(three, "FCARINO", 4), 4), kNotAllowed},
    };
    for (const Case& c : cases)
        EXPECT_EQ(call.answer("SepetEkle2", c.params).value("error").toString(), c.error) << c.what;

    Caller salesperson(s.port());
    LoginAs(s, "SATICI2", salesperson);
    EXPECT_EQ(salesperson.table("SepetVer2", {3}).rowCount(), before);
    EXPECT_EQ(salesperson.table("SepetVer2", {4}).rowCount(), 0);
    EXPECT_EQ(salesperson.table("SepetVer2", {5}).rowCount(), 0);
    EXPECT_EQ(call.result("SepetEkle2", addLine(three, 3)).at(0).toInt(), 1); // its own still works
}

// A login record claiming to be a salesperson of every customer lists only
// what the account behind it may see.
TEST(AppServerAuthorization, TheAccountsWordOverridesTheRecords)
{
    RunningServer s;
    Caller call(s.port());
    QJsonObject claimed = withField(LoginOf(s, 3), "FMusteriTipi", 2);
    claimed = withField(claimed, "FSaticiNo", 1);
    const DataTable list = call.table("CariAra", {claimed, ""});
    ASSERT_EQ(list.rowCount(), 1);
    EXPECT_EQ(Cell(list, "CARINO", 0).toInt(), 3);
}

TEST(AppServerAuthorization, ThingsOfAnotherCustomerAreRefusedThroughTheirNumbers)
{
    RunningServer s;
    Caller call(s.port());
    const QJsonObject three = LoginOf(s, 3), four = LoginOf(s, 4, call);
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
    LoginOf(s, 3, other);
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

TEST(AppServerAuthorization, AnInactiveAccountsLoginGrantsNothing)
{
    RunningServer s;
    Caller call(s.port());
    EXPECT_EQ(TSonucBilgisi::fromJson(LoginAs(s, "PASIF", call)).AKTIF(), 0);
    EXPECT_TRUE(call.session().empty());
    EXPECT_EQ(call.answer("SepetVer2", {5}).value("error").toString(), kNotAuthenticated);
}

// A session stands for its login alone: it is handed out by the login check,
// kept across calls and a restart, and ends with a day idle or the account.
TEST(AppServerAuthorization, SessionsComeFromTheLoginAndEnd)
{
    RunningServer s;
    Caller dealer(s.port());
    const QJsonObject three = LoginOf(s, 3, dealer);
    const std::string first = dealer.session();
    ASSERT_EQ(first.size(), 32u);
    // A checked record keeps the session it came with.
    dealer.result("SepetEkle2", addLine(three, 3));
    EXPECT_EQ(dealer.session(), first);
    EXPECT_TRUE(dealer.answer("SepetVer2", {3}).contains("result"));

    // Another login gets a session of its own.
    Caller again(s.port());
    LoginOf(s, 3, again);
    EXPECT_NE(again.session(), first);

    // A client that sends no session still makes the calls that carry the
    // record, but no call that names only a customer; neither does a made-up id.
    Caller older(s.port());
    const auto sessions = [&] { return appserver::Connection(s.file()).scalar("SELECT COUNT(*) FROM oturum").toInt(); };
    const int before = sessions();
    for (int i = 0; i < 3; ++i) {
        older.setSession(std::string());
        EXPECT_EQ(older.result("SepetEkle2", addLine(three, 3)).at(0).toInt(), 1);
    }
    EXPECT_EQ(sessions(), before) << "a client without a session adds none with every call";
    older.setSession(std::string());
    EXPECT_EQ(older.answer("SepetVer2", {3}).value("error").toString(), kNotAuthenticated);
    older.setSession(std::string(32, 'a'));
    EXPECT_EQ(older.answer("SepetVer2", {3}).value("error").toString(), kNotAuthenticated);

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

    appserver::Connection db(s.file());
    db.run("UPDATE oturum SET SONKULLANIM = SONKULLANIM - ? WHERE KIMLIK = ?",
           {appserver::kSessionSeconds + 1, QString::fromStdString(first)});
    EXPECT_EQ(dealer.answer("SepetVer2", {3}).value("error").toString(), kNotAuthenticated) << "a day idle";
    db.run("UPDATE kullanici SET AKTIF = 0 WHERE ADI = 'TEST3'");
    EXPECT_EQ(again.answer("SepetVer2", {3}).value("error").toString(), kNotAuthenticated) << "account switched off";
}

} // namespace
