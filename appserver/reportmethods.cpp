/*
 * Serves the report methods: two tables, of orders and of best-selling stock over a date range,
 * and RaporGetir, which picks a PDF report by code through reportPdf and answers its size and
 * Base64 text. Queries that span customers take CustomerScope's condition for the caller.
 * CustomerScope is handed a parameter list that already holds the values for the placeholders
 * written before its condition. PDF reports fill a media::ReportDocument, with money formatted by
 * kMoneyFormat in the Turkish locale and dates shown as dd.MM.yyyy.
 */
#include "handlers.h"

#include "database.h"
#include "media.h"
#include "tablebuilder.h"

#include "platform/format/formatfloat.h"

#include <QDate>
#include <QLocale>

#include <optional>

namespace appserver {
namespace {

// Dates arrive as day numbers counted from 30 December 1899.
QString dateOf(double day)
{
    // The cast drops any fraction, such as a time of day, before the days are added.
    return QDate(1899, 12, 30).addDays(qint64(day)).toString(Qt::ISODate);
}

// One line's net after its four discounts, rounded; tax is then taken on this already rounded net.
const QString kLineNet = "ROUND2(NETAFTER(x.FIYAT * x.MIKTAR, x.IND1, x.IND2, x.IND3, x.IND4))";

QString money(double v)
{
    return FormatFloat(kMoneyFormat, v, QLocale(QLocale::Turkish, QLocale::Turkey));
}

QString shown(const QString& isoDate)
{
    // A text that is not an ISO date gives an empty string.
    return QDate::fromString(isoDate, Qt::ISODate).toString(QStringLiteral("dd.MM.yyyy"));
}

// Code 6 for a customer: who they are and where their account stands on the date.
std::optional<QByteArray> customerSummary(Connection& db, int carino, const QString& day)
{
    const auto found = db.query("SELECT c.CARIKOD, c.CARIADI, COALESCE(c.ADRES1, ''), COALESCE(c.ILCE, ''), "
                                "COALESCE(c.IL, ''), COALESCE(st.ADI, '') FROM cari c "
                                "LEFT JOIN satici st ON st.SATICINO = c.SATICINO WHERE c.CARINO = ?",
                                {carino});
    // An unknown customer gives no document, which RaporGetir answers as size 0.
    if (found.empty())
        return std::nullopt;
    const QVariantList& who = found.front();
    media::ReportDocument report;
    report.title = QStringLiteral("Cari Özeti");
    report.heading = {who[1].toString() + " (" + who[0].toString() + ")",
                      who[2].toString() + " " + who[3].toString() + " / " + who[4].toString(),
                      "Temsilci: " + who[5].toString(), "Tarih: " + shown(day)};
    report.columns = {"Açıklama", "Tarih", "Evrak", "Borç", "Alacak", "Bakiye"};
    // The running balance is debit minus credit in date order, with IDNO breaking ties. BORC 100
    // and then ALACAK 30 show Bakiye 100 and then 70, and the total row repeats 70.
    double balance = 0, debit = 0, credit = 0;
    for (const auto& r : db.query("SELECT TURADI, TARIH, EVRAK, BORC, ALACAK FROM hareket "
                                  "WHERE CARINO = ? AND TARIH <= ? ORDER BY TARIH, IDNO",
                                  {carino, day})) {
        debit += r[3].toDouble();
        credit += r[4].toDouble();
        balance += r[3].toDouble() - r[4].toDouble();
        report.rows << QStringList{r[0].toString(), shown(r[1].toString()), r[2].toString(), money(r[3].toDouble()),
                                   money(r[4].toDouble()), money(balance)};
    }
    report.total = {"Toplam", "", "", money(debit), money(credit), money(balance)};
    return media::ReportPdf(report);
}

// Code 7: what the customer bought and paid month by month in the period.
std::optional<QByteArray> purchaseSalesTable(Connection& db, int carino, const QString& saticiAdi, const QString& from,
                                             const QString& to)
{
    // An unknown customer reads as an empty name, as does one whose name is empty, and gives no
    // document.
    const QString name = db.scalar("SELECT CARIADI FROM cari WHERE CARINO = ?", {carino}).toString();
    if (name.isEmpty())
        return std::nullopt;
    media::ReportDocument report;
    report.title = QStringLiteral("Cari Alış Satış Tablosu");
    // saticiAdi only appears in the heading; it does not filter the rows.
    report.heading = {name, "Temsilci: " + saticiAdi, "Dönem: " + shown(from) + " - " + shown(to)};
    report.columns = {"Ay", "Satış", "Tahsilat", "Fark"};
    double sold = 0, paid = 0;
    // substr(TARIH, 1, 7) groups by the YYYY-MM prefix of the ISO date; appending -01 makes it a
    // date again for the month name. Fark is each month's sales less its collections.
    for (const auto& r : db.query("SELECT substr(TARIH, 1, 7), SUM(BORC), SUM(ALACAK) FROM hareket "
                                  "WHERE CARINO = ? AND TARIH BETWEEN ? AND ? GROUP BY 1 ORDER BY 1",
                                  {carino, from, to})) {
        sold += r[1].toDouble();
        paid += r[2].toDouble();
        const QDate month = QDate::fromString(r[0].toString() + "-01", Qt::ISODate);
        report.rows << QStringList{QLocale(QLocale::Turkish, QLocale::Turkey).toString(month, "MMMM yyyy"),
                                   money(r[1].toDouble()), money(r[2].toDouble()),
                                   money(r[1].toDouble() - r[2].toDouble())};
    }
    report.total = {"Toplam", money(sold), money(paid), money(sold - paid)};
    return media::ReportPdf(report);
}

// Code 6 without a customer: what every customer (of the salesperson named,
// or all for ".") owes, by when it falls due; never beyond the customers the
// caller may act for.
QByteArray receivablesByDueDate(Connection& db, const Account& caller, const QString& saticiAdi, const QString& day)
{
    media::ReportDocument report;
    report.title = QStringLiteral("Cari Toplu Alacak Vadeleri");
    report.heading = {saticiAdi == "." ? QStringLiteral("Tüm cariler") : "Temsilci: " + saticiAdi,
                      "Tarih: " + shown(day)};
    report.columns = {"Cari", "Vadesi Geçen", "30 Gün İçinde", "Sonrası", "Bakiye"};
    const QString in30 = QDate::fromString(day, Qt::ISODate).addDays(30).toString(Qt::ISODate);
    // The values for the four SELECT placeholders go in first, in their order; CustomerScope and
    // the salesperson filter add theirs after.
    QVariantList params{day, day, in30, in30};
    QString where = CustomerScope(caller, params);
    if (saticiAdi != ".") {
        where += " AND st.ADI = ?";
        params << saticiAdi;
    }
    double totals[4] = {0, 0, 0, 0};
    // Buckets by due date against `day`: before it is overdue, from it up to but not including day
    // plus 30 falls due within 30 days, the rest later; Bakiye sums all three. HAVING keeps only
    // customers owing more than 0.005.
    for (const auto& r : db.query(
             "SELECT c.CARIADI, "
             "SUM(CASE WHEN h.VADETARIHI < ? THEN h.BORC - h.ALACAK ELSE 0 END), "
             "SUM(CASE WHEN h.VADETARIHI >= ? AND h.VADETARIHI < ? THEN h.BORC - h.ALACAK ELSE 0 END), "
             "SUM(CASE WHEN h.VADETARIHI >= ? THEN h.BORC - h.ALACAK ELSE 0 END), SUM(h.BORC - h.ALACAK) "
             "FROM hareket h JOIN cari c ON c.CARINO = h.CARINO LEFT JOIN satici st ON st.SATICINO = c.SATICINO "
             "WHERE " + where + " GROUP BY c.CARINO HAVING SUM(h.BORC - h.ALACAK) > 0.005 ORDER BY c.CARIADI",
             params)) {
        QStringList row{r[0].toString()};
        for (int i = 0; i < 4; ++i) {
            totals[i] += r[i + 1].toDouble();
            row << money(r[i + 1].toDouble());
        }
        report.rows << row;
    }
    report.total = {"Toplam", money(totals[0]), money(totals[1]), money(totals[2]), money(totals[3])};
    return media::ReportPdf(report);
}

std::optional<QByteArray> reportPdf(Connection& db, const Account& caller, int raporno, int carino,
                                    const QString& saticiAdi, const QString& from, const QString& to)
{
    switch (raporno) {
    case 6:
        // Code 6 with customer 0 gives the receivables list for the caller's scope. `from` serves
        // as the report date; code 6 does not use `to`.
        return carino == 0 ? std::optional<QByteArray>(receivablesByDueDate(db, caller, saticiAdi, from))
                           : customerSummary(db, carino, from);
    case 7:
        return purchaseSalesTable(db, carino, saticiAdi, from, to);
    default:
        return std::nullopt;
    }
}

} // namespace

void RegisterReportMethods(HandlerTable& t)
{
    t["RaporAlinanSiparisler"] = [](CallContext& c) {
        // The two dates bind the BETWEEN placeholders first, and the scope's values follow them.
        QVariantList params{dateOf(c.args.number(1)), dateOf(c.args.number(2))};
        const QString where = CustomerScope(c.caller, params);
        const QString sql =
            "SELECT COALESCE(st.ADI, '') AS SATICIADI, o.IDNO, o.CARINO, o.TARIH, 'TL' AS KUR, 1.0 AS KURTL, "
            "o.VERENID AS VERENIDNO, COALESCE(k.ADI, '') AS KARGO, COALESCE(tl.ADI, '') AS TESLIM, "
            "COALESCE(u.ADI, '') AS VEREN, c.CARIKOD, c.CARIADI, "
            "CASE o.DURUM WHEN 1 THEN 'Alındı' WHEN 2 THEN 'Görüldü' WHEN 3 THEN 'Onaylandı' "
            "WHEN 4 THEN 'Parçalı Hazırlandı' WHEN 5 THEN 'Hazırlandı' ELSE 'Sevk Edildi' END AS DURUM, "
            "COALESCE(f.ADI, '') AS KARGOADI, "
            "COALESCE((SELECT SUM(ROUND2(" + kLineNet + " * x.KDV / 100)) FROM siparissatir x WHERE x.IDNO = o.IDNO), 0.0) AS VERGI, "
            "COALESCE((SELECT SUM(" + kLineNet + ") FROM siparissatir x WHERE x.IDNO = o.IDNO), 0.0) AS NETTUTAR, "
            "COALESCE((SELECT SUM(ROUND2(x.FIYAT * x.MIKTAR)) FROM siparissatir x WHERE x.IDNO = o.IDNO), 0.0) AS TUTAR "
            "FROM siparis o JOIN cari c ON c.CARINO = o.CARINO LEFT JOIN satici st ON st.SATICINO = c.SATICINO "
            "LEFT JOIN kargo k ON k.ID = o.KARGOID LEFT JOIN teslim tl ON tl.ID = o.TESLIMID "
            "LEFT JOIN kullanici u ON u.SIRANO = o.VERENID LEFT JOIN kargofirma f ON f.SIRANO = o.KARGOFIRMAID "
            "WHERE o.TARIH BETWEEN ? AND ? AND " + where + " ORDER BY SATICIADI, o.TARIH";
        // IDNO is typed Double in this table answer.
        return Answer{QueryTableAnswer(c.db, sql, params, {{"IDNO", FieldType::Double}})};
    };
    t["RaporEnCokSatilanStoklar"] = [](CallContext& c) {
        QVariantList params{dateOf(c.args.number(1)), dateOf(c.args.number(2))};
        const QString where = CustomerScope(c.caller, params);
        // Quantities are summed per item over all orders in the range and scope, most first, at
        // most 500 rows.
        const QString sql =
            "SELECT s.BARKOD, s.FINISHKOD AS KOD, s.ADI, s.DEPARTMAN, SUM(x.MIKTAR) AS MIKTAR, "
            "SUM(" + kLineNet + ") AS NETTUTAR, SUM(ROUND2(" + kLineNet + " * x.KDV / 100)) AS TLVERGI, "
            "SUM(ROUND2(x.FIYAT * x.MIKTAR)) AS TUTAR FROM siparissatir x JOIN siparis o ON o.IDNO = x.IDNO "
            "JOIN cari c ON c.CARINO = o.CARINO JOIN stok s ON s.STOKNO = x.STOKNO "
            "WHERE o.TARIH BETWEEN ? AND ? AND " + where + " GROUP BY s.STOKNO ORDER BY MIKTAR DESC LIMIT 500";
        return Answer{QueryTableAnswer(c.db, sql, params)};
    };
    // The customer reports as PDF documents, drawn on request; an unknown
    // code answers no document (size 0).
    t["RaporGetir"] = [](CallContext& c) {
        const auto& a = c.args;
        const std::optional<QByteArray> pdf =
            reportPdf(c.db, c.caller, a.int32(0), a.int32(3), a.text(4), dateOf(a.number(5)), dateOf(a.number(6)));
        if (!pdf)
            return Answer{QJsonValue(0), QJsonValue(QString())};
        // The size is that of the raw PDF bytes, before Base64.
        return Answer{QJsonValue(qint64(pdf->size())), QJsonValue(QString::fromLatin1(pdf->toBase64()))};
    };
}

} // namespace appserver
