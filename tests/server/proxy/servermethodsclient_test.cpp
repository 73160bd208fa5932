/*
 * Checks ServerMethodsClient against a RecordingServer. For every method in catalogue::Methods,
 * the fixture scripts a default answer built from that method's own description, with one sample
 * value per out parameter followed by the result, and then opens a DSConnection to the server.
 * Tests call the client either through Invoke, with a method name and a JSON input array, or
 * through the typed wrappers. SentParameters then reads back what was posted so it can be compared
 * with the inputs. Answers enqueued inside a test replace the default for the following call, and
 * further tests check how bad answers, server errors and bad inputs are reported.
 */
#include "platform/dsclient/dsconnection.h"
#include "platform/dsclient/servercallerror.h"
#include "platform/dsclient/tablecodec.h"
#include "server/servermethodsclient.h"
#include "support/recordingserver.h"

#include <gtest/gtest.h>

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <functional>

using catalogue::Direction;
using catalogue::Kind;
using catalogue::Method;
using dsclient::DSConnection;
using dsclient::ServerCallError;
using testsupport::RecordingServer;
using testsupport::ScriptedAnswer;

namespace {

// The length is given explicitly because the literal starts with a zero byte, where the C-string
// constructor would stop; Int64 samples equal this size, so size out parameters can be checked
// against the stream.
const QByteArray kStreamBytes("\x00\x01\xff JPEG?", 10);

// Returns the JSON of a record of the named type with a distinctive field set, which the typed
// tests read back, such as CARINO 77 or Baslik "Kampanya".
QJsonObject SampleRecord(const char* type)
{
    const QString t = QLatin1String(type);
    if (t == TSonucBilgisi::kTypeName) {
        TSonucBilgisi r;
        r.setADI("BAYİ");
        r.setCARINO(77);
        r.setVarmi(true);
        return r.toJson();
    }
    if (t == TSiparisDipAyrinti::kTypeName) {
        TSiparisDipAyrinti r;
        r.setDurumu("Onaylandı");
        return r.toJson();
    }
    if (t == TTusSonuclari::kTypeName) {
        TTusSonuclari r;
        r.setAlindi(3);
        return r.toJson();
    }
    if (t == TMobilCariBilgisi::kTypeName) {
        TMobilCariBilgisi r;
        r.setCARIADI("Öz Oto");
        return r.toJson();
    }
    if (t == TAcilisEkran::kTypeName) {
        TAcilisEkran r;
        r.setBaslik("Kampanya");
        return r.toJson();
    }
    // Any type not matched above falls through to TAcilisEkranlariki holding two screens, which
    // AcilisEkranlarVer2's typed check counts.
    TAcilisEkranlariki r;
    TAcilisEkran e;
    e.setSiraNo(5);
    r.setEkranlar({e, e});
    return r.toJson();
}

// Two rows of an Int32 STOKNO and a 40-wide STOKADI; the second row's text is null, so decoding is
// checked for both a text cell and a null cell.
std::string SampleTable()
{
    DataTable table;
    table.addField({QStringLiteral("STOKNO"), FieldType::Int32});
    table.addField({QStringLiteral("STOKADI"), FieldType::WideString, 40});
    table.column(0).appendInt(1);
    table.column(1).appendText("FREN BALATASI ÖN");
    table.column(0).appendInt(2);
    table.column(1).appendNull();
    return dsclient::encodeTable(table);
}

QJsonValue SampleAnswerValue(Kind kind, const char* recordType)
{
    switch (kind) {
    case Kind::Text: return QStringLiteral("yanıt");
    case Kind::Int32: return 42;
    // The stream's length, so an Int64 out parameter next to a Stream result matches the bytes
    // that were actually sent.
    case Kind::Int64: return qint64(kStreamBytes.size());
    case Kind::Double: return 2.5;
    case Kind::Boolean: return true;
    case Kind::Record: return SampleRecord(recordType);
    case Kind::Rows:
    // Rows and DataPacket share one wire form: the encoded table, parsed back into a JSON object.
    case Kind::DataPacket: return QJsonDocument::fromJson(QByteArray::fromStdString(SampleTable())).object();
    // Streams travel as Base64 text.
    case Kind::Stream: return QString::fromLatin1(kStreamBytes.toBase64());
    // A kind with no value falls out of the switch and yields a null QJsonValue.
    case Kind::None: break;
    }
    return {};
}

QJsonValue SampleInput(Kind kind, const char* recordType)
{
    switch (kind) {
    // Non-ASCII letters check that text inputs keep their encoding on the wire.
    case Kind::Text: return QStringLiteral("ığüşöç İ");
    case Kind::Int32: return 7;
    // Two to the fortieth power lies outside the 32-bit range, so a truncation to Int32 would
    // show.
    case Kind::Int64: return qint64(1) << 40;
    case Kind::Double: return 1.25;
    case Kind::Boolean: return false;
    case Kind::Record: return SampleRecord(recordType);
    // Rows, DataPacket, Stream and None have no sample input and are sent as null.
    default: return {};
    }
}

// The answer the catalogue says the method gives, with one sample value per slot.
std::string SampleAnswer(const Method& m)
{
    // Out parameters come first in declaration order and the result comes last, which is the order
    // in which the round-trip test reads positions.
    QJsonArray result;
    for (const auto& p : m.parameters)
        if (p.direction == Direction::Out)
            result.append(SampleAnswerValue(p.kind, p.recordType));
    if (m.result != Kind::None)
        result.append(SampleAnswerValue(m.result, m.resultRecordType));
    // For example, a method with one Int32 out parameter and a Text result yields
    // {"result":[42,"yanıt"]}.
    return QJsonDocument(QJsonObject{{"result", result}}).toJson(QJsonDocument::Compact).toStdString();
}

bool HasJsonType(const QJsonValue& v, Kind kind)
{
    switch (kind) {
    case Kind::Text: return v.isString();
    case Kind::Int32:
    case Kind::Int64:
    // All three numeric kinds are plain JSON numbers, so this check only tells numbers apart from
    // other types.
    case Kind::Double: return v.isDouble();
    case Kind::Boolean: return v.isBool();
    // Null is allowed because a missing record parameter is sent as null.
    case Kind::Record: return v.isObject() || v.isNull();
    // Kinds that have no sample input never match, so a catalogue input of such a kind fails the
    // type check.
    default: return false;
    }
}

class ProxyTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // EchoString gets no default, because the recording server answers it by echoing its
        // parameter.
        for (const Method& m : catalogue::Methods())
            if (std::string(m.name) != "EchoString")
                server.setDefault(m.name, ScriptedAnswer::Json(SampleAnswer(m)));
        connection.setHostName("127.0.0.1");
        connection.setPort(QString::number(server.port()));
        connection.setConnectTimeoutMs(2000);
        connection.setResponseTimeoutMs(10000);
        // Opened once per test; each test builds its ServerMethodsClient over this connection.
        connection.open();
    }

    QJsonArray SentParameters(const char* method)
    {
        // Only the latest request to the method counts; when there is none, a failure is recorded
        // and an empty array is returned.
        const auto requests = server.requests(method);
        EXPECT_FALSE(requests.empty()) << method;
        if (requests.empty())
            return {};
        return QJsonDocument::fromJson(QByteArray::fromStdString(requests.back().body))
            .object()
            .value("_parameters")
            .toArray();
    }

    RecordingServer server;
    DSConnection connection;
};

} // namespace

