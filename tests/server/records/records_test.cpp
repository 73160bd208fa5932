/*
 * Checks the generated transfer records: their defaults, their field lists in declaration order,
 * copyFrom, and JSON in the marshaller form of type, id and fields. It also checks round trips
 * through text, how null and missing members are treated, and the RecordFormatError raised on bad
 * input. Builder helpers give records in which every field differs from its default. Fixed JSON
 * texts stand in for server replies, so encoding can be compared member by member with what was
 * parsed.
 */
#include "server/records.h"
#include "server/customerrecords.h"

#include <gtest/gtest.h>

#include <QJsonArray>
#include <QJsonDocument>

#include <functional>

namespace {

// A salesperson working for a customer: every field differs from its default and from the others.
TSonucBilgisi loggedInSalesperson()
{
    TSonucBilgisi r;
    r.setBILGISAYARID("WD-WCC4N1234567");
    r.setSaticiMail("satis@ornek.com.tr");
    r.setSirano(17);
    r.setCariAdi("Öztürk Oto Yedek Parça Ltd. Şti.");
    r.setSIFRE("gizli");
    r.setSaticiNo(3);
    r.setCARINO(1204);
    r.setAKTIF(1);
    r.setKullanicimail("ali@ornek.com.tr");
    r.setADI("ALİ");
    r.setSaticiTelefon("0532 000 00 00");
    r.setcarikod("120.01.004");
    r.setVarmi(true);
    r.setSaticiAdi("Mehmet Çelik");
    r.setBilgiSayarAdi("MAGAZA-PC");
    r.setDisip("203.0.113.9");
    r.setIcip("192.168.1.20");
    r.setBilgisayarKullanici("kasa");
    r.setMusteriTipi(2);
    r.setVersion(4);
    return r;
}

TSiparisDipAyrinti shippedOrderFooter()
{
    TSiparisDipAyrinti r;
    r.setSizinMesaj("Acil lütfen");
    r.setDurumu("Sevk Edildi");
    r.setVeren("ALİ");
    r.setKargo("Yurtiçi");
    r.setBizimMesaj("Eksik yok");
    r.setTeslimCinsi("Adrese");
    r.setKargoCinsi("Alıcı ödemeli");
    r.setSaticiNotu("Bayi aranacak");
    return r;
}

TTusSonuclari someCounters()
{
    TTusSonuclari r;
    r.setAlindi(1);
    r.setOnaylandi(2);
    r.setParcaliHazirlandi(3);
    r.setSevkEdildi(4);
    r.setHazirlandi(5);
    // A negative value checks that signed counts survive copying and encoding.
    r.setGoruldu(-6);
    return r;
}

// Lists all 30 customer fields out of declaration order. Because of that, comparing toJson with
// this parsed object checks every member and its JSON type. The fractional balances must come back
// equal to the parsed doubles.
const char* const customerJson = R"({"type":"mobilstokunit.TMobilCariBilgisi","id":1,"fields":{
  "FBILGISAYARID":"MAC-001122334455","FSEHIR":"İzmir","FFAX1":"0232 111 11 12","FSATICIMAIL":"s@o.tr",
  "FSATICIADI":"Mehmet Çelik","FCARIADI":"Öztürk Oto","FEMAIL":"info@ozturk.tr","FVERGIDAIRESI":"Konak",
  "FYETKILI":"Hasan Öztürk","FAltGrup":"B","FTEL2":"0232 111 11 13","FSIFRE":"gizli","FGSM":"0533 1",
  "FTEL1":"0232 111 11 11","FADRES2":"No: 5","FTLBORC":12500.75,"FTLALACAK":0.1,"FADRES1":"Sanayi Sitesi",
  "FULKE":"Türkiye","FAnaGrup":"BAYİ","FCARINO":1204,"FTLBAKIYE":-12500.65,"FVERGINO":"1234567890",
  "FMAIL":"siparis@ozturk.tr","FOzelKod":"X1","FKULLANICIADI":"ALİ","FSATICITELEFON":"0532",
  "FCARIKOD":"120.01.004","FFAX2":"0232 111 11 14","FILCE":"Bornova"}})";

// A list record whose entries carry their own type and ids 2 and 3 after the parent's 1; the
// second entry has an empty picture text.
const char* const screensJson = R"({"type":"mobilstokunit.TAcilisEkranlariki","id":1,"fields":{"FEkranlar":[
  {"type":"mobilstokunit.TAcilisEkran","id":2,"fields":{"FSiraNo":1,"FResim":"FFD8FFE0","FBaslik":"Kampanya","FArama":"#KAMPANYA#"}},
  {"type":"mobilstokunit.TAcilisEkran","id":3,"fields":{"FSiraNo":2,"FResim":"","FBaslik":"Yeni ürünler","FArama":"#YENİ#"}}]}})";

