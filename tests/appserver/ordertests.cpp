#include "runningserver.h"

#include "authorization.h"
#include "methodcall.h"

#include <QFileInfo>

#include <atomic>

using namespace testkit;

namespace {

QJsonArray addParams(const QJsonObject& login, int carino, int stokno, double miktar)
{
    return {login, carino, stokno, QString("VK%1").arg(100000 + stokno), "Parça", miktar, 20.0, 100.0, 10.0,
            1, 0, 5.0, 0.0, 0.0};
}

TEST(AppServerOrders, SiparisKaydetTakesExactlyTheSelectedBasketLines)
{
    RunningServer s;
    Caller call(s.port());
    const int carino = 2;
    const QJsonObject dealer = LoginOf(s, carino, call);
    call.result("SepetHepsiniSil", {dealer});
    for (int stokno : {10, 20, 30})
        SetItemTerms(s, stokno, 100.0, 10.0, 5.0, 20.0);
    for (int stokno : {10, 20, 30})
        ASSERT_EQ(call.result("SepetEkle2", addParams(dealer, carino, stokno, 2)).at(0).toInt(), 1);
    DataTable basket = call.table("SepetVer2", {carino});
    ASSERT_EQ(basket.rowCount(), 3);
    EXPECT_EQ(Cell(basket, "SEC", 0).toInt(), 1);
    // 100 x 2 after 10 % and 5 %: 171.00; VAT 20 %: 34.20
    EXPECT_DOUBLE_EQ(Cell(basket, "NETTUTAR", 0).toDouble(), 171.0);
    EXPECT_DOUBLE_EQ(Cell(basket, "NETBIRIMFIYAT", 0).toDouble(), 85.5);
    EXPECT_DOUBLE_EQ(Cell(basket, "INDIRIMTUTAR", 0).toDouble(), 29.0);
    EXPECT_DOUBLE_EQ(Cell(basket, "VERGITUTARI", 0).toDouble(), 34.2);
    EXPECT_EQ(Cell(basket, "INDIRIMYAZI", 0).toString(), "10+5");
    const int third = Cell(basket, "SIRANO", 2).toInt();
    EXPECT_TRUE(call.result("SepetSecimGuncelle", {third, 0}).isEmpty());

    const int before = call.table("OncekiSiparisler", {carino}).rowCount();
    ASSERT_EQ(call.result("SiparisKaydet", {dealer, carino, 1, 1, "Acil", 1, 2}), QJsonArray{true});

    const DataTable orders = call.table("OncekiSiparisler", {carino});
    ASSERT_EQ(orders.rowCount(), before + 1);
    const int idno = Cell(orders, "IDNO", 0).toInt(); // newest first
    EXPECT_EQ(Cell(orders, "DURUM", 0).toString(), "Alındı");
    EXPECT_DOUBLE_EQ(Cell(orders, "NETTUTAR", 0).toDouble(), 342.0);
    const DataTable lines = call.table("SiparisAyrintisi2", {carino, idno});
    ASSERT_EQ(lines.rowCount(), 2);
    EXPECT_EQ(Cell(lines, "STOKNO", 0).toInt(), 10);
    EXPECT_EQ(Cell(lines, "STOKNO", 1).toInt(), 20);
    EXPECT_DOUBLE_EQ(Cell(lines, "KALAN", 0).toDouble(), 2.0);
    const auto dip = TSiparisDipAyrinti::fromJson(call.result("SiparisAytintisiDip", {0, idno}).at(0));
    EXPECT_EQ(dip.SizinMesaj(), "Acil");
    EXPECT_EQ(dip.Durumu(), "Alındı");
    EXPECT_FALSE(dip.TeslimCinsi().isEmpty());

    basket = call.table("SepetVer2", {carino});
    ASSERT_EQ(basket.rowCount(), 1);
    EXPECT_EQ(Cell(basket, "SIRANO", 0).toInt(), third);

    // Nothing selected: false and nothing changes.
    ASSERT_EQ(call.result("SiparisKaydet", {dealer, carino, 1, 1, "", 1, 2}), QJsonArray{false});
    EXPECT_EQ(call.table("OncekiSiparisler", {carino}).rowCount(), before + 1);
    EXPECT_EQ(call.table("SepetVer2", {carino}).rowCount(), 1);

    // The new order's lines are open balances, and they can be changed.
    const DataTable balances = call.table("BakiyelerVer2", {carino});
    int line = 0;
    for (int r = 0; r < balances.rowCount(); ++r)
        if (Cell(balances, "IDNO", r).toInt() == idno)
            line = Cell(balances, "STOKHAR_NO", r).toInt();
    ASSERT_GT(line, 0);
    EXPECT_EQ(call.result("BakiyeDegistir", {dealer, 0, line, line, 1.0, 1.0, ""}).at(0).toInt(), 1);
    EXPECT_EQ(call.result("BakiyeDegistir", {dealer, 0, line, line, -1.0, -1.0, ""}).at(0).toInt(), 0);
    EXPECT_EQ(call.result("BakiyeDuzenle", {dealer, 0, line, line, 1.0, 1.0, ""}).at(0).toInt(), 1);
    EXPECT_EQ(call.table("TumSiparislerVer", {carino, 10}).rowCount() >= 1, true);
}

// The confirmed send: exactly the lines named, at what the person saw, or
// nothing; a key seen before gives its order back and no second one.
TEST(AppServerOrders, TheConfirmedSendOrdersExactlyTheNamedLinesOnceAKey)
{
    RunningServer s;
    Caller call(s.port());
    const int carino = 2;
    const QJsonObject dealer = LoginOf(s, carino, call);
    call.result("SepetHepsiniSil", {dealer});
    for (int stokno : {10, 20, 30}) {
        SetItemTerms(s, stokno, 100.0, 10.0, 5.0, 20.0);
        ASSERT_EQ(call.result("SepetEkle2", addParams(dealer, carino, stokno, 2)).at(0).toInt(), 1);
    }
    const DataTable basket = call.table("SepetVer2", {carino});
    const auto lineJson = [&](int row, double miktar) {
        return QJsonObject{{"SIRANO", Cell(basket, "SIRANO", row).toInt()}, {"MIKTAR", miktar},
                           {"TUTAR", Cell(basket, "TUTAR", row).toDouble()},
                           {"INDIRIMTUTAR", Cell(basket, "INDIRIMTUTAR", row).toDouble()}};
    };
    const auto send = [&](const QJsonArray& lines, const QString& key) {
        return call.answer("SiparisKaydetOnayli", {dealer, carino, 1, 1, "Onaylı", 1, 2,
                                                   QString::fromUtf8(QJsonDocument(lines).toJson(QJsonDocument::Compact)),
                                                   key});
    };
    const int before = call.table("OncekiSiparisler", {carino}).rowCount();
    const QString changed = QString::fromUtf8("Sepetiniz değişti: onaylanan satırlar sepettekilerle aynı değil. Sipariş kaydedilmedi.");

    // Lines that are not what the basket holds: nothing is ordered.
    struct Case { const char* what; QJsonArray lines; };
    const Case refused[] = {
        {"another quantity", {lineJson(0, 3)}},
        {"another amount", {QJsonObject{{"SIRANO", Cell(basket, "SIRANO", 0).toInt()}, {"MIKTAR", 2.0}, {"TUTAR", 150.0},
                                        {"INDIRIMTUTAR", Cell(basket, "INDIRIMTUTAR", 0).toDouble()}}}},
        {"a line that is not there", {QJsonObject{{"SIRANO", 999999}, {"MIKTAR", 1.0}, {"TUTAR", 1.0}, {"INDIRIMTUTAR", 0.0}}}},
        {"a line twice", {lineJson(0, 2), lineJson(0, 2)}},
    };
    for (const Case& c : refused)
        EXPECT_EQ(send(c.lines, QString("k-%1").arg(c.what)).value("error").toString(), changed) << c.what;
    EXPECT_EQ(call.table("OncekiSiparisler", {carino}).rowCount(), before);

    // The first and the third line, whatever is ticked (the second stays).
    const QJsonArray two{lineJson(0, 2), lineJson(2, 2)};
    const QJsonObject first = send(two, "anahtar-1");
    const int idno = first.value("result").toArray().at(0).toInt();
    ASSERT_GT(idno, 0) << QJsonDocument(first).toJson().toStdString();
    const DataTable lines = call.table("SiparisAyrintisi2", {carino, idno});
    ASSERT_EQ(lines.rowCount(), 2);
    EXPECT_EQ(Cell(lines, "STOKNO", 0).toInt(), 10);
    EXPECT_EQ(Cell(lines, "STOKNO", 1).toInt(), 30);
    EXPECT_DOUBLE_EQ(Cell(lines, "MIKTAR", 0).toDouble(), 2.0);
    EXPECT_DOUBLE_EQ(Cell(lines, "BIRIMFIYAT", 0).toDouble(), 100.0);
    const DataTable left = call.table("SepetVer2", {carino});
    ASSERT_EQ(left.rowCount(), 1);
    EXPECT_EQ(Cell(left, "STOKNO", 0).toInt(), 20);

    // The same key again (an answer lost on the way back): the same order, no second one.
    EXPECT_EQ(send(two, "anahtar-1").value("result").toArray().at(0).toInt(), idno);
    EXPECT_EQ(call.table("OncekiSiparisler", {carino}).rowCount(), before + 1);
    // Another customer's dealer cannot learn of it through the key.
    Caller other(s.port());
    const QJsonObject three = LoginOf(s, 3, other);
    EXPECT_EQ(other.answer("SiparisKaydetOnayli", {three, 3, 1, 1, "", 1, 2, "[]", "anahtar-1"}).value("error").toString(),
              QString::fromUtf8(appserver::kNotAllowed));
}

// Six clients add a piece to one line 25 times each, all at once: every
// piece counts.
TEST(AppServerOrders, AdditionsToOneLineFromSeveralClientsAllCount)
{
    RunningServer s;
    const int carino = 2;
    Caller first(s.port());
    const QJsonObject dealer = LoginOf(s, carino, first);
    first.result("SepetHepsiniSil", {dealer});
    SetItemTerms(s, 10, 100.0, 0.0, 0.0, 20.0);
    ASSERT_EQ(first.result("SepetEkle2", addParams(dealer, carino, 10, 1)).at(0).toInt(), 1);
    const int line = Cell(first.table("SepetVer2", {carino}), "SIRANO", 0).toInt();

    constexpr int kClients = 6, kAdditions = 25;
    std::vector<std::unique_ptr<Caller>> callers;
    std::vector<QJsonObject> records;
    for (int c = 0; c < kClients; ++c) {
        callers.push_back(std::make_unique<Caller>(s.port()));
        records.push_back(LoginOf(s, carino, *callers.back()));
    }
    std::atomic<int> refused{0};
    std::vector<std::thread> clients;
    for (int c = 0; c < kClients; ++c)
        clients.emplace_back([&, c] {
            for (int i = 0; i < kAdditions; ++i)
                if (callers[size_t(c)]->answer("SepetMiktarEkle", {records[size_t(c)], line, 1.0})
                        .value("result").toArray().at(0).toInt() != 1)
                    ++refused;
        });
    for (auto& t : clients)
        t.join();
    EXPECT_EQ(refused.load(), 0);
    EXPECT_DOUBLE_EQ(Cell(first.table("SepetVer2", {carino}), "MIKTAR", 0).toDouble(), 1.0 + kClients * kAdditions);
}

// A full disk is told in Turkish and changes nothing; what is kept still reads.
TEST(AppServerOrders, AFullDiskIsToldInTurkishAndReadingGoesOn)
{
    RunningServer s;
    Caller call(s.port());
    const int carino = 2;
    const QJsonObject dealer = LoginOf(s, carino, call);
    // A server started anew on the file, which may grow no further than it is.
    appserver::CallerLimits limits;
    limits.maxDatabaseBytes = QFileInfo(s.file()).size();
    appserver::AppServer full(s.file(), {}, limits);
    full.setLogging(false);
    const int port = full.bind("127.0.0.1", 0);
    std::thread serving([&] { full.serve(); });
    Caller there(port);
    LoginOf(s, carino, there);
    QString error;
    for (int i = 0; i < 200 && error.isEmpty(); ++i)
        error = there.answer("SepetEkle2", addParams(dealer, carino, 10 + i, 1)).value("error").toString();
    EXPECT_EQ(error, QString::fromUtf8(appserver::kStorageFailure));
    EXPECT_TRUE(there.answer("SepetVer2", {carino}).contains("result")) << "reading goes on";
    full.stop();
    serving.join();
}

TEST(AppServerOrders, BasketChangesStayWithinTheCustomer)
{
    RunningServer s;
    Caller call(s.port());
    SetItemTerms(s, 5, 100.0, 10.0, 5.0, 20.0);
    Caller other(s.port());
    const QJsonObject four = LoginOf(s, 4, other), three = LoginOf(s, 3, call);
    ASSERT_EQ(call.result("SepetEkle2", addParams(three, 3, 5, 1)).at(0).toInt(), 1);
    ASSERT_EQ(other.result("SepetEkle2", addParams(four, 4, 6, 1)).at(0).toInt(), 1);
    EXPECT_EQ(call.result("SepetEkle2", addParams(three, 3, 5, 0)).at(0).toInt(), 0);       // no quantity
    EXPECT_EQ(call.result("SepetEkle2", addParams(three, 3, 999999, 1)).at(0).toInt(), 0);  // no such item
    EXPECT_EQ(call.table("SepetVer2", {3}).rowCount(), 1);
    const int line = Cell(call.table("SepetVer2", {3}), "SIRANO", 0).toInt();

    // A change of quantity: 4 pieces at the item's 100, whatever price the call names.
    QJsonArray update{three, 3, 0, "VK1", "Parça", 4.0, 20.0, 50.0, 0.0, 1, line, 0.0, 0.0, 0.0};
    EXPECT_EQ(call.result("SepetGuncelle2", update).at(0).toInt(), 1);
    EXPECT_DOUBLE_EQ(Cell(call.table("SepetVer2", {3}), "TUTAR", 0).toDouble(), 400.0);
    QJsonArray noQuantity = update;
    noQuantity[5] = -1.0;
    EXPECT_EQ(call.result("SepetGuncelle2", noQuantity).at(0).toInt(), 0);
    EXPECT_EQ(call.result("SepetHepsiniSil", {three}).at(0).toInt(), 1);
    EXPECT_EQ(call.table("SepetVer2", {3}).rowCount(), 0);
    EXPECT_EQ(other.table("SepetVer2", {4}).rowCount(), 1);

    EXPECT_GT(call.table("TeslimVer", {}).rowCount(), 0);
    EXPECT_GT(call.table("KargoVer", {}).rowCount(), 0);
    const DataTable firms = call.table("KargolarVer", {1});
    ASSERT_GT(firms.rowCount(), 0);
    for (const char* f : {"ADI", "SIRANO", "UYARI"})
        EXPECT_GE(firms.indexOf(f), 0) << f;
}

} // namespace