// Every method of the catalogue: path, parameters in order with their JSON
// types, and every answer value decoded with the catalogue's kind.
TEST_F(ProxyTest, EveryCatalogueMethodRoundTrips)
{
    // One client serves every catalogue method in turn over the same open connection.
    ServerMethodsClient proxy(connection);
    for (const Method& m : catalogue::Methods()) {
        SCOPED_TRACE(m.name);
        QJsonArray inputs;
        for (const auto& p : m.parameters)
            if (p.direction == Direction::In)
                inputs.append(SampleInput(p.kind, p.recordType));
        // Counted before the call, so the check below finds exactly one new request whatever was
        // sent before.
        const std::size_t before = server.requests(m.name).size();
        const MethodAnswer answer = proxy.Invoke(QLatin1String(m.name), inputs);

        const auto requests = server.requests(m.name);
        ASSERT_EQ(requests.size(), before + 1);
        EXPECT_EQ(requests.back().httpMethod, "POST");
        EXPECT_EQ(requests.back().path, std::string("/datasnap/rest/TServerMethods1/") + m.name);
        const QJsonArray sent = SentParameters(m.name);
        // Out parameters are not sent, so only the inputs appear, in the order they were given.
        ASSERT_EQ(sent.size(), m.inputCount());
        // i walks the sent array and advances only on In parameters, matching how inputs was
        // built.
        int i = 0;
        for (const auto& p : m.parameters) {
            if (p.direction == Direction::Out)
                continue;
            EXPECT_TRUE(HasJsonType(sent[i], p.kind)) << "parameter " << p.name;
            EXPECT_EQ(sent[i], inputs[i]) << "parameter " << p.name;
            ++i;
        }

        // The out values plus one for a result, as SampleAnswer laid them out.
        ASSERT_EQ(answer.count(), m.outputCount() + (m.result == Kind::None ? 0 : 1));
        // position follows the same order, out parameters first and then the result; ResimVer5's
        // answer, for instance, has its Int64 size at 0 and its stream at 1.
        int position = 0;
        auto check = [&](Kind kind, const char* recordType) {
            switch (kind) {
            case Kind::Text: // the recording server echoes EchoString's parameter
                EXPECT_EQ(answer.text(position), std::string(m.name) == "EchoString" ? inputs[0].toString()
                                                                                     : QStringLiteral("yanıt"));
                break;
            case Kind::Int32: EXPECT_EQ(answer.int32(position), 42); break;
            case Kind::Int64: EXPECT_EQ(answer.int64(position), kStreamBytes.size()); break;
            case Kind::Double: EXPECT_EQ(answer.number(position), 2.5); break;
            case Kind::Boolean: EXPECT_TRUE(answer.boolean(position)); break;
            case Kind::Record:
                ASSERT_TRUE(answer.record(position));
                EXPECT_EQ(answer.record(position)->value("type").toString(), QLatin1String(recordType));
                break;
            case Kind::Rows:
            case Kind::DataPacket: {
                const DataTable t = answer.table(position);
                ASSERT_EQ(t.rowCount(), 2);
                EXPECT_EQ(t.column(1).textAt(0), "FREN BALATASI ÖN");
                EXPECT_TRUE(t.column(1).isNull(1));
                break;
            }
            case Kind::Stream: EXPECT_EQ(answer.stream(position), kStreamBytes); break;
            case Kind::None: break;
            }
            ++position;
        };
        for (const auto& p : m.parameters)
            if (p.direction == Direction::Out)
                check(p.kind, p.recordType);
        // Called for a None result too; in that case check only advances position.
        check(m.result, m.resultRecordType);
    }
}

