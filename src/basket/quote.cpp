#include "basket/quote.h"

#include <cmath>

namespace {

qint64 Kurus(double lira)
{
    return qint64(std::llround(lira * 100.0));
}

double Lira(qint64 kurus)
{
    return double(kurus) / 100.0;
}

} // namespace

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
    qint64 net = 0, vat = 0;
    for (const QuoteLine& line : lines) {
        QuotedLine q;
        q.markup = line.markup.value_or(markup);
        const double vatFactor = 1.0 + line.vatRate / 100.0;
        double unit = line.dealerNet * (1.0 + q.markup / 100.0);
        if (withVat)
            unit *= vatFactor;
        const qint64 unitKurus = Kurus(unit);
        const qint64 amount = std::llround(double(unitKurus) * line.quantity);
        qint64 lineNet = amount, lineVat = 0;
        if (withVat) {
            lineNet = std::llround(double(amount) / vatFactor);
            lineVat = amount - lineNet;
        } else {
            lineVat = std::llround(double(amount) * line.vatRate / 100.0);
        }
        q.unitPrice = Lira(unitKurus);
        q.amount = Lira(amount);
        q.netAmount = Lira(lineNet);
        q.vat = Lira(lineVat);
        net += lineNet;
        vat += lineVat;
        quote.lines.push_back(q);
    }
    quote.totals = {Lira(net), Lira(vat), Lira(net + vat)};
    return quote;
}

QString QuoteFileName(const QString& customerName, const QDate& date)
{
    QString name = customerName.simplified();
    for (QChar& c : name) {
        if (!c.isLetterOrNumber())
            c = QLatin1Char('_');
    }
    if (name.isEmpty())
        name = QStringLiteral("Musteri");
    return QStringLiteral("Teklif_%1_%2.pdf").arg(name.left(40), date.toString(QStringLiteral("yyyyMMdd")));
}
