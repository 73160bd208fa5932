/*
 * Implements the client side of the server's methods. Each typed method packs its arguments into a
 * JSON array for Invoke. Invoke finds the method's catalogue row (cached per proxy), checks the
 * argument count and the wire form of each input, sends the call, and wraps the reply together
 * with the row in a MethodAnswer. Small helpers then read the result at the row's result position
 * as an integer, text, table, byte stream or record. Login records are passed as LoginRecordCopy
 * values, each consumed by one call. Errors leave as exceptions, which servercall::Run maps into
 * failures.
 */
#include "server/servermethodsclient.h"

#include "platform/dsclient/dsconnection.h"
#include "platform/dsclient/servercallerror.h"
#include "platform/dsclient/wirevalue.h"

#include <stdexcept>

using dsclient::ServerCallError;

// Each method that takes a record consumes its copy, so a caller needs a fresh CopyLoginRecord for
// every call. The copy is a new heap object filled with copyFrom and shares nothing with source.
LoginRecordCopy CopyLoginRecord(const TSonucBilgisi& source)
{
    auto copy = std::make_unique<TSonucBilgisi>();
    copy->copyFrom(source);
    return copy;
}

namespace {

// A record parameter: its object form, or null when none was given. The proxy
// consumes the copy it was handed.
QJsonValue recordParameter(LoginRecordCopy record)
{
    // Taken by value: the copy is moved in and destroyed when this returns, once its toJson object
    // has been taken. An empty copy is sent as JSON null, and Invoke's wire check then rules on
    // whether that parameter accepts it.
    return record ? QJsonValue(record->toJson()) : QJsonValue(QJsonValue::Null);
}

template <class R>
std::optional<R> recordResult(const MethodAnswer& answer)
{
    // An answer with no record object at the result position gives nullopt, not an error, so
    // callers of the record methods must check the optional.
    const std::optional<QJsonObject> object = answer.record(answer.resultPosition());
    if (!object)
        return std::nullopt;
    try {
        return R::fromJson(*object);
    } catch (const RecordFormatError& e) {
        throw ServerCallError(ServerCallError::Kind::BadAnswer,
                              QStringLiteral("%1: %2").arg(QLatin1String(answer.method().name),
                                                           QString::fromUtf8(e.what())));
    }
}

// Results by kind; the answer checked them against the catalogue already.
qint32 int32Result(const MethodAnswer& a) { return a.int32(a.resultPosition()); }
// These helpers read the single result slot; the catalogue row held by the MethodAnswer fixes
// which position that is.
QString textResult(const MethodAnswer& a) { return a.text(a.resultPosition()); }
DataTable tableResult(const MethodAnswer& a) { return a.table(a.resultPosition()); }
// A stream comes back as two values: the length, read as a 64-bit integer from the first out
// parameter, and the bytes at the result position. size is written first, so it is already set if
// reading the bytes throws.
QByteArray streamResult(const MethodAnswer& a, qint64& size)
{
    size = a.int64(a.outPosition(0));
    return a.stream(a.resultPosition());
}

} // namespace

// Holds only a reference. In servercall::Run the proxy is declared after the ClosingGuard, so the
// proxy is destroyed before the guard closes the connection.
ServerMethodsClient::ServerMethodsClient(dsclient::DSConnection& connection) : m_connection(connection) {}

const catalogue::Method& ServerMethodsClient::command(const char* method)
{
    // The first use of a name looks it up in the catalogue and keeps the row's pointer in
    // m_commands, so later calls on the same proxy skip the lookup. A name the catalogue lacks
    // throws std::invalid_argument.
    const QString name = QLatin1String(method);
    auto it = m_commands.constFind(name);
    if (it == m_commands.cend()) {
        const catalogue::Method* row = catalogue::FindMethod(name);
        if (!row)
            throw std::invalid_argument("unknown server method " + std::string(method));
        it = m_commands.insert(name, row);
    }
    return **it;
}