// Gathers the names R::Fields() yields, in its order, read as Latin-1 text, so the vector can be
// compared with an expected list.
template <class R>
std::vector<QString> fieldNames()
{
    std::vector<QString> names;
    for (const auto& field : R::Fields())
        names.push_back(QString::fromLatin1(field.name));
    return names;
}

// MusteriTipi and Version start at 1, unlike the other numbers, which start at 0; the later
// missing-field test relies on these two.
TEST(TransferRecords, FreshRecordsHoldTheirDefaults)
{
    const TSonucBilgisi login;
    EXPECT_EQ(login.MusteriTipi(), 1);
    EXPECT_EQ(login.Version(), 1);
    EXPECT_EQ(login.CARINO(), 0);
    EXPECT_EQ(login.Sirano(), 0);
    EXPECT_FALSE(login.Varmi());
    EXPECT_TRUE(login.ADI().isEmpty());
    EXPECT_EQ(TTusSonuclari().Goruldu(), 0);
    EXPECT_EQ(TMobilCariBilgisi().TLBAKIYE(), 0.0);
    EXPECT_TRUE(TAcilisEkranlariki().Ekranlar().isEmpty());
}

TEST(TransferRecords, FieldsAreListedInDeclarationOrder)
{
    EXPECT_EQ(fieldNames<TSonucBilgisi>(),
              (std::vector<QString>{"FBILGISAYARID", "FSaticiMail", "FSirano", "FCariAdi", "FSIFRE", "FSaticiNo",
                                    "FCARINO", "FAKTIF", "FKullanicimail", "FADI", "FSaticiTelefon", "Fcarikod",
                                    "FVarmi", "FSaticiAdi", "FBilgiSayarAdi", "FDisip", "FIcip",
                                    "FBilgisayarKullanici", "FMusteriTipi", "FVersion"}));
    EXPECT_EQ(fieldNames<TSiparisDipAyrinti>(),
              (std::vector<QString>{"FSizinMesaj", "FDurumu", "FVeren", "FKargo", "FBizimMesaj", "FTeslimCinsi",
                                    "FKargoCinsi", "FSaticiNotu"}));
    EXPECT_EQ(fieldNames<TTusSonuclari>(),
              (std::vector<QString>{"FAlindi", "FOnaylandi", "FParcaliHazirlandi", "FSevkEdildi", "FHazirlandi",
                                    "FGoruldu"}));
    // Thirty names, matching the members of customerJson.
    EXPECT_EQ(fieldNames<TMobilCariBilgisi>().size(), 30u);
    EXPECT_EQ(fieldNames<TAcilisEkran>(), (std::vector<QString>{"FSiraNo", "FResim", "FBaslik", "FArama"}));
}

TEST(TransferRecords, KopyalaReplacesEveryFieldAlsoWithEmptyTexts)
{
    // Copying a fresh record over a filled one must clear every field, texts included; copying the
    // filled one back then restores every value.
    TSonucBilgisi login = loggedInSalesperson();
    login.copyFrom(TSonucBilgisi());
    EXPECT_EQ(login, TSonucBilgisi());
    login.copyFrom(loggedInSalesperson());
    EXPECT_EQ(login, loggedInSalesperson());
    EXPECT_EQ(login.carikod(), "120.01.004");

    TSiparisDipAyrinti footer = shippedOrderFooter();
    footer.copyFrom(TSiparisDipAyrinti());
    EXPECT_EQ(footer, TSiparisDipAyrinti());
    footer.copyFrom(shippedOrderFooter());
    EXPECT_EQ(footer, shippedOrderFooter());

    TTusSonuclari counters = someCounters();
    counters.copyFrom(TTusSonuclari());
    EXPECT_EQ(counters, TTusSonuclari());
    counters.copyFrom(someCounters());
    EXPECT_EQ(counters, someCounters());
}

