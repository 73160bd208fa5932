#include "handlers.h"

#include "database.h"
#include "domainrules.h"
#include "linecolumns.h"
#include "pricing.h"
#include "tablebuilder.h"

#include "server/records.h"

#include <QDateTime>

#include <optional>

namespace appserver {
namespace {

} // namespace

const QString kBasketSource = QStringLiteral(
    "SELECT SIRANO, 0 AS IDNO, CARINO, STOKNO, BARKOD, STOKADI, MIKTAR, KDV, FIYAT, FIYAT AS ILKFIYAT, "
    "IND1, IND2, IND3, IND4, 0.0 AS TESLIMEDILEN, MIKTAR AS KALAN, TARIH, SAAT, NULL AS TESLIMID, "
    "NULL AS KARGOID, '' AS ACIKLAMA, VERENID, SEC FROM sepet WHERE CARINO = ?");

namespace {

// Quantities the server accepts for a basket line.
bool sensibleQuantity(double miktar)
{
    return miktar > 0 && miktar < 1e7;
}

QString today()
{
    return QDate::currentDate().toString(Qt::ISODate);
}

QString timeNow()
{
    return QTime::currentTime().toString("HH:mm:ss");
}

// A new line is always at the distributor's terms for the customer: the
// price, rates, VAT and names the call carries are the client's copy of them
// and are not believed. The line is entered by the calling account.
int addLine(CallContext& c)
{
    const auto& a = c.args;
    const int carino = a.int32(1);
    const double miktar = a.number(5);
    if (!sensibleQuantity(miktar))
        return 0;
    Transaction t(c.db);
    if (!c.db.scalar("SELECT 1 FROM cari WHERE CARINO = ?", {carino}).isValid())
        return 0;
    const std::optional<ItemTerms> terms = DistributorTerms(c.db, a.int32(2), carino);
    if (!terms)
        return 0;
    c.db.run("INSERT INTO sepet (CARINO, STOKNO, BARKOD, STOKADI, MIKTAR, KDV, FIYAT, IND1, IND2, IND3, IND4, "
             "VERENID, K, SEC, TARIH, SAAT) VALUES (?,?,?,?,?,?,?,?,?,?,?,?,?,1,?,?)",
             {carino, a.int32(2), terms->barkod, terms->adi, miktar, terms->kdv, terms->fiyat, terms->ind1,
              terms->ind2, terms->ind3, terms->ind4, c.caller.sirano, terms->k, today(), timeNow()});
    t.commit();
    return 1;
}

// A change sets the quantity. The price is the distributor's: a salesperson
// may set a line's unit price (kept with who set it and when); for a dealer
// the line keeps a price a salesperson set, and otherwise takes the
// distributor's terms of today. Rates and VAT are never the caller's.
int updateLine(CallContext& c)
{
    const auto& a = c.args;
    const int carino = a.int32(1), sirano = a.int32(10);
    const double miktar = a.number(5);
    if (!sensibleQuantity(miktar))
        return 0;
    Transaction t(c.db);
    const auto rows = c.db.query("SELECT STOKNO, FIYAT, FIYATDEGISTIREN FROM sepet WHERE SIRANO = ? AND CARINO = ?",
                                 {sirano, carino});
    if (rows.empty())
        return 0;
    const QVariantList& line = rows.front();
    if (c.caller.isSalesperson()) {
        const double fiyat = Round2(a.number(7));
        if (!(fiyat >= 0 && fiyat < 1e9))
            return 0;
        if (fiyat != Round2(line[1].toDouble()))
            c.db.run("UPDATE sepet SET FIYAT = ?, FIYATDEGISTIREN = ?, FIYATZAMANI = ? WHERE SIRANO = ?",
                     {fiyat, c.caller.sirano, QDateTime::currentDateTime().toString(Qt::ISODate), sirano});
    } else if (line[2].isNull()) {
        const std::optional<ItemTerms> terms = DistributorTerms(c.db, line[0].toInt(), carino);
        if (!terms)
            return 0;
        c.db.run("UPDATE sepet SET FIYAT = ?, IND1 = ?, IND2 = ?, IND3 = ?, IND4 = ?, KDV = ?, K = ? WHERE SIRANO = ?",
                 {terms->fiyat, terms->ind1, terms->ind2, terms->ind3, terms->ind4, terms->kdv, terms->k, sirano});
    }
    c.db.run("UPDATE sepet SET MIKTAR = ? WHERE SIRANO = ?", {miktar, sirano});
    t.commit();
    return 1;
}

int changeOne(CallContext& c, const QString& sql, const QVariantList& params)
{
    Transaction t(c.db);
    const int n = c.db.run(sql, params);
    t.commit();
    return n;
}

} // namespace

void RegisterBasketMethods(HandlerTable& t)
{
    t["SepetVer2"] = [](CallContext& c) {
        return Answer{QueryTableAnswer(c.db, LineSelect(kBasketSource) + " ORDER BY l.SIRANO", {c.args.int32(0)},
                                       {{"SEC", FieldType::Int32}, {"SIRANO", FieldType::Int32}})};
    };
    t["SepetEkle2"] = [](CallContext& c) { return Answer{QJsonValue(addLine(c))}; };
    t["SepetGuncelle2"] = [](CallContext& c) { return Answer{QJsonValue(updateLine(c))}; };
    // A quantity added as one change: two clients adding at once both count.
    t["SepetMiktarEkle"] = [](CallContext& c) {
        const auto bilgi = c.args.record<TSonucBilgisi>(0);
        const int sirano = c.args.int32(1);
        const double added = c.args.number(2);
        Transaction t(c.db);
        const QVariant now = c.db.scalar("SELECT MIKTAR FROM sepet WHERE SIRANO = ? AND CARINO = ?", {sirano, bilgi.CARINO()});
        if (!now.isValid() || !sensibleQuantity(now.toDouble() + added))
            return Answer{QJsonValue(0)};
        c.db.run("UPDATE sepet SET MIKTAR = MIKTAR + ? WHERE SIRANO = ?", {added, sirano});
        t.commit();
        return Answer{QJsonValue(1)};
    };
    t["SepetSecimGuncelle"] = [](CallContext& c) {
        changeOne(c, "UPDATE sepet SET SEC = ? WHERE SIRANO = ?", {c.args.int32(1) ? 1 : 0, c.args.int32(0)});
        return Answer{};
    };
    t["SepetSatirSil"] = [](CallContext& c) {
        const auto bilgi = c.args.record<TSonucBilgisi>(0);
        return Answer{QJsonValue(changeOne(c, "DELETE FROM sepet WHERE SIRANO = ? AND CARINO = ?",
                                           {c.args.int32(1), bilgi.CARINO()}))};
    };
    t["SepetHepsiniSil"] = [](CallContext& c) {
        const auto bilgi = c.args.record<TSonucBilgisi>(0);
        return Answer{QJsonValue(changeOne(c, "DELETE FROM sepet WHERE CARINO = ?", {bilgi.CARINO()}))};
    };
}

} // namespace appserver