MethodAnswer ServerMethodsClient::Invoke(const QString& methodName, const QJsonArray& inputs)
{
    // The name is converted to Latin-1 to fit command's char pointer; every method name used in
    // this file is plain ASCII.
    const catalogue::Method& method = command(methodName.toLatin1().constData());
    // A count mismatch throws here, before any value is checked or anything is sent.
    if (inputs.size() != method.inputCount())
        throw std::invalid_argument(QStringLiteral("%1 takes %2 parameters, %3 given")
                                        .arg(methodName)
                                        .arg(method.inputCount())
                                        .arg(inputs.size())
                                        .toStdString());
    // i counts inputs only and advances past each non-Out parameter, so the inputs map in order
    // onto those parameters. For parameters (In a, Out b, In c), inputs[0] is checked against a
    // and inputs[1] against c.
    int i = 0;
    for (const catalogue::Parameter& p : method.parameters) {
        if (p.direction == catalogue::Direction::Out)
            continue;
        // WireValueProblem answers empty when the value fits the parameter's kind and record type.
        // Otherwise the thrown text names the method, the input index and the parameter name, and
        // nothing goes out.
        const QString problem = dsclient::WireValueProblem(inputs.at(i), p.kind, p.recordType);
        if (!problem.isEmpty())
            throw std::invalid_argument(
                QStringLiteral("%1: parameter %2 (%3) %4").arg(methodName).arg(i).arg(QLatin1String(p.name), problem)
                    .toStdString());
        ++i;
    }
    // The reply is kept beside the catalogue row so the result helpers can locate the result and
    // out positions.
    return MethodAnswer(method, m_connection.call(methodName, inputs));
}

std::optional<TAcilisEkranlariki> ServerMethodsClient::AcilisEkranlarVer2()
{
    // Record methods answer nullopt when the reply holds no record object, rather than throwing.
    return recordResult<TAcilisEkranlariki>(Invoke("AcilisEkranlarVer2", {}));
}

std::optional<TAcilisEkran> ServerMethodsClient::AcilisREklamVer(qint32 sira)
{
    return recordResult<TAcilisEkran>(Invoke("AcilisREklamVer", {sira}));
}

qint32 ServerMethodsClient::AcilisReklamAdet()
{
    return int32Result(Invoke("AcilisReklamAdet", {}));
}

// The record copy is the first argument, matching the catalogue order that Invoke checks; k is
// empty after the call.
qint32 ServerMethodsClient::BakiyeDegistir(LoginRecordCopy k, qint32 stokno, qint32 sepetsirano,
                                             qint32 siparissirano, double Adet, double Bakiye, const QString& barkod)
{
    return int32Result(Invoke("BakiyeDegistir", {recordParameter(std::move(k)), stokno, sepetsirano, siparissirano,
                                                 Adet, Bakiye, barkod}));
}

qint32 ServerMethodsClient::BakiyeDuzenle(LoginRecordCopy k, qint32 stokno, qint32 sepetsirano,
                                            qint32 siparissirano, double Adet, double Bakiye, const QString& barkod)
{
    return int32Result(Invoke("BakiyeDuzenle", {recordParameter(std::move(k)), stokno, sepetsirano, siparissirano,
                                                Adet, Bakiye, barkod}));
}

// Same arguments as BakiyeDegistir, with fiyat and ind added after barkod.
qint32 ServerMethodsClient::BakiyeFiyatDegistir(LoginRecordCopy k, qint32 stokno, qint32 sepetsirano,
                                                  qint32 siparissirano, double Adet, double Bakiye,
                                                  const QString& barkod, double fiyat, double ind)
{
    return int32Result(Invoke("BakiyeFiyatDegistir", {recordParameter(std::move(k)), stokno, sepetsirano,
                                                      siparissirano, Adet, Bakiye, barkod, fiyat, ind}));
}

DataTable ServerMethodsClient::BakiyelerVer2(qint32 carino)
{
    return tableResult(Invoke("BakiyelerVer2", {carino}));
}

DataTable ServerMethodsClient::BalonGetir(LoginRecordCopy bil)
{
    return tableResult(Invoke("BalonGetir", {recordParameter(std::move(bil))}));
}