namespace {

// Every money field of a stored basket or order line, as the client reads them.
struct StoredLine {
    double fiyat, ind1, ind2, tutar;
};

StoredLine LineOf(const DataTable& t, int row)
{
    return {Cell(t, "BIRIMFIYAT", row).toDouble(), Cell(t, "INDIRIMORANI1", row).toDouble(),
            Cell(t, "INDIRIMORANI2", row).toDouble(), Cell(t, "TUTAR", row).toDouble()};
}

} // namespace

// A dealer's call names a price and rates of its own: the basket and the
// order hold the distributor's, on every kind of made-up value.
TEST(AppServerPrices, ADealersMadeUpPriceOrDiscountIsNeverStored)
{
    RunningServer s;
    Caller call(s.port());
    const int carino = 2;
    SetItemTerms(s, 40, 277.42, 10.0, 0.0, 20.0);
    const QJsonObject dealer = LoginOf(s, carino, call);
    call.result("SepetHepsiniSil", {dealer});
    struct Odd {
        int place;
        double value;
    };
    // price 0.01, price 0, a 100 % and a 200 % discount, a negative rate, a VAT of 0
    const Odd odds[] = {{7, 0.01}, {7, 0.0}, {8, 100.0}, {8, 200.0}, {11, -5.0}, {6, 0.0}};
    for (const Odd& odd : odds) {
        SCOPED_TRACE(testing::Message() << "parameter " << odd.place << " = " << odd.value);
        call.result("SepetHepsiniSil", {dealer});
        QJsonArray add = addParams(dealer, carino, 40, 2);
        add[odd.place] = odd.value;
        ASSERT_EQ(call.result("SepetEkle2", add).at(0).toInt(), 1);
        DataTable basket = call.table("SepetVer2", {carino});
        ASSERT_EQ(basket.rowCount(), 1);
        StoredLine stored = LineOf(basket, 0);
        EXPECT_DOUBLE_EQ(stored.fiyat, 277.42);
        EXPECT_DOUBLE_EQ(stored.ind1, 10.0);
        EXPECT_DOUBLE_EQ(stored.ind2, 0.0);
        EXPECT_DOUBLE_EQ(Cell(basket, "KDV", 0).toDouble(), 20.0);

        // Changing the line with the same kind of value leaves the terms too.
        QJsonArray change{dealer, carino, 0, "VK", "Parça", 3.0, 20.0, 0.01, 0.0, 1, Cell(basket, "SIRANO", 0).toInt(),
                          0.0, 0.0, 0.0};
        change[odd.place] = odd.value; // the same places in both calls
        ASSERT_EQ(call.result("SepetGuncelle2", change).at(0).toInt(), 1);
        basket = call.table("SepetVer2", {carino});
        stored = LineOf(basket, 0);
        EXPECT_DOUBLE_EQ(stored.fiyat, 277.42);
        EXPECT_DOUBLE_EQ(stored.ind1, 10.0);
        EXPECT_DOUBLE_EQ(stored.tutar, 832.26); // 3 x 277,42
    }
    // And the order is stored at that price, its totals to the kuruş.
    ASSERT_EQ(call.result("SiparisKaydet", {dealer, carino, 1, 1, "", 1, 2}), QJsonArray{true});
    const DataTable orders = call.table("OncekiSiparisler", {carino});
    const int idno = Cell(orders, "IDNO", 0).toInt();
    const DataTable lines = call.table("SiparisAyrintisi2", {carino, idno});
    ASSERT_EQ(lines.rowCount(), 1);
    EXPECT_DOUBLE_EQ(LineOf(lines, 0).fiyat, 277.42);
    EXPECT_DOUBLE_EQ(Cell(orders, "TUTAR", 0).toDouble(), 832.26);
    EXPECT_DOUBLE_EQ(Cell(orders, "NETTUTAR", 0).toDouble(), 749.03); // less 10 %: 749,034
    EXPECT_DOUBLE_EQ(Cell(orders, "VERGI", 0).toDouble(), 149.81);
}