TEST(TransferRecords, LoginRecordJsonUsesTheMarshallerFormAndTypes)
{
    // The argument becomes the object's id; the calls without one below yield id 1, as the
    // comparison with customerJson shows.
    const QJsonObject json = loggedInSalesperson().toJson(5);
    EXPECT_EQ(json.value("type").toString(), "baglantiu.TSonucBilgisi");
    EXPECT_EQ(json.value("id").toInt(), 5);
    const QJsonObject fields = json.value("fields").toObject();
    // One member per field: the builder sets all 20.
    EXPECT_EQ(fields.size(), 20);
    EXPECT_TRUE(fields.value("FVarmi").isBool());
    EXPECT_TRUE(fields.value("FVarmi").toBool());
    // Integers are written as JSON numbers, which QJsonValue reports as double, while FVarmi stays
    // a JSON bool.
    EXPECT_TRUE(fields.value("FSirano").isDouble());
    EXPECT_EQ(fields.value("FSirano").toInt(), 17);
    EXPECT_EQ(fields.value("FCARINO").toInt(), 1204);
    EXPECT_EQ(fields.value("Fcarikod").toString(), "120.01.004");
    EXPECT_EQ(fields.value("FADI").toString(), "ALİ");
    EXPECT_TRUE(fields.value("FMusteriTipi").isDouble());

    // through text, as on the connection
    const QByteArray text = QJsonDocument(json).toJson(QJsonDocument::Compact);
    // Decoding from compact text must give back a record equal to the original in every field.
    EXPECT_EQ(TSonucBilgisi::fromJsonText(text), loggedInSalesperson());
    EXPECT_EQ(TSonucBilgisi::fromJson(TSonucBilgisi().toJson()), TSonucBilgisi());
}

TEST(TransferRecords, EveryRecordSurvivesARoundTrip)
{
    EXPECT_EQ(TSiparisDipAyrinti::fromJson(shippedOrderFooter().toJson()), shippedOrderFooter());
    EXPECT_EQ(TTusSonuclari::fromJson(someCounters().toJson()), someCounters());

    const TMobilCariBilgisi customer = TMobilCariBilgisi::fromJsonText(customerJson);
    EXPECT_EQ(customer.CARINO(), 1204);
    EXPECT_EQ(customer.TLBAKIYE(), -12500.65);
    EXPECT_EQ(customer.TLALACAK(), 0.1);
    EXPECT_EQ(customer.SEHIR(), "İzmir");
    EXPECT_EQ(customer.ILCE(), "Bornova");
    EXPECT_EQ(customer.VERGINO(), "1234567890");
    // every member the server sent comes back out, with its JSON type
    EXPECT_EQ(customer.toJson(), QJsonDocument::fromJson(customerJson).object());
    const QByteArray customerText = QJsonDocument(customer.toJson()).toJson();
    EXPECT_EQ(TMobilCariBilgisi::fromJsonText(customerText), customer);

    const TAcilisEkranlariki screens = TAcilisEkranlariki::fromJsonText(screensJson);
    ASSERT_EQ(screens.Ekranlar().size(), 2);
    EXPECT_EQ(screens.Ekranlar()[0].Arama(), "#KAMPANYA#");
    EXPECT_EQ(screens.Ekranlar()[1].SiraNo(), 2);
    EXPECT_EQ(screens.Ekranlar()[1].Baslik(), "Yeni ürünler");
    const QJsonObject encoded = screens.toJson();
    // Encoding numbers nested objects in order after the parent, reproducing ids 2 and 3 exactly.
    EXPECT_EQ(encoded, QJsonDocument::fromJson(screensJson).object());
    const QJsonArray entries = encoded.value("fields").toObject().value("FEkranlar").toArray();
    ASSERT_EQ(entries.size(), 2);
    EXPECT_EQ(entries[0].toObject().value("type").toString(), "mobilstokunit.TAcilisEkran");
    // every object of one message has its own id
    EXPECT_EQ(entries[0].toObject().value("id").toInt(), 2);
    EXPECT_EQ(entries[1].toObject().value("id").toInt(), 3);
    EXPECT_EQ(TAcilisEkranlariki::fromJson(encoded), screens);
}

TEST(TransferRecords, NullMeansNoRecordAndMissingFieldsKeepDefaults)
{
    // Only a JSON null yields an empty optional.
    EXPECT_FALSE(TSonucBilgisi::fromNullableJson(QJsonValue::Null).has_value());
    // The unknown member FYeniAlan is ignored, and fields absent from the text keep their defaults
    // (MusteriTipi and Version stay 1).
    const auto login = TSonucBilgisi::fromNullableJson(
        QJsonDocument::fromJson(R"({"type":"baglantiu.TSonucBilgisi","id":1,"fields":{"FADI":"ALİ","FYeniAlan":3}})")
            .object());
    ASSERT_TRUE(login.has_value());
    EXPECT_EQ(login->ADI(), "ALİ");
    EXPECT_EQ(login->MusteriTipi(), 1);
    EXPECT_EQ(login->Version(), 1);

    // A null list decodes as empty, whereas a null text field such as FADI is an error in the
    // cases below.
    const auto screens = TAcilisEkranlariki::fromJsonText(
        R"({"type":"mobilstokunit.TAcilisEkranlariki","id":1,"fields":{"FEkranlar":null}})");
    EXPECT_TRUE(screens.Ekranlar().isEmpty());
}

