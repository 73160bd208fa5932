/*
 * Registers the handlers for a customer's account statement, invoice lines and totals, collection
 * details, card-payment records and balance queries. Each handler reads its arguments from the
 * call context and runs parameterised SQL on the call's connection. It answers either with a table
 * built by QueryTableAnswer, with type hints for the columns that need them, or with single JSON
 * values. balanceOf and overdueWarning derive their figures from one customer's hareket rows, and
 * money formats those figures under the Turkish locale.
 */
#include "handlers.h"

#include "database.h"
#include "tablebuilder.h"

#include "platform/format/formatfloat.h"

#include <QDate>
#include <QLocale>

namespace appserver {
namespace {

QString money(double v)
{
    return FormatFloat(kMoneyFormat, v, QLocale(QLocale::Turkish, QLocale::Turkey));
}

double balanceOf(Connection& db, int carino)
{
    // Debits minus credits over all of the customer's movements; COALESCE makes a customer without
    // movements give 0.0 instead of NULL.
    return db.scalar("SELECT COALESCE(SUM(BORC - ALACAK), 0.0) FROM hareket WHERE CARINO = ?", {carino}).toDouble();
}

// Debits fallen due and not covered by the credits so far.
QString overdueWarning(Connection& db, int carino)
{
    const QString today = QDate::currentDate().toString(Qt::ISODate);
    // Only debits due before today count, and the dates compare as ISO text, so the column must
    // hold yyyy-MM-dd values for the comparison to order correctly.
    const double due = db.scalar("SELECT COALESCE(SUM(BORC), 0.0) FROM hareket WHERE CARINO = ? AND VADETARIHI < ?",
                                 {carino, today})
                           .toDouble();
    // All credits count, whatever their date, against the overdue debits only.
    const double paid = db.scalar("SELECT COALESCE(SUM(ALACAK), 0.0) FROM hareket WHERE CARINO = ?", {carino}).toDouble();
    const double overdue = due - paid;
    // Below half a cent nothing is reported: due 1000.00 and paid 999.997 leave 0.003, which gives
    // an empty string; paying more than is due also gives an empty string.
    if (overdue < 0.005)
        return {};
    return QString("Vadesi geçmiş %1 TL bakiyeniz bulunmaktadır. Lütfen ödemenizi yapınız.").arg(money(overdue));
}

} // namespace

void RegisterStatementMethods(HandlerTable& t)
{
    // BAKIYE and D are sent for the client to fill with its running balance.
    t["CariEkstreVer"] = [](CallContext& c) {
        // Rows are ordered by date, then IDNO, so movements on the same day keep a fixed order for
        // the running balance.
        return Answer{QueryTableAnswer(c.db,
                                       "SELECT CARINO, TARIH, TURADI, EVRAK, BORC, ALACAK, 'TL' AS KUR, 0.0 AS BAKIYE, "
                                       "' ' AS D, IDNO, ACIKLAMA FROM hareket WHERE CARINO = ? ORDER BY TARIH, IDNO",
                                       {c.args.int32(0)}, {{"IDNO", FieldType::Int32}})};
    };
    t["FaturaGetir"] = [](CallContext& c) {
        // Returns one row per invoice line in SIRANO order; the LEFT JOIN keeps lines with no
        // matching satici row and gives them an empty SATICIADI. The net is NETAFTER of price
        // times quantity with both discounts, rounded by ROUND2, and tax, total discount and net
        // unit price are each derived from that rounded net. STOKHAR_VADE counts whole days from
        // TARIH to VADETARIHI: a due date 30 days after the document date gives 30.
        const QString sql = R"SQL(
SELECT s.OEMNO, s.ADI AS STOKADI, s.FINISHKOD, s.MARKA, s.MODEL, s.ANAGRUP, s.OZELKOD, s.BIRIM, s.BARKOD,
  h.TARIH AS STOKHAR_HAREKETTARIHI, h.TURADI AS STOKHAR_HAREKETTIPI2, h.EVRAK AS EVRAKNO,
  f.MIKTAR AS STOKHAR_MIKTAR, f.FIYAT AS STOKHAR_TLBIRIMFIYATI,
  ROUND2(ROUND2(NETAFTER(f.FIYAT * f.MIKTAR, f.IND1, f.IND2, 0, 0)) * f.KDV / 100) AS STOKHAR_TLVERGI,
  ROUND2(f.FIYAT * f.MIKTAR) AS STOKHAR_TLTUTAR, f.IND1 AS STOKHAR_INDIRIM1, f.IND2 AS STOKHAR_INDIRIM2,
  0.0 AS STOKHAR_INDIRIM3, f.KDV AS KDV,
  ROUND2(ROUND2(f.FIYAT * f.MIKTAR) - ROUND2(NETAFTER(f.FIYAT * f.MIKTAR, f.IND1, f.IND2, 0, 0))) AS STOKHAR_TOPLAMINDIRIM,
  0.0 AS STOKHAR_TOPLAMMASRAF,
  ROUND2(ROUND2(NETAFTER(f.FIYAT * f.MIKTAR, f.IND1, f.IND2, 0, 0)) / f.MIKTAR) AS STOKHAR_NETTLBIRIMFIYATI,
  ROUND2(NETAFTER(f.FIYAT * f.MIKTAR, f.IND1, f.IND2, 0, 0)) AS STOKHAR_NETTLTUTAR, 1.0 AS STOKHAR_KURTL,
  CAST(julianday(h.VADETARIHI) - julianday(h.TARIH) AS INTEGER) AS STOKHAR_VADE, COALESCE(st.ADI, '') AS SATICIADI,
  f.IRSALIYENO AS IRSALIYEEVRAKNO, f.IRSALIYETARIHI AS STOKHAR_IRSTARIHI, f.ACIKLAMA AS SATIRACIKLMASI,
  h.SAAT AS STOKHAR_SAAT, f.SIPARISNO AS SIPARISEVRAKNO, f.SIPARISTARIHI AS SIPARISTARIHI,
  'Satış İrsaliyesi' AS IRSALIYETIP2, s.URETICIKODU, s.DPKOD, s.PKOD, h.IDNO
FROM faturasatir f JOIN hareket h ON h.IDNO = f.IDNO JOIN stok s ON s.STOKNO = f.STOKNO
JOIN cari c ON c.CARINO = h.CARINO LEFT JOIN satici st ON st.SATICINO = c.SATICINO
WHERE h.CARINO = ? AND h.IDNO = ? ORDER BY f.SIRANO)SQL";
        // Both CARINO and IDNO must match, so another customer's IDNO yields no rows.
        return Answer{QueryTableAnswer(c.db, sql, {c.args.int32(0), c.args.int32(1)},
                                       {{"STOKHAR_VADE", FieldType::Int32}, {"STOKHAR_IRSTARIHI", FieldType::Date},
                                        {"SIPARISTARIHI", FieldType::Date}, {"STOKHAR_HAREKETTARIHI", FieldType::Date}})};
    };
    // One row of totals.
    t["FaturaAltGetir"] = [](CallContext& c) {
        // Each line is rounded with the same expressions FaturaGetir uses before summing, so the
        // totals agree with the shown lines; an invoice with no lines gives zeros.
        const QString sql = R"SQL(
SELECT ROUND2(COALESCE(SUM(ROUND2(FIYAT * MIKTAR)), 0.0)) AS TOPLAM,
  ROUND2(COALESCE(SUM(ROUND2(ROUND2(FIYAT * MIKTAR) - ROUND2(NETAFTER(FIYAT * MIKTAR, IND1, IND2, 0, 0)))), 0.0)) AS TOPLAMINDIRIM,
  ROUND2(COALESCE(SUM(ROUND2(NETAFTER(FIYAT * MIKTAR, IND1, IND2, 0, 0))), 0.0)) AS MATRAH,
  ROUND2(COALESCE(SUM(ROUND2(ROUND2(NETAFTER(FIYAT * MIKTAR, IND1, IND2, 0, 0)) * KDV / 100)), 0.0)) AS KDVTUTAR,
  ROUND2(COALESCE(SUM(ROUND2(NETAFTER(FIYAT * MIKTAR, IND1, IND2, 0, 0)) + ROUND2(ROUND2(NETAFTER(FIYAT * MIKTAR, IND1, IND2, 0, 0)) * KDV / 100)), 0.0)) AS KDVDAHIL
FROM faturasatir WHERE IDNO = ?)SQL";
        return Answer{QueryTableAnswer(c.db, sql, {c.args.int32(0)})};
    };
    t["Tahsilat"] = [](CallContext& c) {
        // Returns only Tahsilat or Tediye movements. Cins is Kredi Kartı when SANALPOSNO is above
        // zero and Nakit otherwise; Tutar adds ALACAK and BORC.
        const QString sql = R"SQL(
SELECT h.TARIH AS "Tarih", h.TURADI AS "Türü",
  CASE WHEN h.SANALPOSNO > 0 THEN 'Kredi Kartı' ELSE 'Nakit' END AS "Cins", h.EVRAK AS "EvrakNo",
  h.VADETARIHI AS "Vade", ROUND2(h.ALACAK + h.BORC) AS "Tutar", 'TL' AS "Kur", 1.0 AS "KurTL",
  h.ACIKLAMA AS "Açıklama", 0.0 AS "Döviz Tutar", h.REFERANS AS "Ref", h.SAAT AS "Saat"
FROM hareket h WHERE h.IDNO = ? AND h.TURADI IN ('Tahsilat', 'Tediye'))SQL";
        return Answer{QueryTableAnswer(c.db, sql, {c.args.int32(0)},
                                       {{"Tarih", FieldType::Date}, {"Vade", FieldType::Date}, {"Tutar", FieldType::Double},
                                        {"KurTL", FieldType::Double}, {"Döviz Tutar", FieldType::Double}})};
    };
    t["SanalposSiranoVer"] = [](CallContext& c) {
        // Returns the highest SIRANO recorded for the movement, or 0 when there is none.
        return Answer{QJsonValue(c.db.scalar("SELECT COALESCE(MAX(SIRANO), 0) FROM sanalpos WHERE IDNO = ?",
                                             {c.args.int32(0)}).toInt())};
    };
    t["SAnalPosPdfVer"] = [](CallContext& c) {
        // A missing row gives an empty byte array, which is answered as size 0 with empty Base64
        // text.
        const QByteArray pdf = c.db.scalar("SELECT PDF FROM sanalpos WHERE SIRANO = ?", {c.args.int32(0)}).toByteArray();
        return Answer{QJsonValue(qint64(pdf.size())), QJsonValue(QString::fromLatin1(pdf.toBase64()))};
    };
    t["CariDurumVer"] = [](CallContext& c) {
        // An unknown customer gets an empty string instead of a formatted zero balance.
        if (!c.db.scalar("SELECT 1 FROM cari WHERE CARINO = ?", {c.args.int32(0)}).isValid())
            return Answer{QJsonValue(QString())};
        return Answer{QJsonValue(money(balanceOf(c.db, c.args.int32(0))))};
    };
    // An empty string means nothing is overdue.
    t["CariVadeGunGecmismiBul"] = [](CallContext& c) { return Answer{QJsonValue(overdueWarning(c.db, c.args.int32(0)))}; };
}

} // namespace appserver