// Each typed operation reaches its own method with its inputs in the
// catalogue's order (every value a different one, so a swap shows) and hands
// back its result; a typo in a wrapper fails here.
TEST_F(ProxyTest, TypedOperationsCallTheirMethodsWithTheirInputsInOrder)
{
    ServerMethodsClient proxy(connection);
    TSonucBilgisi loginRecord;
    loginRecord.setCARINO(31);
    // Each call gets its own CopyLoginRecord, and R, the record's JSON, is what every record input
    // should look like on the wire.
    auto copy = [&] { return CopyLoginRecord(loginRecord); };
    const QJsonValue R = loginRecord.toJson();
    // Shared by every wrapper that has a size out parameter; each one stores the stream length
    // here.
    qint64 size = 0;
    struct Case {
        const char* method;
        std::function<void()> call;
        // The inputs expected on the wire, in catalogue order; the values differ, so a swapped
        // pair fails the comparison.
        QJsonArray sent;
    };
    const std::vector<Case> calls = {
        {"AcilisEkranlarVer2", [&] { EXPECT_EQ(proxy.AcilisEkranlarVer2()->Ekranlar().size(), 2); }, {}},
        {"AcilisREklamVer", [&] { EXPECT_EQ(proxy.AcilisREklamVer(1)->Baslik(), "Kampanya"); }, {1}},
        {"AcilisReklamAdet", [&] { EXPECT_EQ(proxy.AcilisReklamAdet(), 42); }, {}},
        {"BakiyeDegistir", [&] { EXPECT_EQ(proxy.BakiyeDegistir(copy(), 1, 2, 3, 4.5, 5.5, "B"), 42); },
         {R, 1, 2, 3, 4.5, 5.5, "B"}},
        {"BakiyeDuzenle", [&] { EXPECT_EQ(proxy.BakiyeDuzenle(copy(), 1, 2, 3, 4.5, 5.5, "B"), 42); },
         {R, 1, 2, 3, 4.5, 5.5, "B"}},
        {"BakiyeFiyatDegistir", [&] { EXPECT_EQ(proxy.BakiyeFiyatDegistir(copy(), 1, 2, 3, 4.5, 5.5, "B", 6.5, 7.5), 42); },
         {R, 1, 2, 3, 4.5, 5.5, "B", 6.5, 7.5}},
        {"BakiyelerVer2", [&] { EXPECT_EQ(proxy.BakiyelerVer2(1).rowCount(), 2); }, {1}},
        {"BalonGetir", [&] { EXPECT_EQ(proxy.BalonGetir(copy()).rowCount(), 2); }, {R}},
        {"BannerResimVer", [&] { EXPECT_EQ(proxy.BannerResimVer(size), kStreamBytes); }, {}},
        {"BannerResimVer2", [&] { EXPECT_EQ(proxy.BannerResimVer2(size), kStreamBytes); }, {}},
        {"BannerResimVer3", [&] { EXPECT_EQ(proxy.BannerResimVer3(size), kStreamBytes); }, {}},
        {"BuyukGetir", [&] { EXPECT_EQ(proxy.BuyukGetir("ID")->CARINO(), 77); }, {"ID"}},
        {"CariAra", [&] { EXPECT_EQ(proxy.CariAra(copy(), "A").rowCount(), 2); }, {R, "A"}},
        {"CariDurumVer", [&] { EXPECT_EQ(proxy.CariDurumVer(1), "yanıt"); }, {1}},
        {"CariEkstreVer", [&] { EXPECT_EQ(proxy.CariEkstreVer(1).rowCount(), 2); }, {1}},
        {"CariSepetVer", [&] { EXPECT_EQ(proxy.CariSepetVer(copy(), 1).rowCount(), 2); }, {R, 1}},
        {"CariVadeGunGecmismiBul", [&] { EXPECT_EQ(proxy.CariVadeGunGecmismiBul(1), "yanıt"); }, {1}},
        {"EchoString", [&] { EXPECT_EQ(proxy.EchoString("abc"), "abc"); }, {"abc"}}, // echoed by the server
        {"FaturaAltGetir", [&] { EXPECT_EQ(proxy.FaturaAltGetir(1).rowCount(), 2); }, {1}},
        {"FaturaGetir", [&] { EXPECT_EQ(proxy.FaturaGetir(1, 2).rowCount(), 2); }, {1, 2}},
        {"GirisDogrula", [&] { EXPECT_EQ(proxy.GirisDogrula("ID", "AD", "SIFRE")->CARINO(), 77); }, {"ID", "AD", "SIFRE"}},
        {"KampanyaliVer2", [&] { EXPECT_EQ(proxy.KampanyaliVer2(1, 2).rowCount(), 2); }, {1, 2}},
        {"KargoVer", [&] { EXPECT_EQ(proxy.KargoVer().rowCount(), 2); }, {}},
        {"KargolarVer", [&] { EXPECT_EQ(proxy.KargolarVer(1).rowCount(), 2); }, {1}},
        {"KayanYaziGetir", [&] { EXPECT_EQ(proxy.KayanYaziGetir(), "yanıt"); }, {}},
        {"MailGonserCari",
         [&] { EXPECT_EQ(proxy.MailGonserCari("1", "2", "3", "4", "5", "6", "7", "8", "9", "10", "11", "12", "13",
                                              "14", "15", "16"), 42); },
         {"1", "2", "3", "4", "5", "6", "7", "8", "9", "10", "11", "12", "13", "14", "15", "16"}},
        {"MailGonserCariNormal",
         [&] { EXPECT_EQ(proxy.MailGonserCariNormal("1", "2", "3", "4", "5", "6", "7", "8", "9", "10", "11", "12",
                                                    "13", "14", "15", "16", "17"), 42); },
         {"1", "2", "3", "4", "5", "6", "7", "8", "9", "10", "11", "12", "13", "14", "15", "16", "17"}},
        {"MobilCariBilgisiGetir", [&] { EXPECT_EQ(proxy.MobilCariBilgisiGetir(1, "ID")->CARIADI(), "Öz Oto"); }, {1, "ID"}},
        {"OncekiSiparisler", [&] { EXPECT_EQ(proxy.OncekiSiparisler(1).rowCount(), 2); }, {1}},
        {"RaporAlinanSiparisler", [&] { EXPECT_EQ(proxy.RaporAlinanSiparisler(copy(), 1.5, 2.5).rowCount(), 2); },
         {R, 1.5, 2.5}},
        {"RaporEnCokSatilanStoklar", [&] { EXPECT_EQ(proxy.RaporEnCokSatilanStoklar(copy(), 1.5, 2.5).rowCount(), 2); },
         {R, 1.5, 2.5}},
        {"RaporGetir", [&] { EXPECT_EQ(proxy.RaporGetir(1, 2, 3, 4, "S", 5.5, 6.5, size), kStreamBytes); },
         {1, 2, 3, 4, "S", 5.5, 6.5}},
        {"ResimVer5", [&] { EXPECT_EQ(proxy.ResimVer5(1, size), kStreamBytes); }, {1}},
        {"ReverseString", [&] { EXPECT_EQ(proxy.ReverseString("abc"), "yanıt"); }, {"abc"}},
        {"SAnalPosPdfVer", [&] { EXPECT_EQ(proxy.SAnalPosPdfVer(1, size), kStreamBytes); }, {1}},
        {"SanalposSiranoVer", [&] { EXPECT_EQ(proxy.SanalposSiranoVer(1), 42); }, {1}},
        {"SepetEkle2",
         [&] { EXPECT_EQ(proxy.SepetEkle2(copy(), 1, 2, "B", "A", 3.5, 18, 100.5, 10.5, 4, 5, 6.5, 7.5, 8.5), 42); },
         {R, 1, 2, "B", "A", 3.5, 18, 100.5, 10.5, 4, 5, 6.5, 7.5, 8.5}},
        {"SepetGuncelle2",
         [&] { EXPECT_EQ(proxy.SepetGuncelle2(copy(), 1, 2, "B", "A", 3.5, 18, 100.5, 10.5, 4, 9, 6.5, 7.5, 8.5), 42); },
         {R, 1, 2, "B", "A", 3.5, 18, 100.5, 10.5, 4, 9, 6.5, 7.5, 8.5}},
        {"SepetHepsiniSil", [&] { EXPECT_EQ(proxy.SepetHepsiniSil(copy()), 42); }, {R}},
        {"SepetMiktarEkle", [&] { EXPECT_EQ(proxy.SepetMiktarEkle(copy(), 1, 2.5), 42); }, {R, 1, 2.5}},
        {"SepetSatirSil", [&] { EXPECT_EQ(proxy.SepetSatirSil(copy(), 1, "x"), 42); }, {R, 1, "x"}},
        {"SepetSayisi", [&] { EXPECT_EQ(proxy.SepetSayisi(copy()), 42); }, {R}},
        {"SepetSecimGuncelle", [&] { proxy.SepetSecimGuncelle(1, 2); }, {1, 2}},
        {"SepetVer2", [&] { EXPECT_EQ(proxy.SepetVer2(1).rowCount(), 2); }, {1}},
        {"SiparisAyrintisi2", [&] { EXPECT_EQ(proxy.SiparisAyrintisi2(1, 2).rowCount(), 2); }, {1, 2}},
        {"SiparisAytintisiDip", [&] { EXPECT_EQ(proxy.SiparisAytintisiDip(1, 2)->Durumu(), "Onaylandı"); }, {1, 2}},
        {"SiparisKaydet", [&] { EXPECT_TRUE(proxy.SiparisKaydet(copy(), 1, 2, 3, "m", 4, 5)); }, {R, 1, 2, 3, "m", 4, 5}},
        {"SiparisKaydetOnayli", [&] { EXPECT_EQ(proxy.SiparisKaydetOnayli(copy(), 1, 2, 3, "m", 4, 5, "[]", "k"), 42); },
         {R, 1, 2, 3, "m", 4, 5, "[]", "k"}},
        {"StokAraGetir", [&] { EXPECT_EQ(proxy.StokAraGetir("FREN", copy()).rowCount(), 2); }, {"FREN", R}},
        {"Tahsilat", [&] { EXPECT_EQ(proxy.Tahsilat(1).rowCount(), 2); }, {1}},
        {"TeslimVer", [&] { EXPECT_EQ(proxy.TeslimVer().rowCount(), 2); }, {}},
        {"TumSiparislerVer", [&] { EXPECT_EQ(proxy.TumSiparislerVer(1, 2).rowCount(), 2); }, {1, 2}},
        {"TusSonuclariVer", [&] { EXPECT_EQ(proxy.TusSonuclariVer(copy())->Alindi(), 3); }, {R}},
        {"YenilerVer2", [&] { EXPECT_EQ(proxy.YenilerVer2(1).rowCount(), 2); }, {1}},
    };
    for (const Case& c : calls) {
        SCOPED_TRACE(c.method);
        c.call();
        // The server is new for each test, so each method must have been called exactly once, by
        // its own wrapper.
        ASSERT_EQ(server.requests(c.method).size(), 1u);
        EXPECT_EQ(SentParameters(c.method), c.sent);
    }
    // The last size written is the stream length taken from SampleAnswerValue's Int64 sample.
    EXPECT_EQ(size, kStreamBytes.size());
    // Every method of the catalogue has its wrapper.
    EXPECT_EQ(calls.size(), catalogue::Methods().size());
}