TEST(TransferRecords, BadJsonRaisesRecordFormatErrorNamingRecordAndField)
{
    // Each case pairs bad input with a decoder and a piece of text the error message must contain.
    struct Case {
        const char* json;
        std::function<void(const QByteArray&)> decode;
        const char* mentions;
    };
    const auto login = [](const QByteArray& text) { TSonucBilgisi::fromJsonText(text); };
    const auto screens = [](const QByteArray& text) { TAcilisEkranlariki::fromJsonText(text); };
    // The inputs cover a wrong or missing type name, fields that are not an object or are absent,
    // a string where a number belongs, 3000000000 (above 2147483647), a fraction for an integer, 1
    // for a bool, null or a number for text, a top-level array, broken and empty text, and bad
    // list entries. The errors for list entries name the failing index.
    const Case cases[] = {
        {R"({"type":"baglantiu.TTusSonuclari","id":1,"fields":{}})", login, "TSonucBilgisi"},
        {R"({"id":1,"fields":{}})", login, "TSonucBilgisi"},
        {R"({"type":"baglantiu.TSonucBilgisi","id":1,"fields":[]})", login, "fields"},
        {R"({"type":"baglantiu.TSonucBilgisi","id":1})", login, "fields"},
        {R"({"type":"baglantiu.TSonucBilgisi","id":1,"fields":{"FCARINO":"1204"}})", login, "FCARINO"},
        {R"({"type":"baglantiu.TSonucBilgisi","id":1,"fields":{"FCARINO":3000000000}})", login, "FCARINO"},
        {R"({"type":"baglantiu.TSonucBilgisi","id":1,"fields":{"FSirano":1.5}})", login, "FSirano"},
        {R"({"type":"baglantiu.TSonucBilgisi","id":1,"fields":{"FVarmi":1}})", login, "FVarmi"},
        {R"({"type":"baglantiu.TSonucBilgisi","id":1,"fields":{"FADI":null}})", login, "FADI"},
        {R"({"type":"baglantiu.TSonucBilgisi","id":1,"fields":{"FADI":5}})", login, "FADI"},
        {R"([{"type":"baglantiu.TSonucBilgisi","id":1,"fields":{}}])", login, "object"},
        {R"({"type":"baglantiu.TSonucBilgisi","id":1,"fields":{"FADI":"AL)", login, "malformed"},
        {"", login, "malformed"},
        {R"({"type":"mobilstokunit.TAcilisEkranlariki","id":1,"fields":{"FEkranlar":{}}})", screens, "FEkranlar"},
        {R"({"type":"mobilstokunit.TAcilisEkranlariki","id":1,"fields":{"FEkranlar":[
            {"type":"mobilstokunit.TAcilisEkran","id":2,"fields":{"FSiraNo":1}},
            {"type":"mobilstokunit.TAcilisEkran","id":3,"fields":{"FSiraNo":"iki"}}]}})", screens, "FEkranlar[1]"},
        {R"({"type":"mobilstokunit.TAcilisEkranlariki","id":1,"fields":{"FEkranlar":[7]}})", screens, "FEkranlar[0]"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.json);
        try {
            c.decode(QByteArray(c.json));
            // Reached only when decoding did not throw; an exception of another type escapes the
            // loop and fails the test.
            ADD_FAILURE() << "no error raised";
        } catch (const RecordFormatError& error) {
            EXPECT_NE(std::string(error.what()).find(c.mentions), std::string::npos) << error.what();
        }
    }
    // fromJson accepts only an object, so a number or a null throws. fromNullableJson accepts null
    // alone as "no record", so a string still throws.
    EXPECT_THROW(TTusSonuclari::fromJson(QJsonValue(5)), RecordFormatError);
    EXPECT_THROW(TTusSonuclari::fromJson(QJsonValue::Null), RecordFormatError);
    EXPECT_THROW(TTusSonuclari::fromNullableJson(QJsonValue("x")), RecordFormatError);
}

} // namespace