// Each banner variant takes no argument and reports the image length through size.
QByteArray ServerMethodsClient::BannerResimVer(qint64& size)
{
    return streamResult(Invoke("BannerResimVer", {}), size);
}

QByteArray ServerMethodsClient::BannerResimVer2(qint64& size)
{
    return streamResult(Invoke("BannerResimVer2", {}), size);
}

QByteArray ServerMethodsClient::BannerResimVer3(qint64& size)
{
    return streamResult(Invoke("BannerResimVer3", {}), size);
}

std::optional<TSonucBilgisi> ServerMethodsClient::BuyukGetir(const QString& idsi)
{
    // Answers a whole login record built by fromJson, or nullopt when none came back.
    return recordResult<TSonucBilgisi>(Invoke("BuyukGetir", {idsi}));
}

std::optional<TSonucBilgisi> ServerMethodsClient::GirisDogrula(const QString& idsi, const QString& kullaniciadi,
                                                                 const QString& sifre)
{
    return recordResult<TSonucBilgisi>(Invoke("GirisDogrula", {idsi, kullaniciadi, sifre}));
}

DataTable ServerMethodsClient::CariAra(LoginRecordCopy bil, const QString& aranan)
{
    return tableResult(Invoke("CariAra", {recordParameter(std::move(bil)), aranan}));
}

QString ServerMethodsClient::CariDurumVer(qint32 carino)
{
    return textResult(Invoke("CariDurumVer", {carino}));
}

DataTable ServerMethodsClient::CariEkstreVer(qint32 carino)
{
    return tableResult(Invoke("CariEkstreVer", {carino}));
}

DataTable ServerMethodsClient::CariSepetVer(LoginRecordCopy bil, qint32 n)
{
    return tableResult(Invoke("CariSepetVer", {recordParameter(std::move(bil)), n}));
}

QString ServerMethodsClient::CariVadeGunGecmismiBul(qint32 carino)
{
    return textResult(Invoke("CariVadeGunGecmismiBul", {carino}));
}

QString ServerMethodsClient::EchoString(const QString& Value)
{
    return textResult(Invoke("EchoString", {Value}));
}

DataTable ServerMethodsClient::FaturaAltGetir(qint32 idnosu)
{
    return tableResult(Invoke("FaturaAltGetir", {idnosu}));
}

DataTable ServerMethodsClient::FaturaGetir(qint32 carino, qint32 idnosu)
{
    return tableResult(Invoke("FaturaGetir", {carino, idnosu}));
}

DataTable ServerMethodsClient::KampanyaliVer2(qint32 cario, qint32 satici)
{
    return tableResult(Invoke("KampanyaliVer2", {cario, satici}));
}

DataTable ServerMethodsClient::KargoVer()
{
    return tableResult(Invoke("KargoVer", {}));
}

DataTable ServerMethodsClient::KargolarVer(qint32 gn)
{
    return tableResult(Invoke("KargolarVer", {gn}));
}

QString ServerMethodsClient::KayanYaziGetir()
{
    return textResult(Invoke("KayanYaziGetir", {}));
}

qint32 ServerMethodsClient::MailGonserCari(const QString& idsi, const QString& baslik, const QString& firmaadi,
                                             const QString& adres1, const QString& adres2, const QString& ilce,
                                             const QString& sehir, const QString& telefon, const QString& fax,
                                             const QString& vd, const QString& vn, const QString& yetkili,
                                             const QString& kullaniciadi, const QString& sifre,
                                             const QString& mail, const QString& kargoambar)
{
    // Sixteen text arguments are passed in declaration order, and Invoke checks their count and
    // kinds against the catalogue.
    return int32Result(Invoke("MailGonserCari", {idsi, baslik, firmaadi, adres1, adres2, ilce, sehir, telefon, fax,
                                                 vd, vn, yetkili, kullaniciadi, sifre, mail, kargoambar}));
}

