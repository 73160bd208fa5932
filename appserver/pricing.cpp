/*
 * Prices stock for a customer. CampaignsApply decides from the customer's dealer account whether
 * campaign prices count. PricedStockSelect builds the priced stock SELECT for either case, and
 * DistributorTerms reads one item's terms through that same SELECT.
 */
#include "pricing.h"

#include "database.h"

namespace appserver {

bool CampaignsApply(Connection& db, int carino)
{
    // The customer's kind is that of its dealer account (salesperson accounts
    // belong to no customer).
    const QVariant kind = db.scalar("SELECT MUSTERITIPI FROM kullanici WHERE CARINO = ? AND MUSTERITIPI NOT IN (1, 2) "
                                    "ORDER BY SIRANO LIMIT 1",
                                    {carino});
    // When no dealer account is found the QVariant is invalid and campaigns apply; only kind 4
    // turns them off. MUSTERITIPI 3 gives true, 4 gives false.
    return !kind.isValid() || kind.toInt() != 4;
}

QString PricedStockSelect(const QString& where, bool campaigns)
{
    // Without campaigns an item on campaign is sold at its list price (ESKIFIYAT).
    const QString price = campaigns ? QStringLiteral("FIYAT") : QStringLiteral("ESKIFIYAT");
    const QString mark = campaigns ? QStringLiteral("K") : QStringLiteral("0");
    const QString campaignPrice = campaigns ? QStringLiteral("KAMPFIYAT") : QStringLiteral("0.0");
    // The inner SELECT renames the chosen price to FIYAT, so every outer formula uses it. Without
    // campaigns K is 0, INDIRIM falls back to IND1 and KAMPFIYAT is 0.0. With campaigns, FIYAT 80,
    // ESKIFIYAT 100 and K > 0 give INDIRIM 20.
    return QStringLiteral(R"SQL(
SELECT DURUM, OEM1, OEM2, OEM3, BARKOD, ADI, OEM4, STOKNO AS STOK_STOKNO, FINISHKOD, URETICIKODU,
  CASE WHEN RESIM IS NULL THEN 0 ELSE 1 END AS RESIM, BARKOD AS BARKOD_BARKODNO, DIGERADI, DPKOD, OEMNO, BIRIM,
  MARKA, MODEL, ANAGRUP, OZELKOD, KALAN, PKOD, KDV,
  (SELECT COALESCE(SUM(x.KALAN), 0.0) FROM siparissatir x WHERE x.STOKNO = stok.STOKNO) AS ALINANSIPARIS,
  (STOKNO % 7) * 5.0 AS VERILENSIPARIS,
  ESKIFIYAT AS LISTEFIYAT1, KAMPFIYAT, FIYAT, ESKIFIYAT, Y, K,
  CASE WHEN K > 0 THEN ROUND2(100 - FIYAT * 100 / ESKIFIYAT) ELSE IND1 END AS INDIRIM,
  CASE WHEN K > 0 THEN '%' || CAST(ROUND2(100 - FIYAT * 100 / ESKIFIYAT) AS TEXT)
       ELSE INDYAZI(IND1, IND2, IND3, IND4) END AS INDIRIMYAZI,
  IND1, IND2, IND3, IND4,
  ROUND2(NETAFTER(FIYAT, IND1, IND2, IND3, IND4)) AS NETFIYAT,
  ROUND2(ROUND2(NETAFTER(FIYAT, IND1, IND2, IND3, IND4)) * (1 + KDV / 100)) AS KDVDAHIL
FROM (SELECT STOKNO, BARKOD, ADI, DIGERADI, MARKA, MODEL, FINISHKOD, URETICIKODU, OEM1, OEM2, OEM3, OEM4, OEMNO,
        DPKOD, PKOD, BIRIM, ANAGRUP, OZELKOD, KDV, %1 AS FIYAT, ESKIFIYAT, IND1, IND2, IND3, IND4,
        %3 AS KAMPFIYAT, %2 AS K, Y, DURUM, KALAN, RESIM, ARAMA FROM stok) stok )SQL")
               .arg(price, mark, campaignPrice) +
           where;
}

std::optional<ItemTerms> DistributorTerms(Connection& db, int stokno, int carino)
{
    // Reads the columns of the priced SELECT rather than stok itself, so the terms stored for a
    // line are those the list shows.
    const auto rows = db.query("SELECT BARKOD, ADI, KDV, FIYAT, IND1, IND2, IND3, IND4, K FROM (" +
                                   PricedStockSelect("WHERE STOKNO = ?", CampaignsApply(db, carino)) + ")",
                               {stokno});
    if (rows.empty())
        return std::nullopt;
    const QVariantList& r = rows.front();
    ItemTerms terms;
    terms.barkod = r[0].toString();
    terms.adi = r[1].toString();
    terms.kdv = r[2].toDouble();
    terms.fiyat = r[3].toDouble();
    terms.ind1 = r[4].toDouble();
    terms.ind2 = r[5].toDouble();
    terms.ind3 = r[6].toDouble();
    terms.ind4 = r[7].toDouble();
    terms.k = r[8].toInt();
    return terms;
}

} // namespace appserver