// The line's amount less its discount is its net amount to the kuruş, also
// where both would round a half: the totals of a basket add up.
TEST(AppServerPrices, ALinesDiscountIsItsAmountLessItsNetAmount)
{
    RunningServer s;
    Caller call(s.port());
    const int carino = 2;
    SetItemTerms(s, 41, 1.0, 10.0, 5.0, 20.0); // net 0,855: both roundings meet a half
    const QJsonObject dealer = LoginOf(s, carino, call);
    call.result("SepetHepsiniSil", {dealer});
    ASSERT_EQ(call.result("SepetEkle2", addParams(dealer, carino, 41, 1)).at(0).toInt(), 1);
    const DataTable basket = call.table("SepetVer2", {carino});
    EXPECT_DOUBLE_EQ(Cell(basket, "NETTUTAR", 0).toDouble(), 0.86);
    EXPECT_DOUBLE_EQ(Cell(basket, "INDIRIMTUTAR", 0).toDouble(), 0.14);
    EXPECT_DOUBLE_EQ(Cell(basket, "TUTAR", 0).toDouble(), 1.0);
}

// A salesperson sets a line's price; it is kept with who set it and when,
// survives the dealer's change of quantity and goes into the order. Only a
// salesperson of kind 2 changes an ordered line's price.
TEST(AppServerPrices, ASalespersonsPriceIsKeptWithWhoSetItAndWhen)
{
    RunningServer s;
    Caller call(s.port()), dealerCall(s.port());
    const int carino = 2;
    SetItemTerms(s, 42, 150.0, 0.0, 0.0, 20.0);
    const QJsonObject dealer = LoginOf(s, carino, dealerCall);
    QJsonObject salesperson = LoginAs(s, "SATICI2", call);
    QJsonObject fields = salesperson.value("fields").toObject();
    fields["FCARINO"] = carino;
    salesperson["fields"] = fields;
    dealerCall.result("SepetHepsiniSil", {dealer});
    ASSERT_EQ(call.result("SepetEkle2", addParams(salesperson, carino, 42, 1)).at(0).toInt(), 1);
    int line = Cell(call.table("SepetVer2", {carino}), "SIRANO", 0).toInt();
    ASSERT_EQ(call.result("SepetGuncelle2", {salesperson, carino, 0, "VK", "Parça", 2.0, 20.0, 120.5, 0.0, 1, line,
                                             0.0, 0.0, 0.0})
                  .at(0)
                  .toInt(),
              1);
    ASSERT_EQ(dealerCall.result("SepetGuncelle2", {dealer, carino, 0, "VK", "Parça", 5.0, 20.0, 1.0, 0.0, 1, line,
                                             0.0, 0.0, 0.0})
                  .at(0)
                  .toInt(),
              1);
    const DataTable basket = call.table("SepetVer2", {carino});
    EXPECT_DOUBLE_EQ(LineOf(basket, 0).fiyat, 120.5);
    EXPECT_DOUBLE_EQ(LineOf(basket, 0).tutar, 602.5);
    {
        appserver::Connection db(s.file());
        const auto who = db.query("SELECT u.ADI, s.FIYATZAMANI FROM sepet s JOIN kullanici u ON u.SIRANO = s.FIYATDEGISTIREN "
                                  "WHERE s.SIRANO = ?",
                                  {line});
        ASSERT_EQ(who.size(), 1u);
        EXPECT_EQ(who.front()[0].toString(), "SATICI2");
        EXPECT_FALSE(who.front()[1].toString().isEmpty());
    }
    ASSERT_EQ(dealerCall.result("SiparisKaydet", {dealer, carino, 1, 1, "", 1, 2}), QJsonArray{true});
    const int idno = Cell(call.table("OncekiSiparisler", {carino}), "IDNO", 0).toInt();
    const DataTable lines = call.table("SiparisAyrintisi2", {carino, idno});
    EXPECT_DOUBLE_EQ(LineOf(lines, 0).fiyat, 120.5);
    line = Cell(lines, "STOKHAR_NO", 0).toInt();

    // The balances' price change: a dealer is refused, kind 2 is kept with its name.
    EXPECT_EQ(dealerCall.answer("BakiyeFiyatDegistir", {dealer, 0, line, line, 5.0, 5.0, "", 1.0, 0.0}).value("error").toString(),
              QString::fromUtf8(appserver::kNotAllowed));
    EXPECT_EQ(call.result("BakiyeFiyatDegistir", {salesperson, 0, line, line, 5.0, 5.0, "", 99.9, 10.0}).at(0).toInt(), 1);
    EXPECT_DOUBLE_EQ(LineOf(call.table("SiparisAyrintisi2", {carino, idno}), 0).fiyat, 99.9);
    appserver::Connection db(s.file());
    EXPECT_EQ(db.scalar("SELECT u.ADI FROM siparissatir l JOIN kullanici u ON u.SIRANO = l.FIYATDEGISTIREN WHERE l.SIRANO = ?",
                        {line})
                  .toString(),
              "SATICI2");
}
