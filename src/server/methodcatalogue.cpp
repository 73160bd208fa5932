/*
 * Holds the fixed table of server methods the client can call: each Method names its parameter
 * list, its result kind and, for a record result, the record type. Parameter lists are constexpr
 * arrays made by the PARAMS macro and turned into spans by P, so methods with the same call shape
 * share one list. The table is kept sorted by case-sensitive name, so that FindMethod can
 * binary-search it with lower_bound. inputCount and outputCount split a method's parameters by
 * direction; MethodAnswer uses the out parameters and the result kind to know which values an
 * answer holds and in what order.
 */
#include "server/methodcatalogue.h"

#include <algorithm>
#include <array>

namespace catalogue {
namespace {

using K = Kind;
// A short name, so out parameters read compactly in the lists below.
constexpr Direction Out = Direction::Out;

// One constexpr array per call shape; the arrays are named after the shape, not after a method, so
// lists such as pCarino, pBil and pIdnosu serve several methods each.
#define PARAMS(name, ...) constexpr Parameter name[] = {__VA_ARGS__}

// C++ allows no array of length zero, so the empty list is a one-element array, and the span made
// from it gives the length 0.
constexpr Parameter kNone[1] = {};

PARAMS(pSira, {"sira", K::Int32});
// A record parameter spells out Direction::In, because its record type, kLoginRecord, comes after
// the direction in the initializer.
PARAMS(pBakiye, {"k", K::Record, Direction::In, kLoginRecord}, {"stokno", K::Int32}, {"sepetsirano", K::Int32},
       {"siparissirano", K::Int32}, {"Adet", K::Double}, {"Bakiye", K::Double}, {"barkod", K::Text});
// The same seven fields as pBakiye, in the same positions, with fiyat and ind added at the end.
PARAMS(pBakiyeFiyat, {"k", K::Record, Direction::In, kLoginRecord}, {"stokno", K::Int32}, {"sepetsirano", K::Int32},
       {"siparissirano", K::Int32}, {"Adet", K::Double}, {"Bakiye", K::Double}, {"barkod", K::Text},
       {"fiyat", K::Double}, {"ind", K::Double});
PARAMS(pCarino, {"carino", K::Int32});
PARAMS(pBil, {"bil", K::Record, Direction::In, kLoginRecord});
PARAMS(pBilgi, {"bilgi", K::Record, Direction::In, kLoginRecord});
// The only parameter here is an out parameter, so methods using this list have an inputCount of 0
// and an outputCount of 1: the answer carries the size first, then the stream.
PARAMS(pSize, {"size", K::Int64, Out});
PARAMS(pIdsi, {"idsi", K::Text});
PARAMS(pGiris, {"idsi", K::Text}, {"kullaniciadi", K::Text}, {"sifre", K::Text});
PARAMS(pCariAra, {"bil", K::Record, Direction::In, kLoginRecord}, {"aranan", K::Text});
PARAMS(pCariSepetVer, {"bil", K::Record, Direction::In, kLoginRecord}, {"n", K::Int32});
PARAMS(pIdnosu, {"idnosu", K::Int32});
PARAMS(pFaturaGetir, {"carino", K::Int32}, {"idnosu", K::Int32});
PARAMS(pKampanyali, {"cario", K::Int32}, {"satici", K::Int32});
PARAMS(pGn, {"gn", K::Int32});
// The sixteen text fields shared by both mail requests; pMailNormal adds konu after them, so the
// two lists agree position by position up to that point.
#define MAIL_TEXTS                                                                                        \
    {"idsi", K::Text}, {"baslik", K::Text}, {"firmaadi", K::Text}, {"adres1", K::Text}, {"adres2", K::Text}, \
        {"ilce", K::Text}, {"sehir", K::Text}, {"telefon", K::Text}, {"fax", K::Text}, {"vd", K::Text},      \
        {"vn", K::Text}, {"yetkili", K::Text}, {"kullaniciadi", K::Text}, {"sifre", K::Text},               \
        {"mail", K::Text}, {"kargoambar", K::Text}
PARAMS(pMail, MAIL_TEXTS);
PARAMS(pMailNormal, MAIL_TEXTS, {"konu", K::Text});
#undef MAIL_TEXTS
PARAMS(pMobilCari, {"sirano", K::Int32}, {"_idsi", K::Text});
PARAMS(pRaporTarih, {"bilgi", K::Record, Direction::In, kLoginRecord}, {"tarih1", K::Double}, {"tarih2", K::Double});
// The out parameter stands last in this list, yet it is the answer's position 0, because answer
// positions count out parameters only, and the stream result follows at position 1.
PARAMS(pRaporGetir, {"raporno", K::Int32}, {"bolum", K::Int32}, {"idno", K::Int32}, {"carino", K::Int32},
       {"saticiadi", K::Text}, {"tarih1", K::Double}, {"tarih2", K::Double}, {"size", K::Int64, Out});
// A picture or a PDF comes back as its length in an out parameter and the bytes as the result, so
// these two lists differ only in the name of their input.
PARAMS(pResimVer5, {"stokno", K::Int32}, {"boy", K::Int64, Out});
PARAMS(pSanalPosPdf, {"sirano", K::Int32}, {"boy", K::Int64, Out});
// pSepetGuncelle2 below has these same fields in the same order, except that _sepetsirano stands
// where this list has k.
PARAMS(pSepetEkle2, {"bilgim", K::Record, Direction::In, kLoginRecord}, {"carino", K::Int32}, {"stokno", K::Int32},
       {"barkod", K::Text}, {"stokadi", K::Text}, {"miktar", K::Double}, {"kdv", K::Double}, {"fiyat", K::Double},
       {"ind1", K::Double}, {"verenid", K::Int32}, {"k", K::Int32}, {"ind2", K::Double}, {"ind3", K::Double},
       {"ind4", K::Double});
PARAMS(pSepetGuncelle2, {"bilgim", K::Record, Direction::In, kLoginRecord}, {"carino", K::Int32},
       {"stokno", K::Int32}, {"barkod", K::Text}, {"stokadi", K::Text}, {"miktar", K::Double}, {"kdv", K::Double},
       {"fiyat", K::Double}, {"ind1", K::Double}, {"verenid", K::Int32}, {"_sepetsirano", K::Int32},
       {"ind2", K::Double}, {"ind3", K::Double}, {"ind4", K::Double});
PARAMS(pSepetSatirSil, {"bilgi", K::Record, Direction::In, kLoginRecord}, {"satirno", K::Int32},
       {"aciklamam", K::Text});
PARAMS(pSepetSecim, {"sirano", K::Int32}, {"secim", K::Int32});
PARAMS(pSiparisAyrintisi, {"carino", K::Int32}, {"idnosu", K::Int32});
PARAMS(pSiparisDip, {"carino", K::Int32}, {"siranosu", K::Int32});
// pSiparisKaydetOnayli repeats these seven fields and adds _satirlar and _anahtar after them.
PARAMS(pSiparisKaydet, {"BB", K::Record, Direction::In, kLoginRecord}, {"_carino", K::Int32}, {"_teslim", K::Int32},
       {"_kargo", K::Int32}, {"_aciklama", K::Text}, {"_verenid", K::Int32}, {"_kargoyeni", K::Int32});
PARAMS(pSiparisKaydetOnayli, {"BB", K::Record, Direction::In, kLoginRecord}, {"_carino", K::Int32},
       {"_teslim", K::Int32}, {"_kargo", K::Int32}, {"_aciklama", K::Text}, {"_verenid", K::Int32},
       {"_kargoyeni", K::Int32}, {"_satirlar", K::Text}, {"_anahtar", K::Text});
PARAMS(pSepetMiktarEkle, {"bilgim", K::Record, Direction::In, kLoginRecord}, {"_sepetsirano", K::Int32},
       {"miktar", K::Double});
PARAMS(pStokAraGetir, {"kod", K::Text}, {"bilgi", K::Record, Direction::In, kLoginRecord});
PARAMS(pTumSiparisler, {"carino", K::Int32}, {"stokno", K::Int32});
PARAMS(pValue, {"Value", K::Text});

#undef PARAMS

// The span's length is taken from the array's type, so no list length is ever written by hand.
template <std::size_t N>
constexpr std::span<const Parameter> P(const Parameter (&a)[N])
{
    return {a, N};
}
// An empty list for the methods that take no parameters.
constexpr std::span<const Parameter> none{kNone, 0};

// Kept in name order (case-sensitive) so FindMethod can search it.
const std::array kMethods = {
    Method{"AcilisEkranlarVer2", none, K::Record, kOpeningScreensRecord},
    Method{"AcilisREklamVer", P(pSira), K::Record, kOpeningScreenRecord},
    Method{"AcilisReklamAdet", none, K::Int32},
    Method{"BakiyeDegistir", P(pBakiye), K::Int32},
    Method{"BakiyeDuzenle", P(pBakiye), K::Int32},
    Method{"BakiyeFiyatDegistir", P(pBakiyeFiyat), K::Int32},
    Method{"BakiyelerVer2", P(pCarino), K::Rows},
    Method{"BalonGetir", P(pBil), K::Rows},
    Method{"BannerResimVer", P(pSize), K::Stream},
    Method{"BannerResimVer2", P(pSize), K::Stream},
    Method{"BannerResimVer3", P(pSize), K::Stream},
    Method{"BuyukGetir", P(pIdsi), K::Record, kLoginRecord},
    Method{"CariAra", P(pCariAra), K::Rows},
    Method{"CariDurumVer", P(pCarino), K::Text},
    Method{"CariEkstreVer", P(pCarino), K::Rows},
    Method{"CariSepetVer", P(pCariSepetVer), K::Rows},
    Method{"CariVadeGunGecmismiBul", P(pCarino), K::Text},
    Method{"EchoString", P(pValue), K::Text},
    Method{"FaturaAltGetir", P(pIdnosu), K::Rows},
    Method{"FaturaGetir", P(pFaturaGetir), K::Rows},
    Method{"GirisDogrula", P(pGiris), K::Record, kLoginRecord},
    Method{"KampanyaliVer2", P(pKampanyali), K::DataPacket},
    Method{"KargoVer", none, K::Rows},
    Method{"KargolarVer", P(pGn), K::Rows},
    Method{"KayanYaziGetir", none, K::Text},
    Method{"MailGonserCari", P(pMail), K::Int32},
    Method{"MailGonserCariNormal", P(pMailNormal), K::Int32},
    Method{"MobilCariBilgisiGetir", P(pMobilCari), K::Record, kCustomerRecord},
    Method{"OncekiSiparisler", P(pCarino), K::Rows},
    Method{"RaporAlinanSiparisler", P(pRaporTarih), K::Rows},
    Method{"RaporEnCokSatilanStoklar", P(pRaporTarih), K::Rows},
    Method{"RaporGetir", P(pRaporGetir), K::Stream},
    Method{"ResimVer5", P(pResimVer5), K::Stream},
    Method{"ReverseString", P(pValue), K::Text},
    Method{"SAnalPosPdfVer", P(pSanalPosPdf), K::Stream},
    Method{"SanalposSiranoVer", P(pIdnosu), K::Int32},
    Method{"SepetEkle2", P(pSepetEkle2), K::Int32},
    Method{"SepetGuncelle2", P(pSepetGuncelle2), K::Int32},
    Method{"SepetHepsiniSil", P(pBilgi), K::Int32},
    Method{"SepetMiktarEkle", P(pSepetMiktarEkle), K::Int32},
    Method{"SepetSatirSil", P(pSepetSatirSil), K::Int32},
    Method{"SepetSayisi", P(pBil), K::Int32},
    Method{"SepetSecimGuncelle", P(pSepetSecim), K::None},
    Method{"SepetVer2", P(pCarino), K::DataPacket},
    Method{"SiparisAyrintisi2", P(pSiparisAyrintisi), K::Rows},
    Method{"SiparisAytintisiDip", P(pSiparisDip), K::Record, kOrderFooterRecord},
    Method{"SiparisKaydet", P(pSiparisKaydet), K::Boolean},
    Method{"SiparisKaydetOnayli", P(pSiparisKaydetOnayli), K::Int32},
    Method{"StokAraGetir", P(pStokAraGetir), K::DataPacket},
    Method{"Tahsilat", P(pIdnosu), K::Rows},
    Method{"TeslimVer", none, K::Rows},
    Method{"TumSiparislerVer", P(pTumSiparisler), K::Rows},
    Method{"TusSonuclariVer", P(pBil), K::Record, kStateCountersRecord},
    Method{"YenilerVer2", P(pCarino), K::DataPacket},
};

// Compares the Latin-1 names with case kept, the same order the table is written in: 'E' sorts
// before 'e', so AcilisREklamVer comes before AcilisReklamAdet, and SAnalPosPdfVer comes before
// SanalposSiranoVer. An entry placed out of this order can make lower_bound miss it.
bool nameLess(const Method& m, const QString& name)
{
    return QString::compare(QLatin1String(m.name), name, Qt::CaseSensitive) < 0;
}

} // namespace

// Counts only the parameters marked In; any other direction counts as an output, which outputCount
// relies on.
int Method::inputCount() const
{
    return int(std::count_if(parameters.begin(), parameters.end(),
                             [](const Parameter& p) { return p.direction == Direction::In; }));
}

// MethodAnswer::resultPosition uses this count, so a method's result always follows its out
// parameters.
int Method::outputCount() const
{
    return int(parameters.size()) - inputCount();
}

// The whole table in name order, for listing every method.
std::span<const Method> Methods()
{
    return kMethods;
}

const Method* FindMethod(const QString& name)
{
    // lower_bound finds the first entry whose name is not below `name`. The check that follows
    // refuses anything but an exact match: "EchoString" is found, while "echostring" sorts after
    // every name in the table, reaches end and gives null.
    auto it = std::lower_bound(kMethods.begin(), kMethods.end(), name, nameLess);
    if (it == kMethods.end() || QLatin1String(it->name) != name)
        return nullptr;
    return &*it;
}

} // namespace catalogue
