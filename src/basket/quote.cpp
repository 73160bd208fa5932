/*
 * Turns basket lines into quote lines, prices them with a markup in whole kuruş, and picks a PDF
 * path for the quote that no earlier quote holds. PriceQuote takes each line's own markup or else
 * the quote's. It rounds the unit price to the kuruş before multiplying by quantity, then sums the
 * lines' net and VAT through SumLines. FreeQuotePath tries QuoteFileName with numbers 1, 2, 3, …
 * until a name is free on disk.
 */
#include "basket/quote.h"

#include <QDir>
#include <QFileInfo>

#include <cmath>

QuoteLine QuoteLineOf(const BasketLine& line)
{
    QuoteLine q;
    q.code = line.barkod;
    q.name = line.stokAdi;
    q.maker = line.marka;
    q.quantity = line.miktar;
    q.dealerNet = line.netBirimFiyat;
    q.vatRate = line.kdv;
    return q;
}

PricedQuote PriceQuote(const std::vector<QuoteLine>& lines, double markup, bool withVat)
{
    PricedQuote quote;
    std::vector<LineMoney> money;
    for (const QuoteLine& line : lines) {
        QuotedLine q;
        // Example: net 100, markup 20, VAT 20, with VAT: unit 100 × 1.2 × 1.2 = 144.00, so
        // quantity 3 gives an amount of 432.00.
        q.markup = line.markup.value_or(markup);
        const double vatFactor = 1.0 + line.vatRate / 100.0;
        double unit = line.dealerNet * (1.0 + q.markup / 100.0);
        if (withVat)
            unit *= vatFactor;
        const Kurus unitKurus = ToKurus(unit);
        const Kurus amount = std::llround(double(unitKurus) * line.quantity);
        Kurus lineNet = amount, lineVat = 0;
        if (withVat) {
            // With VAT the amount is gross, so the net is backed out (432.00 / 1.2 = 360.00) and
            // VAT is the remainder (72.00). That keeps net + VAT equal to the amount to the kuruş.
            lineNet = std::llround(double(amount) / vatFactor);
            lineVat = amount - lineNet;
        } else {
            // Without VAT the amount is the net, and its VAT is worked out at the line's rate.
            lineVat = VatAtRate(amount, line.vatRate);
        }
        q.unitPrice = FromKurus(unitKurus);
        q.amount = FromKurus(amount);
        q.netAmount = FromKurus(lineNet);
        q.vat = FromKurus(lineVat);
        money.push_back({lineNet, 0, lineVat});
        quote.lines.push_back(q);
    }
    const MoneyTotals totals = SumLines(money);
    // The totals are taken from the kuruş sums, so they match the lines as shown.
    quote.totals = {totals.ara(), totals.vergi(), totals.genel()};
    return quote;
}

QString QuoteFileName(const QString& customerName, const QDate& date, int number)
{
    QString name = customerName.simplified();
    // Anything but a letter or digit becomes an underscore, so "Öz Oto Ltd." becomes
    // "Öz_Oto_Ltd_". A name left empty falls back to "Musteri".
    for (QChar& c : name) {
        if (!c.isLetterOrNumber())
            c = QLatin1Char('_');
    }
    if (name.isEmpty())
        name = QStringLiteral("Musteri");
    const QString suffix = number > 1 ? QStringLiteral("_%1").arg(number) : QString();
    return QStringLiteral("Teklif_%1_%2%3.pdf").arg(name.left(40), date.toString(QStringLiteral("yyyyMMdd")), suffix);
}

QString FreeQuotePath(const QString& folder, const QString& customerName, const QDate& date)
{
    const QDir dir(folder);
    // Number 1 gives the plain name; the first name not found on disk is returned.
    for (int number = 1;; ++number) {
        const QString path = dir.filePath(QuoteFileName(customerName, date, number));
        if (!QFileInfo::exists(path))
            return path;
    }
}
