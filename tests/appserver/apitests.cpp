/*
 * Each test starts its own RunningServer and talks to its port through Caller, so no data or
 * session is carried from one test to the next. Calls send a method name with a JSON "_parameters"
 * array and read back either "result" or "error". Most data calls need a prior LoginOf or LoginAs
 * on the same Caller. The tests cover refused input, machine binding at login, stock search and
 * price fields, statements and their documents, images and announcements, and salesperson customer
 * lists. The last test runs the server binary as a separate process and reads its port from the
 * first line of its output.
 */
#include "runningserver.h"

#include "commands.h"
#include "domainrules.h"

#include "server/customerrecords.h"

#include <QImage>

#include <cmath>
#include <QProcess>

using namespace testkit;

namespace {

TEST(AppServerInput, BadInputIsAnsweredWithAnErrorAndTheServerGoesOn)
{
    RunningServer s;
    Caller call(s.port());
    // The last case sends this 50 MB string as its body, to check that an oversized request gets
    // an error and not a crash.
    const std::string hugeText(50 * 1024 * 1024, 'x');
    struct Case { const char* what; std::string method; std::string body; };
    // 4294967296 is 2^32, so "int32 out of range" lies past even the unsigned 32-bit range, and
    // "fraction for int32" checks that 1.5 is refused and not truncated.
    const Case cases[] = {
        {"invalid JSON", "EchoString", "{\"_parameters\":[\"a\""},
        {"not an object", "EchoString", "[1,2]"},
        {"wrong count", "EchoString", R"({"_parameters":["a","b"]})"},
        {"wrong type", "OncekiSiparisler", R"({"_parameters":["1"]})"},
        {"fraction for int32", "OncekiSiparisler", R"({"_parameters":[1.5]})"},
        {"int32 out of range", "OncekiSiparisler", R"({"_parameters":[4294967296]})"},
        {"unknown method", "NoSuchMethod", R"({"_parameters":[]})"},
        {"record of the wrong type", "SepetHepsiniSil",
         R"({"_parameters":[{"type":"mobilstokunit.TAcilisEkran","id":1,"fields":{}}]})"},
        {"record field of the wrong type", "SepetHepsiniSil",
         R"({"_parameters":[{"type":"baglantiu.TSonucBilgisi","id":1,"fields":{"FCARINO":"bir"}}]})"},
        {"50 MB body", "EchoString", "{\"_parameters\":[\"" + hugeText + "\"]}"},
    };
    for (const Case& c : cases) {
        // An unparseable reply gives an empty object, so the check for a string "error" fails for
        // that case too.
        const QJsonObject a = QJsonDocument::fromJson(QByteArray::fromStdString(call.raw(c.method, c.body))).object();
        EXPECT_TRUE(a.value("error").isString()) << c.what;
        EXPECT_FALSE(a.contains("result")) << c.what;
        // A fresh connection, since the server may close one after a refused body.
        Caller next(s.port());
        // Echoing non-ASCII text after each bad case shows that the server still answers and
        // round-trips UTF-8.
        EXPECT_EQ(next.result("EchoString", {"hâlâ"}), QJsonArray{"hâlâ"}) << "after " << c.what;
    }
}

TEST(AppServerLogin, TheMachineBindingAndTheVersionReachTheLogin)
{
    RunningServer s;
    // The second registration of MAKINE-1 rebinds it from BAYI to SATICI, so the login below finds
    // SATICI; binding to the account YOK throws.
    appserver::RegisterMachine(s.file(), "MAKINE-1", "BAYI");
    appserver::RegisterMachine(s.file(), "MAKINE-1", "SATICI"); // binding again moves it
    appserver::SetVersion(s.file(), 3);
    EXPECT_THROW(appserver::RegisterMachine(s.file(), "MAKINE-3", "YOK"), std::runtime_error);
    Caller call(s.port());

    // BuyukGetir is called with only the machine name, before any login, and already reports that
    // the machine exists and the version set above.
    const auto before = TSonucBilgisi::fromJson(call.result("BuyukGetir", {"MAKINE-1"}).at(0));
    EXPECT_TRUE(before.Varmi());
    EXPECT_EQ(before.Version(), 3);
    const auto satici = TSonucBilgisi::fromJson(call.result("GirisDogrula", {"MAKINE-1", "SATICI", "1234"}).at(0));
    EXPECT_EQ(satici.ADI(), "SATICI");
    EXPECT_EQ(satici.MusteriTipi(), 1);
    EXPECT_EQ(satici.AKTIF(), 1);
    EXPECT_GT(satici.SaticiNo(), 0);
    EXPECT_EQ(satici.Version(), 3);
    EXPECT_EQ(satici.BILGISAYARID(), "MAKINE-1");

    // An unknown machine is reported as not existing, but its id is still echoed back.
    const auto unknown = TSonucBilgisi::fromJson(call.result("BuyukGetir", {"BILINMEYEN"}).at(0));
    EXPECT_FALSE(unknown.Varmi());
    EXPECT_EQ(unknown.BILGISAYARID(), "BILINMEYEN");
}

TEST(AppServerStock, SearchFoldsTurkishLettersAndCarriesThePriceFields)
{
    RunningServer s;
    Caller call(s.port());
    const QJsonObject dealer = LoginOf(s, 1, call);
    const DataTable typed = call.table("StokAraGetir", {"FREN BALATASI CLIO", dealer});
    // The same words in lower case, with the dotless ı, must match the same rows, so the search
    // folds Turkish letters.
    const DataTable lower = call.table("StokAraGetir", {"fren balatası clıo", dealer});
    ASSERT_GT(typed.rowCount(), 0);
    EXPECT_EQ(typed.rowCount(), lower.rowCount());
    for (const char* f : {"STOK_STOKNO", "BARKOD", "ADI", "MARKA", "MODEL", "FINISHKOD", "KDV", "FIYAT", "IND1",
                          "IND2", "IND3", "IND4", "INDIRIMYAZI", "NETFIYAT", "KDVDAHIL", "LISTEFIYAT1", "KAMPFIYAT",
                          "K", "Y", "DURUM", "RESIM", "KALAN", "OEM1", "OEM2", "OEM3", "OEM4"})
        EXPECT_GE(typed.indexOf(f), 0) << f;
    EXPECT_EQ(typed.column(typed.indexOf("IND1")).def().type, FieldType::Double);
    EXPECT_EQ(typed.column(typed.indexOf("STOK_STOKNO")).def().type, FieldType::Int32);
    // For each row, NETFIYAT must equal Round2 of FIYAT after IND1 to IND4. KDVDAHIL must equal
    // Round2(net × (1 + KDV/100)); for example, a net price of 100 with KDV 20 gives 120.00.
    for (int r = 0; r < typed.rowCount(); ++r) {
        EXPECT_TRUE(Cell(typed, "ADI", r).toString().contains("Clio"));
        const double net = appserver::Round2(appserver::ApplyDiscounts(
            Cell(typed, "FIYAT", r).toDouble(), Cell(typed, "IND1", r).toDouble(), Cell(typed, "IND2", r).toDouble(),
            Cell(typed, "IND3", r).toDouble(), Cell(typed, "IND4", r).toDouble()));
        EXPECT_DOUBLE_EQ(Cell(typed, "NETFIYAT", r).toDouble(), net);
        EXPECT_DOUBLE_EQ(Cell(typed, "KDVDAHIL", r).toDouble(),
                         appserver::Round2(net * (1 + Cell(typed, "KDV", r).toDouble() / 100)));
        if (r > 0) // largest remaining stock first
            EXPECT_GE(Cell(typed, "KALAN", r - 1).toDouble(), Cell(typed, "KALAN", r).toDouble());
    }
    // By barcode and by an OEM code written without its blanks.
    const QString barkod = Cell(typed, "BARKOD", 0).toString();
    EXPECT_EQ(call.table("StokAraGetir", {barkod, dealer}).rowCount(), 1);
    const QString oem3 = Cell(typed, "OEM3", 0).toString().remove(' ');
    EXPECT_GE(call.table("StokAraGetir", {oem3, dealer}).rowCount(), 1);
    // Blank text and the text "%_%" both return no rows, so these characters do not act as
    // patterns that match everything.
    EXPECT_EQ(call.table("StokAraGetir", {"   ", dealer}).rowCount(), 0);
    EXPECT_EQ(call.table("StokAraGetir", {"%_%", dealer}).rowCount(), 0);

    EXPECT_GT(call.table("YenilerVer2", {1}).rowCount(), 0);
    EXPECT_GT(call.table("KampanyaliVer2", {1, 0}).rowCount(), 0);
    LoginOf(s, 4, call);
    // After the login as customer 4, the campaign list for 4 is empty.
    EXPECT_EQ(call.table("KampanyaliVer2", {4, 4}).rowCount(), 0);

    // ResimVer5 answers [byte count, base64 data]; the count must equal the decoded length, and FF
    // D8 is the JPEG start marker. Item 2 has no picture, so its count is 0.
    const QJsonArray picture = call.result("ResimVer5", {1});
    const QByteArray jpeg = QByteArray::fromBase64(picture.at(1).toString().toLatin1());
    EXPECT_EQ(picture.at(0).toInteger(), jpeg.size());
    EXPECT_TRUE(jpeg.startsWith("\xFF\xD8"));
    EXPECT_EQ(call.result("ResimVer5", {2}).at(0).toInteger(), 0);
}

TEST(AppServerStatement, RowsInDateOrderWithDocumentsBehindThem)
{
    RunningServer s;
    Caller call(s.port());
    LoginOf(s, 1, call);
    const DataTable ekstre = call.table("CariEkstreVer", {1});
    ASSERT_GT(ekstre.rowCount(), 3);
    EXPECT_GE(ekstre.indexOf("BAKIYE"), 0);
    EXPECT_GE(ekstre.indexOf("D"), 0);
    int invoice = 0, collection = 0;
    for (int r = 0; r < ekstre.rowCount(); ++r) {
        // Statement rows must come in non-decreasing TARIH order.
        if (r > 0)
            EXPECT_LE(Cell(ekstre, "TARIH", r - 1).toDate(), Cell(ekstre, "TARIH", r).toDate());
        const QString kind = Cell(ekstre, "TURADI", r).toString();
        // The last invoice in the statement is kept, and a collection counts only when
        // SanalposSiranoVer gives it a positive number.
        if (kind == "Satış Faturası")
            invoice = Cell(ekstre, "IDNO", r).toInt();
        if (kind == "Tahsilat" && call.result("SanalposSiranoVer", {Cell(ekstre, "IDNO", r).toInt()}).at(0).toInt() > 0)
            collection = Cell(ekstre, "IDNO", r).toInt();
    }
    ASSERT_GT(invoice, 0);
    const DataTable lines = call.table("FaturaGetir", {1, invoice});
    ASSERT_GT(lines.rowCount(), 0);
    // Every field the invoice grid offers, with a value.
    for (const char* field : {"IRSALIYEEVRAKNO", "STOKHAR_IRSTARIHI", "SATIRACIKLMASI", "STOKHAR_SAAT",
                              "SIPARISEVRAKNO", "SIPARISTARIHI", "IRSALIYETIP2", "OZELKOD", "BARKOD",
                              "STOKHAR_HAREKETTARIHI", "EVRAKNO", "STOKHAR_TLVERGI", "STOKHAR_VADE"}) {
        ASSERT_GE(lines.indexOf(field), 0) << field;
        // SATIRACIKLMASI only has to exist; every other listed field must be non-empty in the
        // first line.
        if (QByteArray(field) != "SATIRACIKLMASI")
            EXPECT_FALSE(Cell(lines, field, 0).toString().isEmpty()) << field;
    }
    const DataTable alt = call.table("FaturaAltGetir", {invoice});
    ASSERT_EQ(alt.rowCount(), 1);
    // Base plus tax must match the total within half a cent.
    EXPECT_NEAR(Cell(alt, "MATRAH", 0).toDouble() + Cell(alt, "KDVTUTAR", 0).toDouble(),
                Cell(alt, "KDVDAHIL", 0).toDouble(), 0.005);

    ASSERT_GT(collection, 0) << "the demo data has card collections";
    const DataTable tahsilat = call.table("Tahsilat", {collection});
    ASSERT_EQ(tahsilat.rowCount(), 1);
    EXPECT_TRUE(Cell(tahsilat, "Ref", 0).toString().startsWith("POS"));
    EXPECT_NE(Cell(tahsilat, "Saat", 0).toString(), "12:00:00");
    // Money to the cent: no float remainder in any total.
    const double total = Cell(alt, "KDVDAHIL", 0).toDouble();
    // Seventeen significant digits show the whole double, so a total such as 120.10000000000001
    // would differ from its value rounded to cents.
    EXPECT_EQ(QString::number(total, 'g', 17), QString::number(std::round(total * 100) / 100, 'g', 17));
    const int pos = call.result("SanalposSiranoVer", {collection}).at(0).toInt();
    // The card-payment number from SanalposSiranoVer fetches the receipt PDF, answered in the same
    // [byte count, base64] form as pictures.
    const QJsonArray pdf = call.result("SAnalPosPdfVer", {pos});
    const QByteArray bytes = QByteArray::fromBase64(pdf.at(1).toString().toLatin1());
    EXPECT_TRUE(bytes.startsWith("%PDF"));
    EXPECT_EQ(pdf.at(0).toInteger(), bytes.size());

    EXPECT_FALSE(call.result("CariDurumVer", {1}).at(0).toString().isEmpty());
    EXPECT_TRUE(call.result("CariVadeGunGecmismiBul", {1}).at(0).toString().contains("Vadesi"));
    LoginAs(s, "SATICI2", call); // the caller now acts as a salesperson of every customer
    EXPECT_TRUE(call.result("CariDurumVer", {999999}).at(0).toString().isEmpty());
    EXPECT_TRUE(call.result("CariVadeGunGecmismiBul", {40}).at(0).toString().isEmpty()); // settled customer
}

TEST(AppServerContent, BannersAnnouncementsAndAdvertisements)
{
    RunningServer s;
    Caller call(s.port());
    struct B { const char* method; const char* magic; };
    // Each banner is checked against its format's magic bytes, its byte count and whether QImage
    // can decode it.
    for (const B& b : {B{"BannerResimVer", "GIF89a"}, B{"BannerResimVer2", "GIF89a"}, B{"BannerResimVer3", "BM"}}) {
        const QJsonArray r = call.result(b.method, {});
        const QByteArray bytes = QByteArray::fromBase64(r.at(1).toString().toLatin1());
        EXPECT_TRUE(bytes.startsWith(b.magic)) << b.method;
        EXPECT_EQ(r.at(0).toInteger(), bytes.size()) << b.method;
        EXPECT_FALSE(QImage::fromData(bytes).isNull()) << b.method;
    }
    const auto all = TAcilisEkranlariki::fromJson(call.result("AcilisEkranlarVer2", {}).at(0));
    ASSERT_FALSE(all.Ekranlar().isEmpty());
    QStringList searches;
    for (const TAcilisEkran& e : all.Ekranlar()) {
        searches << e.Arama();
        // Pictures in the opening screens come as hex text holding JPEG data.
        EXPECT_FALSE(QImage::fromData(QByteArray::fromHex(e.Resim().toLatin1()), "JPEG").isNull());
    }
    EXPECT_TRUE(searches.contains("#KAMPANYA#"));
    EXPECT_TRUE(searches.contains("#YENİ#"));

    const int ads = call.result("AcilisReklamAdet", {}).at(0).toInt();
    ASSERT_GT(ads, 0);
    EXPECT_FALSE(TAcilisEkran::fromJson(call.result("AcilisREklamVer", {0}).at(0)).Baslik().isEmpty());
    // Ads are numbered from 0, so asking for index ads, one past the last, gives null.
    EXPECT_TRUE(call.result("AcilisREklamVer", {ads}).at(0).isNull());

    // BalonGetir takes the login record and answers one row of five fields, the first Int32 and
    // the last Double.
    const DataTable balon = call.table("BalonGetir", {LoginOf(s, 1, call)});
    ASSERT_EQ(balon.rowCount(), 1);
    ASSERT_EQ(balon.fieldCount(), 5);
    EXPECT_EQ(balon.column(0).def().type, FieldType::Int32);
    EXPECT_EQ(balon.column(4).def().type, FieldType::Double);
    EXPECT_TRUE(call.result("KayanYaziGetir", {}).at(0).toString().contains("<b>"));
}

TEST(AppServerCustomers, SalespersonsSeeTheirCustomersWithCounters)
{
    RunningServer s;
    Caller call(s.port());
    const QJsonObject satici = LoginAs(s, "SATICI", call);
    const DataTable list = call.table("CariAra", {satici, ""});
    ASSERT_GT(list.rowCount(), 0);
    for (const char* f : {"CARINO", "CARIKOD", "CARIADI", "SATICISI", "TLBAKIYE", "SEPET", "ALINDI", "ONAYLANDI",
                          "GORULDU", "HAZIRLANDI", "PARCALIHAZIRLANDI", "VADE", "EMAIL"})
        EXPECT_GE(list.indexOf(f), 0) << f;
    const QString name = Cell(list, "CARIADI", 0).toString();
    // Searching with the name in lower case must still find that customer.
    const DataTable found = call.table("CariAra", {satici, name.toLower()});
    EXPECT_GE(found.rowCount(), 1);
    Caller all(s.port());
    // SATICI2, whose type is 2, lists more customers than SATICI.
    EXPECT_LT(list.rowCount(), all.table("CariAra", {LoginAs(s, "SATICI2", all), ""}).rowCount()); // type 2 sees all

    const auto counters = TTusSonuclari::fromJson(call.result("TusSonuclariVer", {satici}).at(0));
    EXPECT_GT(counters.Alindi() + counters.Onaylandi() + counters.SevkEdildi(), 0);
    // CariSepetVer with 2 returns rows exactly when the Alindi counter is above zero.
    EXPECT_EQ(call.table("CariSepetVer", {satici, 2}).rowCount() > 0, counters.Alindi() > 0);

    const auto cari = TMobilCariBilgisi::fromJson(call.result("MobilCariBilgisiGetir", {1, "M"}).at(0));
    EXPECT_EQ(cari.CARINO(), 1);
    EXPECT_FALSE(cari.ADRES1().isEmpty());
    EXPECT_FALSE(cari.VERGINO().isEmpty());
    // Customer 0 is the salesperson's own card: its name and the distributor's firm.
    const auto own = TMobilCariBilgisi::fromJson(call.result("MobilCariBilgisiGetir", {0, "BILINMEYEN"}).at(0));
    EXPECT_EQ(own.KULLANICIADI(), "SATICI");
    EXPECT_FALSE(own.CARIADI().isEmpty());
    EXPECT_TRUE(own.SIFRE().isEmpty());
    // The mail call takes seventeen parameters and reports success as 1.
    EXPECT_EQ(call.result("MailGonserCariNormal", QJsonArray{"M", "Konu", "F", "A1", "A2", "I", "S", "T", "F", "VD",
                                                               "VN", "Y", "K", "1234", "m@x", "ambar", "konu"})
                  .at(0)
                  .toInt(),
              1);
}

TEST(AppServerBinary, PrintsItsPortFirstAndAnswersEchoString)
{
    QTemporaryDir dir;
    QFile::copy(SeededTemplate(), dir.path() + "/demo.db");
    QProcess p;
    // Port 0 leaves the choice of port to the server, so the test learns it from the first line
    // the process prints.
    p.start(VELKORA_APPSERVER_BINARY, {"serve", "--db", dir.path() + "/demo.db", "--port", "0"});
    ASSERT_TRUE(p.waitForStarted(10000));
    // Waits up to 300 × 100 ms, about 30 s, for that first line.
    for (int i = 0; i < 300 && !p.canReadLine(); ++i)
        p.waitForReadyRead(100);
    const int port = p.readLine().trimmed().toInt();
    ASSERT_GT(port, 0);
    Caller call(port);
    EXPECT_EQ(call.raw("EchoString", R"({"_parameters":["Merhaba"]})"), R"({"result":["Merhaba"]})");

    // The same port also serves plain HTTP pages besides the remote calls.
    httplib::Client web("127.0.0.1", port);
    auto ip = web.Get("/ip.php");
    ASSERT_TRUE(ip);
    EXPECT_EQ(ip->body, "127.0.0.1");
    // %26 in the query decodes to "&", which the page must write escaped as &amp;.
    auto pay = web.Get("/dervano.html?carino=1&sube=MERKEZ&firmasi=A%26B&bakiye=10");
    ASSERT_TRUE(pay);
    EXPECT_NE(pay->body.find("A&amp;B"), std::string::npos);
    auto setup = web.Get("/exe/VelkoraSetup.exe");
    ASSERT_TRUE(setup);
    EXPECT_GT(setup->body.size(), 1200u);

    // Passwords never reach the log.
    call.raw("MailGonserCari", R"({"_parameters":["M","b","f","a","a","i","s","t","f","v","n","y","k","GIZLI","m","k"]})");
    // One secret travels as a call parameter and the other inside a record field; after the
    // process ends, its standard error must name the calls but contain neither secret.
    call.raw("SepetHepsiniSil", R"({"_parameters":[{"type":"baglantiu.TSonucBilgisi","id":1,"fields":{"FSIFRE":"GIZLI2"}}]})");
    p.terminate();
    ASSERT_TRUE(p.waitForFinished(10000));
    const QByteArray log = p.readAllStandardError();
    EXPECT_TRUE(log.contains("EchoString(Value=\"Merhaba\")"));
    EXPECT_TRUE(log.contains("MailGonserCari("));
    EXPECT_FALSE(log.contains("GIZLI"));
}

} // namespace
