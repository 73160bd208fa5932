/*
 * Serves the order methods: turning basket lines into orders, listing a customer's orders and
 * their lines, and editing the rest, price and discount of one ordered line. Both save paths go
 * through insertOrder, which copies sepet rows into siparis and siparissatir and deletes them from
 * the basket, all inside one Transaction that is committed only as the last step. The confirmed
 * path also stores the caller's request key in siparisanahtar in that same transaction, so a key
 * and its order are written together. Readers build their SQL from orderLineSource and kStateName
 * and hand it to QueryTableAnswer. Writers to one line go through changeBalance.
 */
#include "handlers.h"

#include "authorization.h"
#include "database.h"
#include "domainrules.h"
#include "linecolumns.h"
#include "tablebuilder.h"

#include "server/records.h"
#include "server/confirmedlines.h"

#include <QDateTime>
#include <QJsonValue>

#include <map>
#include <set>
#include <stdexcept>

namespace appserver {
namespace {

// Order state codes and their names.
const QString kStateName = QStringLiteral(
    "CASE o.DURUM WHEN 1 THEN 'Alındı' WHEN 2 THEN 'Görüldü' WHEN 3 THEN 'Onaylandı' "
    "WHEN 4 THEN 'Parçalı Hazırlandı' WHEN 5 THEN 'Hazırlandı' WHEN 6 THEN 'Sevk Edildi' ELSE '' END");

// `where` is appended verbatim and may name x (siparissatir) and o (siparis); its ? placeholders
// are bound in the order they appear.
QString orderLineSource(const QString& where)
{
    return "SELECT x.SIRANO, x.IDNO, o.CARINO, x.STOKNO, x.BARKOD, x.STOKADI, x.MIKTAR, x.KDV, x.FIYAT, x.ILKFIYAT, "
           "x.IND1, x.IND2, x.IND3, x.IND4, x.TESLIMEDILEN, x.KALAN, o.TARIH, o.SAAT, o.TESLIMID, o.KARGOID, "
           "o.ACIKLAMA, o.VERENID, 0 AS SEC FROM siparissatir x JOIN siparis o ON o.IDNO = x.IDNO " +
           where;
}

// Answered when the confirmed lines no longer match the basket; the throw leaves before commit is
// reached.
const char* const kBasketChanged =
    "Sepetiniz değişti: onaylanan satırlar sepettekilerle aynı değil. Sipariş kaydedilmedi.";

// Row positions: 0 SIRANO, 1 STOKNO, 2 BARKOD, 3 STOKADI, 4 MIKTAR, 5 KDV, 6 FIYAT, 7-10
// IND1-IND4, 11 FIYATDEGISTIREN, 12 FIYATZAMANI. insertOrder reads rows by these positions, so the
// list and those reads must change together. The trailing space lets a WHERE follow.
const QString kLineColumns = QStringLiteral(
    "SELECT SIRANO, STOKNO, BARKOD, STOKADI, MIKTAR, KDV, FIYAT, IND1, IND2, IND3, IND4, FIYATDEGISTIREN, FIYATZAMANI "
    "FROM sepet ");

// A new order of the basket lines `lines` (rows of kLineColumns), which
// leave the basket; inside the caller's transaction. The order's number.
qint64 insertOrder(CallContext& c, int carino, const std::vector<QVariantList>& lines)
{
    // Argument positions read here: 2 TESLIMID, 3 KARGOID, 6 KARGOFIRMAID, 4 ACIKLAMA. A new order
    // starts in state 1, which kStateName shows as Alındı.
    const auto& a = c.args;
    const QDateTime now = QDateTime::currentDateTime();
    // The order is given by the calling account, whatever the call says.
    c.db.run("INSERT INTO siparis (CARINO, TARIH, SAAT, TESLIMID, KARGOID, KARGOFIRMAID, ACIKLAMA, VERENID, DURUM) "
             "VALUES (?,?,?,?,?,?,?,?,1)",
             {carino, now.date().toString(Qt::ISODate), now.time().toString("HH:mm:ss"), a.int32(2), a.int32(3),
              a.int32(6), a.text(4), c.caller.sirano});
    // Read right after the header insert, before any line insert moves the last insert id on.
    const qint64 idno = c.db.lastInsertId();
    for (const QVariantList& l : lines) {
        // FIYAT is written twice, as FIYAT and ILKFIYAT, so the first price is kept when
        // BakiyeFiyatDegistir changes FIYAT. TESLIMEDILEN starts at 0 and KALAN at MIKTAR, so a
        // line of MIKTAR 5 begins with all 5 open.
        c.db.run("INSERT INTO siparissatir (IDNO, STOKNO, BARKOD, STOKADI, MIKTAR, KDV, FIYAT, ILKFIYAT, "
                 "IND1, IND2, IND3, IND4, TESLIMEDILEN, KALAN, FIYATDEGISTIREN, FIYATZAMANI) "
                 "VALUES (?,?,?,?,?,?,?,?,?,?,?,?,0,?,?,?)",
                 {idno, l[1], l[2], l[3], l[4], l[5], l[6], l[6], l[7], l[8], l[9], l[10], l[4], l[11], l[12]});
        // The basket line is removed by its SIRANO in the same transaction, so after commit it is
        // on the order and no longer in the basket.
        c.db.run("DELETE FROM sepet WHERE SIRANO = ?", {l[0]});
    }
    return idno;
}

// Moves exactly the selected lines of the customer's basket into a new order,
// all in one transaction; with no selected line nothing changes.
bool saveOrder(CallContext& c)
{
    // Argument 1 is the customer; only its basket lines marked SEC = 1 are taken, in SIRANO order.
    const int carino = c.args.int32(1);
    Transaction t(c.db);
    const auto lines = c.db.query(kLineColumns + "WHERE CARINO = ? AND SEC = 1 ORDER BY SIRANO", {carino});
    // Returning before commit writes nothing and answers false.
    if (lines.empty())
        return false;
    insertOrder(c, carino, lines);
    t.commit();
    return true;
}

// The confirmed order: exactly the lines named, at the quantities and
// amounts the person saw, or nothing (the basket changed meanwhile). A key
// seen before is answered with its order: a send repeated after a lost
// answer never makes a second one.
qint32 saveConfirmedOrder(CallContext& c)
{
    // Argument 8 is the request key and argument 7 the confirmed lines as text.
    const int carino = c.args.int32(1);
    const QString key = c.args.text(8).trimmed();
    // A key that is blank after trimming, or longer than 100 characters, is refused before any
    // database work; "   " trims to empty and fails.
    if (key.isEmpty() || key.size() > 100)
        throw CallError(QStringLiteral("_anahtar: a request key of at most 100 characters is needed"));
    Transaction t(c.db);
    // The lookup and the later key insert share one transaction, so a repeated send finds either
    // neither the key nor its order, or both.
    const auto seen = c.db.query("SELECT CARINO, IDNO FROM siparisanahtar WHERE ANAHTAR = ?", {key});
    if (!seen.empty()) {
        // A key used before by another customer is refused, so one customer's order number is
        // never answered to another.
        if (seen.front()[0].toInt() != carino)
            throw CallError(QString::fromUtf8(kNotAllowed));
        return seen.front()[1].toInt();
    }
    std::vector<ConfirmedLine> confirmed;
    try {
        // Malformed line text is the caller's error, reported with the _satirlar prefix.
        confirmed = ConfirmedLinesOf(c.args.text(7));
    } catch (const std::invalid_argument& e) {
        throw CallError(QStringLiteral("_satirlar: ") + QString::fromUtf8(e.what()));
    }
    // The lines as the basket holds them now, with the amounts the basket shows.
    const auto current = c.db.query("SELECT SIRANO, MIKTAR, TUTAR, INDIRIMTUTAR FROM (" + LineSelect(kBasketSource) + ")",
                                    {carino});
    // Basket rows by SIRANO; positions 0 SIRANO, 1 MIKTAR, 2 TUTAR, 3 INDIRIMTUTAR.
    std::map<int, QVariantList> held;
    for (const QVariantList& row : current)
        held[row[0].toInt()] = row;
    std::vector<QVariantList> lines;
    std::set<int> named;
    for (const ConfirmedLine& line : confirmed) {
        const auto it = held.find(line.sirano);
        if (!named.insert(line.sirano).second || it == held.end() || it->second[1].toDouble() != line.miktar ||
            ToKurus(it->second[2].toDouble()) != line.tutar || ToKurus(it->second[3].toDouble()) != line.indirim)
            throw CallError(QString::fromUtf8(kBasketChanged));
        // The full basket row is reread in the kLineColumns layout for insertOrder. Basket lines
        // that were not named stay in the basket, whatever their SEC mark.
        lines.push_back(c.db.query(kLineColumns + "WHERE SIRANO = ?", {line.sirano}).front());
    }
    const qint64 idno = insertOrder(c, carino, lines);
    // The key is kept with the new order's number and the time in seconds since the epoch.
    c.db.run("INSERT INTO siparisanahtar (ANAHTAR, CARINO, IDNO, ZAMAN) VALUES (?, ?, ?, ?)",
             {key, carino, idno, QDateTime::currentSecsSinceEpoch()});
    t.commit();
    return qint32(idno);
}

// Positions 0-7 of the row feed the setters in order. The LEFT JOINs with COALESCE give empty
// names where a referenced row is missing.
QJsonValue orderFooter(Connection& db, int idno)
{
    TSiparisDipAyrinti r;
    const auto rows = db.query(
        "SELECT o.ACIKLAMA, " + kStateName +
            ", COALESCE(u.ADI, ''), COALESCE(f.ADI, ''), o.ALANNOTU, COALESCE(t.ADI, ''), COALESCE(k.ADI, ''), "
            "o.SATICINOTU FROM siparis o LEFT JOIN kullanici u ON u.SIRANO = o.VERENID "
            "LEFT JOIN kargofirma f ON f.SIRANO = o.KARGOFIRMAID LEFT JOIN teslim t ON t.ID = o.TESLIMID "
            "LEFT JOIN kargo k ON k.ID = o.KARGOID WHERE o.IDNO = ?",
        {idno});
    // An unknown order still gets a footer, with every text empty.
    if (!rows.empty()) {
        const QVariantList& f = rows.front();
        r.setSizinMesaj(f[0].toString());
        r.setDurumu(f[1].toString());
        r.setVeren(f[2].toString());
        r.setKargo(f[3].toString());
        r.setBizimMesaj(f[4].toString());
        r.setTeslimCinsi(f[5].toString());
        r.setKargoCinsi(f[6].toString());
        r.setSaticiNotu(f[7].toString());
    }
    return r.toJson();
}

// Runs one write in its own transaction and answers the count that run returns, which the handlers
// pass back unchanged.
int changeBalance(CallContext& c, const QString& sql, const QVariantList& params)
{
    Transaction t(c.db);
    const int n = c.db.run(sql, params);
    t.commit();
    return n;
}

} // namespace

void RegisterOrderMethods(HandlerTable& t)
{
    // True when an order was made; false for a basket with no selected line.
    t["SiparisKaydet"] = [](CallContext& c) { return Answer{QJsonValue(saveOrder(c))}; };
    // Answers the new order's number, or the earlier one for a key already seen.
    t["SiparisKaydetOnayli"] = [](CallContext& c) { return Answer{QJsonValue(saveConfirmedOrder(c))}; };
    t["TeslimVer"] = [](CallContext& c) { return Answer{QueryTableAnswer(c.db, "SELECT ID, ADI FROM teslim ORDER BY ID")}; };
    t["KargoVer"] = [](CallContext& c) { return Answer{QueryTableAnswer(c.db, "SELECT ID, ADI FROM kargo ORDER BY ID")}; };
    t["KargolarVer"] = [](CallContext& c) {
        // Argument 0 is the cargo kind; SIRANO is typed Int32 in the table answer.
        return Answer{QueryTableAnswer(c.db, "SELECT SIRANO, ADI, UYARI FROM kargofirma WHERE KARGOID = ? ORDER BY SIRANO",
                                       {c.args.int32(0)}, {{"SIRANO", FieldType::Int32}})};
    };
    t["OncekiSiparisler"] = [](CallContext& c) {
        // Tax, net and gross of an order each sum per-line values rounded by ROUND2 and round the
        // sum again; tax is taken on each line's rounded net. The currency is always TL at rate
        // 1.0, and the newest order comes first.
        const QString sql =
            "SELECT o.CARINO, o.IDNO, o.TARIH, 'TL' AS KUR, 1.0 AS KURTL, o.VERENID AS VERENIDNO, "
            "COALESCE(k.ADI, '') AS KARGO, COALESCE(t.ADI, '') AS TESLIM, COALESCE(u.ADI, '') AS VEREN, "
            "c.CARIKOD, c.CARIADI, "
            "ROUND2(COALESCE((SELECT SUM(ROUND2(ROUND2(NETAFTER(x.FIYAT * x.MIKTAR, x.IND1, x.IND2, x.IND3, x.IND4)) * x.KDV / 100)) "
            "  FROM siparissatir x WHERE x.IDNO = o.IDNO), 0.0)) AS VERGI, "
            "ROUND2(COALESCE((SELECT SUM(ROUND2(NETAFTER(x.FIYAT * x.MIKTAR, x.IND1, x.IND2, x.IND3, x.IND4))) "
            "  FROM siparissatir x WHERE x.IDNO = o.IDNO), 0.0)) AS NETTUTAR, "
            "ROUND2(COALESCE((SELECT SUM(ROUND2(x.FIYAT * x.MIKTAR)) FROM siparissatir x WHERE x.IDNO = o.IDNO), 0.0)) AS TUTAR, " +
            kStateName +
            " AS DURUM, COALESCE(f.ADI, '') AS KARGOADI, o.ACIKLAMA AS VERENINNOTU, o.ALANNOTU "
            "FROM siparis o JOIN cari c ON c.CARINO = o.CARINO LEFT JOIN kargo k ON k.ID = o.KARGOID "
            "LEFT JOIN teslim t ON t.ID = o.TESLIMID LEFT JOIN kullanici u ON u.SIRANO = o.VERENID "
            "LEFT JOIN kargofirma f ON f.SIRANO = o.KARGOFIRMAID WHERE o.CARINO = ? ORDER BY o.IDNO DESC";
        return Answer{QueryTableAnswer(c.db, sql, {c.args.int32(0)}, {{"IDNO", FieldType::Int32}})};
    };
    t["SiparisAyrintisi2"] = [](CallContext& c) {
        // Argument 1 is the order and argument 0 the customer; the o.CARINO condition gives no
        // lines for another customer's order.
        return Answer{QueryTableAnswer(c.db, LineSelect(orderLineSource("WHERE x.IDNO = ? AND o.CARINO = ?")) +
                                                 " ORDER BY l.SIRANO",
                                       {c.args.int32(1), c.args.int32(0)})};
    };
    t["SiparisAytintisiDip"] = [](CallContext& c) { return Answer{orderFooter(c.db, c.args.int32(1))}; };
    t["TumSiparislerVer"] = [](CallContext& c) {
        // An argument 1 of 0 lists every item, any other value only that STOKNO; it is bound twice
        // to fill both placeholders.
        return Answer{QueryTableAnswer(c.db,
                                       LineSelect(orderLineSource("WHERE o.CARINO = ? AND (? = 0 OR x.STOKNO = ?)")) +
                                           " ORDER BY l.IDNO DESC, l.SIRANO",
                                       {c.args.int32(0), c.args.int32(1), c.args.int32(1)})};
    };
    // Open balances: undelivered rests of orders not yet shipped.
    t["BakiyelerVer2"] = [](CallContext& c) {
        // Only lines with something left (KALAN > 0) on orders below state 6, which kStateName
        // shows as Sevk Edildi.
        return Answer{QueryTableAnswer(
            c.db, LineSelect(orderLineSource("WHERE o.CARINO = ? AND x.KALAN > 0 AND o.DURUM < 6")) + " ORDER BY l.IDNO, l.SIRANO",
            {c.args.int32(0)})};
    };
    // A balance is the rest of one order line (siparissirano = STOKHAR_NO).
    t["BakiyeDuzenle"] = [](CallContext& c) {
        // Argument 3 is the line's SIRANO; its rest is closed by setting KALAN to 0.
        return Answer{QJsonValue(changeBalance(c, "UPDATE siparissatir SET KALAN = 0 WHERE SIRANO = ?", {c.args.int32(3)}))};
    };
    t["BakiyeDegistir"] = [](CallContext& c) {
        // A negative rest answers 0 and writes nothing. Otherwise the rest is capped at what is
        // still undelivered: MIKTAR 10, TESLIMEDILEN 4 and bakiye 8 store KALAN 6.
        const double bakiye = c.args.number(5);
        if (bakiye < 0)
            return Answer{QJsonValue(0)};
        return Answer{QJsonValue(changeBalance(
            c, "UPDATE siparissatir SET KALAN = MIN(?, MIKTAR - TESLIMEDILEN) WHERE SIRANO = ?", {bakiye, c.args.int32(3)}))};
    };
    // Only a salesperson of kind 2 changes the price of an ordered line; the
    // change is kept with who made it and when.
    t["BakiyeFiyatDegistir"] = [](CallContext& c) {
        // Caller type 2 only; any other account gets kNotAllowed.
        if (c.caller.type != 2)
            throw CallError(QString::fromUtf8(kNotAllowed));
        const double fiyat = Round2(c.args.number(7)), ind = c.args.number(8);
        // The negated comparisons also turn NaN away. A price from 0 up to below 1e9 and a
        // discount from 0 to 100 pass; anything else answers 0 and writes nothing.
        if (!(fiyat >= 0 && fiyat < 1e9) || !(ind >= 0 && ind <= 100))
            return Answer{QJsonValue(0)};
        // The one discount replaces all four: it goes to IND1 and IND2-IND4 are zeroed. The
        // caller's sirano and the local time in ISO form record who changed the price and when.
        return Answer{QJsonValue(changeBalance(
            c,
            "UPDATE siparissatir SET FIYAT = ?, IND1 = ?, IND2 = 0, IND3 = 0, IND4 = 0, FIYATDEGISTIREN = ?, "
            "FIYATZAMANI = ? WHERE SIRANO = ?",
            {fiyat, ind, c.caller.sirano, QDateTime::currentDateTime().toString(Qt::ISODate), c.args.int32(3)}))};
    };
}

} // namespace appserver