TEST_F(ProxyTest, OutParameterAndStreamComeFromTheSameCall)
{
    // Enqueued for this call in place of ResimVer5's default answer: the size 3 comes first, then
    // the stream.
    server.enqueue("ResimVer5", ScriptedAnswer::Json(R"({"result":[3,"QUJD"]})"));
    ServerMethodsClient proxy(connection);
    qint64 boy = 0;
    EXPECT_EQ(proxy.ResimVer5(12, boy), QByteArray("ABC"));
    EXPECT_EQ(boy, 3);
    // Only the input goes out; the size out parameter is filled from the answer.
    EXPECT_EQ(SentParameters("ResimVer5"), QJsonArray{12});
}

TEST_F(ProxyTest, NullRecordAndMissingRecordParameter)
{
    server.enqueue("BuyukGetir", ScriptedAnswer::Json(R"({"result":[null]})"));
    ServerMethodsClient proxy(connection);
    // A null record in the answer becomes an empty optional rather than an error.
    EXPECT_FALSE(proxy.BuyukGetir("UNKNOWN").has_value());

    proxy.StokAraGetir("ABC", nullptr);
    const QJsonArray sent = SentParameters("StokAraGetir");
    ASSERT_EQ(sent.size(), 2);
    // A null record argument still takes its slot and is sent as JSON null.
    EXPECT_TRUE(sent[1].isNull());
}