qint32 ServerMethodsClient::MailGonserCariNormal(const QString& idsi, const QString& baslik,
                                                   const QString& firmaadi, const QString& adres1,
                                                   const QString& adres2, const QString& ilce, const QString& sehir,
                                                   const QString& telefon, const QString& fax, const QString& vd,
                                                   const QString& vn, const QString& yetkili,
                                                   const QString& kullaniciadi, const QString& sifre,
                                                   const QString& mail, const QString& kargoambar,
                                                   const QString& konu)
{
    // Same arguments as MailGonserCari, with konu added at the end, seventeen in all.
    return int32Result(Invoke("MailGonserCariNormal", {idsi, baslik, firmaadi, adres1, adres2, ilce, sehir, telefon,
                                                       fax, vd, vn, yetkili, kullaniciadi, sifre, mail, kargoambar,
                                                       konu}));
}

std::optional<TMobilCariBilgisi> ServerMethodsClient::MobilCariBilgisiGetir(qint32 sirano, const QString& _idsi)
{
    return recordResult<TMobilCariBilgisi>(Invoke("MobilCariBilgisiGetir", {sirano, _idsi}));
}

DataTable ServerMethodsClient::OncekiSiparisler(qint32 carino)
{
    return tableResult(Invoke("OncekiSiparisler", {carino}));
}

DataTable ServerMethodsClient::RaporAlinanSiparisler(LoginRecordCopy bilgi, double tarih1, double tarih2)
{
    return tableResult(Invoke("RaporAlinanSiparisler", {recordParameter(std::move(bilgi)), tarih1, tarih2}));
}

DataTable ServerMethodsClient::RaporEnCokSatilanStoklar(LoginRecordCopy bilgi, double tarih1, double tarih2)
{
    return tableResult(Invoke("RaporEnCokSatilanStoklar", {recordParameter(std::move(bilgi)), tarih1, tarih2}));
}

QByteArray ServerMethodsClient::RaporGetir(qint32 raporno, qint32 bolum, qint32 idno, qint32 carino,
                                             const QString& saticiadi, double tarih1, double tarih2, qint64& size)
{
    // The two dates are passed as doubles, and the report bytes come back with their length in
    // size, as the other streams do.
    return streamResult(Invoke("RaporGetir", {raporno, bolum, idno, carino, saticiadi, tarih1, tarih2}), size);
}

QByteArray ServerMethodsClient::ResimVer5(qint32 stokno, qint64& boy)
{
    return streamResult(Invoke("ResimVer5", {stokno}), boy);
}

QString ServerMethodsClient::ReverseString(const QString& Value)
{
    return textResult(Invoke("ReverseString", {Value}));
}

QByteArray ServerMethodsClient::SAnalPosPdfVer(qint32 sirano, qint64& boy)
{
    return streamResult(Invoke("SAnalPosPdfVer", {sirano}), boy);
}

qint32 ServerMethodsClient::SanalposSiranoVer(qint32 idnosu)
{
    return int32Result(Invoke("SanalposSiranoVer", {idnosu}));
}

qint32 ServerMethodsClient::SepetEkle2(LoginRecordCopy bilgim, qint32 carino, qint32 stokno, const QString& barkod,
                                         const QString& stokadi, double miktar, double kdv, double fiyat, double ind1,
                                         qint32 verenid, qint32 k, double ind2, double ind3, double ind4)
{
    return int32Result(Invoke("SepetEkle2", {recordParameter(std::move(bilgim)), carino, stokno, barkod, stokadi,
                                             miktar, kdv, fiyat, ind1, verenid, k, ind2, ind3, ind4}));
}

qint32 ServerMethodsClient::SepetGuncelle2(LoginRecordCopy bilgim, qint32 carino, qint32 stokno,
                                             const QString& barkod, const QString& stokadi, double miktar,
                                             double kdv, double fiyat, double ind1, qint32 verenid,
                                             qint32 _sepetsirano, double ind2, double ind3, double ind4)
{
    return int32Result(Invoke("SepetGuncelle2", {recordParameter(std::move(bilgim)), carino, stokno, barkod,
                                                 stokadi, miktar, kdv, fiyat, ind1, verenid, _sepetsirano, ind2,
                                                 ind3, ind4}));
}

qint32 ServerMethodsClient::SepetHepsiniSil(LoginRecordCopy bilgi)
{
    return int32Result(Invoke("SepetHepsiniSil", {recordParameter(std::move(bilgi))}));
}

