#include "handlers.h"

#include "database.h"
#include "domainrules.h"
#include "pricing.h"
#include "tablebuilder.h"

#include "server/records.h"

namespace appserver {
namespace {

QString escapedLike(QString token)
{
    token.replace('\\', "\\\\").replace('%', "\\%").replace('_', "\\_");
    return '%' + token + '%';
}

// Every word of the text must appear in the item's codes or names; letters are
// compared folded, so "FREN BALATASI", "fren balatası" and "FREN BALATASı" agree.
RawJson searchStock(Connection& db, const QString& kod, int carino)
{
    const bool campaigns = CampaignsApply(db, carino);
    const QStringList words = FoldForSearch(kod).split(' ', Qt::SkipEmptyParts);
    if (words.isEmpty())
        return QueryTableAnswer(db, PricedStockSelect("WHERE 0", campaigns));
    QStringList conditions;
    QVariantList params;
    for (const QString& w : words) {
        conditions << "ARAMA LIKE ? ESCAPE '\\'";
        params << escapedLike(w);
    }
    return QueryTableAnswer(
        db, PricedStockSelect("WHERE " + conditions.join(" AND ") + " ORDER BY KALAN DESC, STOKNO LIMIT 3000", campaigns),
        params);
}

} // namespace

void RegisterStockMethods(HandlerTable& t)
{
    // Every list is priced for the customer it is shown to.
    t["StokAraGetir"] = [](CallContext& c) {
        return Answer{searchStock(c.db, c.args.text(0), c.args.record<TSonucBilgisi>(1).CARINO())};
    };
    t["YenilerVer2"] = [](CallContext& c) {
        const int carino = c.args.int32(0);
        return Answer{QueryTableAnswer(c.db, PricedStockSelect("WHERE Y = 1 ORDER BY STOKNO DESC", CampaignsApply(c.db, carino)))};
    };
    // A customer of dealer kind 4 sees no campaigns.
    t["KampanyaliVer2"] = [](CallContext& c) {
        const bool campaigns = CampaignsApply(c.db, c.args.int32(0));
        return Answer{QueryTableAnswer(c.db, PricedStockSelect(campaigns ? "WHERE K > 0 ORDER BY STOKNO" : "WHERE 0", campaigns))};
    };
    t["ResimVer5"] = [](CallContext& c) {
        const QByteArray picture = c.db.scalar("SELECT RESIM FROM stok WHERE STOKNO = ?", {c.args.int32(0)}).toByteArray();
        return Answer{QJsonValue(qint64(picture.size())), QJsonValue(QString::fromLatin1(picture.toBase64()))};
    };
}

} // namespace appserver