TEST_F(ProxyTest, ACallWithACopyLeavesTheMainRecordIntact)
{
    TSonucBilgisi loginRecord;
    loginRecord.setADI("BAYI");
    loginRecord.setCARINO(12);
    loginRecord.setMusteriTipi(0);
    const TSonucBilgisi before = loginRecord;
    ServerMethodsClient proxy(connection);
    proxy.SepetSayisi(CopyLoginRecord(loginRecord));
    // CopyLoginRecord leaves the caller's record unchanged.
    EXPECT_EQ(loginRecord, before);
    const QJsonObject sent = SentParameters("SepetSayisi")[0].toObject();
    // Records are sent as an object with a type name and a fields object whose keys carry an F
    // before the field name, as FCARINO shows.
    EXPECT_EQ(sent.value("type").toString(), "baglantiu.TSonucBilgisi");
    EXPECT_EQ(sent.value("fields").toObject().value("FCARINO").toInt(), 12);
}

TEST_F(ProxyTest, ProcedureWithoutResultCountsAsDone)
{
    // An empty result array is the whole answer of a method that has no result and no out values.
    server.enqueue("SepetSecimGuncelle", ScriptedAnswer::Json(R"({"result":[]})"));
    ServerMethodsClient proxy(connection);
    EXPECT_NO_THROW(proxy.SepetSecimGuncelle(5, 1));
    EXPECT_EQ(SentParameters("SepetSecimGuncelle"), (QJsonArray{5, 1}));
}

