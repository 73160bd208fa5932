/*
 * Registers eight method handlers in a HandlerTable, keyed by method name. Each handler reads its
 * arguments from the CallContext, queries its database connection and returns an Answer; screen
 * and banner shape rows of duyuru and banner into what the handlers send.
 */
#include "handlers.h"

#include "database.h"
#include "tablebuilder.h"

#include "server/records.h"
#include "server/customerrecords.h"

namespace appserver {
namespace {

TAcilisEkran screen(const QVariantList& row)
{
    // Expects the columns in the order SIRANO, BASLIK, ARAMA, RESIM, as both duyuru queries select
    // them.
    TAcilisEkran e;
    e.setSiraNo(row[0].toInt());
    e.setBaslik(row[1].toString());
    e.setArama(row[2].toString());
    // Pictures travel as hexadecimal text, two digits per byte.
    e.setResim(QString::fromLatin1(row[3].toByteArray().toHex().toUpper()));
    return e;
}

Answer banner(Connection& db, int no)
{
    const QByteArray bytes = db.scalar("SELECT RESIM FROM banner WHERE NO = ?", {no}).toByteArray();
    // The first value is the picture's size in bytes before encoding, the second its Base64 text:
    // a 3-byte picture gives 3 and four characters. An invalid result converts to an empty array,
    // giving 0 and empty text.
    return Answer{QJsonValue(qint64(bytes.size())), QJsonValue(QString::fromLatin1(bytes.toBase64()))};
}

} // namespace

void RegisterContentMethods(HandlerTable& t)
{
    // One row: basket lines, new items, campaign items, announcements, open balance.
    t["BalonGetir"] = [](CallContext& c) {
        const auto b = c.args.record<TSonucBilgisi>(0);
        // ?1 is bound to CARINO and used twice, ?2 to MusteriTipi, and type 4 gets 0 campaign
        // items. The balance sums KALAN over the lines of orders with DURUM below 6, or 0.0 when
        // there are none. Only four columns are typed here; BAKIYE is left to QueryTableAnswer.
        const QString sql =
            "SELECT (SELECT COUNT(*) FROM sepet WHERE CARINO = ?1) AS SEPET, "
            "(SELECT COUNT(*) FROM stok WHERE Y = 1) AS YENI, "
            "CASE WHEN ?2 = 4 THEN 0 ELSE (SELECT COUNT(*) FROM stok WHERE K > 0) END AS KAMPANYA, "
            "(SELECT COUNT(*) FROM duyuru WHERE REKLAM = 0) AS DUYURU, "
            "(SELECT COALESCE(SUM(x.KALAN), 0.0) FROM siparissatir x JOIN siparis o ON o.IDNO = x.IDNO "
            " WHERE o.CARINO = ?1 AND o.DURUM < 6) AS BAKIYE";
        return Answer{QueryTableAnswer(c.db, sql, {b.CARINO(), b.MusteriTipi()},
                                       {{"SEPET", FieldType::Int32}, {"YENI", FieldType::Int32},
                                        {"KAMPANYA", FieldType::Int32}, {"DUYURU", FieldType::Int32}})};
    };
    t["AcilisEkranlarVer2"] = [](CallContext& c) {
        QList<TAcilisEkran> list;
        for (const auto& row : c.db.query("SELECT SIRANO, BASLIK, ARAMA, RESIM FROM duyuru WHERE REKLAM = 0 ORDER BY SIRANO"))
            list << screen(row);
        TAcilisEkranlariki all;
        all.setEkranlar(list);
        return Answer{QJsonValue(all.toJson())};
    };
    t["AcilisReklamAdet"] = [](CallContext& c) {
        return Answer{QJsonValue(c.db.scalar("SELECT COUNT(*) FROM duyuru WHERE REKLAM = 1").toInt())};
    };
    // The index counts from 0; past the end there is no entry (null).
    t["AcilisREklamVer"] = [](CallContext& c) {
        const int sira = c.args.int32(0);
        const auto rows = c.db.query(
            "SELECT SIRANO, BASLIK, ARAMA, RESIM FROM duyuru WHERE REKLAM = 1 ORDER BY SIRANO LIMIT 1 OFFSET ?", {sira});
        // sira is checked after the query, so a negative index answers null whatever the query
        // returned; with three entries, 2 gives the last and 3 finds no row.
        if (sira < 0 || rows.empty())
            return Answer{QJsonValue(QJsonValue::Null)};
        return Answer{QJsonValue(screen(rows.front()).toJson())};
    };
    t["KayanYaziGetir"] = [](CallContext& c) {
        return Answer{QJsonValue(c.db.scalar("SELECT DEGER FROM ayar WHERE ANAHTAR = 'KayanYazi'").toString())};
    };
    t["BannerResimVer"] = [](CallContext& c) { return banner(c.db, 1); };
    t["BannerResimVer2"] = [](CallContext& c) { return banner(c.db, 2); };
    t["BannerResimVer3"] = [](CallContext& c) { return banner(c.db, 3); };
}

} // namespace appserver