qint32 ServerMethodsClient::SepetSatirSil(LoginRecordCopy bilgi, qint32 satirno, const QString& aciklamam)
{
    return int32Result(Invoke("SepetSatirSil", {recordParameter(std::move(bilgi)), satirno, aciklamam}));
}

qint32 ServerMethodsClient::SepetSayisi(LoginRecordCopy bil)
{
    return int32Result(Invoke("SepetSayisi", {recordParameter(std::move(bil))}));
}

void ServerMethodsClient::SepetSecimGuncelle(qint32 sirano, qint32 secim)
{
    // The answer is built, but no result is read; a failed call still throws from Invoke.
    Invoke("SepetSecimGuncelle", {sirano, secim});
}

DataTable ServerMethodsClient::SepetVer2(qint32 carino)
{
    return tableResult(Invoke("SepetVer2", {carino}));
}

DataTable ServerMethodsClient::SiparisAyrintisi2(qint32 carino, qint32 idnosu)
{
    return tableResult(Invoke("SiparisAyrintisi2", {carino, idnosu}));
}

std::optional<TSiparisDipAyrinti> ServerMethodsClient::SiparisAytintisiDip(qint32 carino, qint32 siranosu)
{
    return recordResult<TSiparisDipAyrinti>(Invoke("SiparisAytintisiDip", {carino, siranosu}));
}

bool ServerMethodsClient::SiparisKaydet(LoginRecordCopy BB, qint32 _carino, qint32 _teslim, qint32 _kargo,
                                          const QString& _aciklama, qint32 _verenid, qint32 _kargoyeni)
{
    // This is the only bool result here, so it is read with answer.boolean instead of a helper.
    const MethodAnswer answer = Invoke("SiparisKaydet", {recordParameter(std::move(BB)), _carino, _teslim, _kargo,
                                                         _aciklama, _verenid, _kargoyeni});
    return answer.boolean(answer.resultPosition());
}

qint32 ServerMethodsClient::SiparisKaydetOnayli(LoginRecordCopy BB, qint32 _carino, qint32 _teslim, qint32 _kargo,
                                                  const QString& _aciklama, qint32 _verenid, qint32 _kargoyeni,
                                                  const QString& _satirlar, const QString& _anahtar)
{
    return int32Result(Invoke("SiparisKaydetOnayli", {recordParameter(std::move(BB)), _carino, _teslim, _kargo,
                                                      _aciklama, _verenid, _kargoyeni, _satirlar, _anahtar}));
}

qint32 ServerMethodsClient::SepetMiktarEkle(LoginRecordCopy bilgim, qint32 _sepetsirano, double miktar)
{
    return int32Result(Invoke("SepetMiktarEkle", {recordParameter(std::move(bilgim)), _sepetsirano, miktar}));
}

DataTable ServerMethodsClient::StokAraGetir(const QString& kod, LoginRecordCopy bilgi)
{
    // Here the record copy is the second argument, after kod, as the catalogue order requires.
    return tableResult(Invoke("StokAraGetir", {kod, recordParameter(std::move(bilgi))}));
}

DataTable ServerMethodsClient::Tahsilat(qint32 idnosu)
{
    return tableResult(Invoke("Tahsilat", {idnosu}));
}

DataTable ServerMethodsClient::TeslimVer()
{
    return tableResult(Invoke("TeslimVer", {}));
}

DataTable ServerMethodsClient::TumSiparislerVer(qint32 carino, qint32 stokno)
{
    return tableResult(Invoke("TumSiparislerVer", {carino, stokno}));
}

std::optional<TTusSonuclari> ServerMethodsClient::TusSonuclariVer(LoginRecordCopy bil)
{
    // Answers the customer's six counters, or nullopt when no record came back.
    return recordResult<TTusSonuclari>(Invoke("TusSonuclariVer", {recordParameter(std::move(bil))}));
}

DataTable ServerMethodsClient::YenilerVer2(qint32 carino)
{
    return tableResult(Invoke("YenilerVer2", {carino}));
}