// Answers of the wrong shape or types are BadAnswer errors naming the method.
TEST_F(ProxyTest, WrongAnswersAreBadAnswers)
{
    // For AcilisReklamAdet's single Int32 these cases give a string, a fraction, a value beyond 32
    // bits, no value and two values; the rest give a record of another type, a record field of the
    // wrong type, invalid Base64, and StokAraGetir slots that hold no decodable table.
    const std::vector<std::pair<const char*, std::string>> cases = {
        {"AcilisReklamAdet", R"({"result":["42"]})"},
        {"AcilisReklamAdet", R"({"result":[4.5]})"},
        {"AcilisReklamAdet", R"({"result":[1e12]})"},
        {"AcilisReklamAdet", R"({"result":[]})"},
        {"AcilisReklamAdet", R"({"result":[1,2]})"},
        {"SiparisKaydet", R"({"result":[1]})"},
        {"BuyukGetir", R"({"result":[{"type":"baglantiu.TTusSonuclari","id":1,"fields":{}}]})"},
        {"BuyukGetir", R"({"result":[{"type":"baglantiu.TSonucBilgisi","id":1,"fields":{"FCARINO":"x"}}]})"},
        {"ResimVer5", R"({"result":[3,"!!not base64!!"]})"},
        {"StokAraGetir", R"({"result":[42]})"},
        {"StokAraGetir", R"({"result":[{"table":[["A",6,0,0,0,4,0,0,true,false,0,false,false]],"A":["x"]}]})"},
        {"StokAraGetir", R"({"result":[{"nope":1}]})"},
    };
    ServerMethodsClient proxy(connection);
    for (const auto& [method, body] : cases) {
        SCOPED_TRACE(body);
        server.enqueue(method, ScriptedAnswer::Json(body));
        qint64 size = 0;
        try {
            const std::string m = method;
            if (m == "AcilisReklamAdet")
                proxy.AcilisReklamAdet();
            else if (m == "SiparisKaydet")
                proxy.SiparisKaydet(nullptr, 1, 1, 1, "", 1, 1);
            else if (m == "BuyukGetir")
                proxy.BuyukGetir("X");
            else if (m == "ResimVer5")
                proxy.ResimVer5(1, size);
            else
                proxy.StokAraGetir("X", nullptr);
            // Reached only when the call did not throw.
            ADD_FAILURE() << "accepted";
        } catch (const ServerCallError& e) {
            EXPECT_EQ(e.kind(), ServerCallError::Kind::BadAnswer);
            // The message must name the method, so a log shows which call got the bad answer.
            EXPECT_NE(std::string(e.what()).find(method), std::string::npos) << e.what();
        }
    }
}

TEST_F(ProxyTest, ServerErrorCarriesItsText)
{
    server.enqueue("SepetSayisi", ScriptedAnswer::Error("Sepet bulunamadı"));
    ServerMethodsClient proxy(connection);
    try {
        proxy.SepetSayisi(nullptr);
        FAIL() << "no error";
    } catch (const ServerCallError& e) {
        EXPECT_EQ(e.kind(), ServerCallError::Kind::ServerError);
        // The server's text is kept as it is, non-ASCII letters included.
        EXPECT_EQ(e.serverText(), "Sepet bulunamadı");
    }
}

TEST_F(ProxyTest, WrongInputsNeverReachTheServer)
{
    ServerMethodsClient proxy(connection);
    // Each of these throws invalid_argument: an unknown name, one input too few, text where a
    // number is expected, and a record of catalogue::kStateCountersRecord's type.
    EXPECT_THROW(proxy.Invoke("NoSuchMethod", {}), std::invalid_argument);
    EXPECT_THROW(proxy.Invoke("SepetSecimGuncelle", {1}), std::invalid_argument);
    EXPECT_THROW(proxy.Invoke("SepetSecimGuncelle", {1, "x"}), std::invalid_argument);
    EXPECT_THROW(proxy.Invoke("SepetSayisi", {SampleRecord(catalogue::kStateCountersRecord)}), std::invalid_argument);
    // No request was recorded, so the inputs are checked before anything is sent.
    EXPECT_TRUE(server.requests("SepetSecimGuncelle").empty());
    EXPECT_TRUE(server.requests("SepetSayisi").empty());
}
