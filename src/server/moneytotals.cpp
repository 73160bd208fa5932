/*
 * Turns each line's amounts into whole kuruş before adding them, so a total is the sum of the
 * rounded lines. SumRows looks up TUTAR, INDIRIMTUTAR, VERGITUTARI and KDV by name, builds one
 * LineMoney for each row it counts, and passes them to SumLines, which adds them and works out the
 * net and grand totals.
 */
#include "server/moneytotals.h"

#include "platform/dataset/clientdataset.h"

#include <QString>

#include <cmath>

namespace {

// A column that is absent (index below 0) or a null cell reads as 0, so a packet without
// INDIRIMTUTAR sums as having no discount.
double ValueOf(const ClientDataSet& rows, int row, int column)
{
    return column >= 0 && !rows.isNull(row, column) ? rows.value(row, column).toDouble() : 0.0;
}

} // namespace

Kurus ToKurus(double amount)
{
    // The decimal form with 15 significant digits decides, so that 1.005
    // (1.00499999… in binary) counts as the 1.005 it was meant to be.
    const double decimal = QString::number(amount, 'g', 15).toDouble();
    // 1.005 × 100 gives 100.49999…; the 1e-7 lifts it past the half, so llround gives 101, that is
    // 1.01. Negative amounts get the nudge downward.
    return Kurus(std::llround(decimal * 100.0 + (decimal >= 0 ? 1e-7 : -1e-7)));
}

double FromKurus(Kurus amount)
{
    return double(amount) / 100.0;
}

Kurus VatAtRate(Kurus net, double ratePercent)
{
    // The VAT is worked on the net in lira and rounded once: 1999 kuruş at 18 percent is 19.99 ×
    // 18 / 100 = 3.5982, which gives 360 kuruş.
    return ToKurus(FromKurus(net) * ratePercent / 100.0);
}

MoneyTotals SumLines(const std::vector<LineMoney>& lines)
{
    MoneyTotals totals;
    for (const LineMoney& line : lines) {
        totals.total += line.amount;
        totals.discount += line.discount;
        totals.vat += line.vat;
    }
    // The net and grand totals come from the summed kuruş, never from adding rounded doubles.
    totals.net = totals.total - totals.discount;
    totals.grand = totals.net + totals.vat;
    return totals;
}

MoneyTotals SumRows(const ClientDataSet& rows, const std::function<bool(int row)>& counts)
{
    const int amount = rows.fieldIndex(QStringLiteral("TUTAR"));
    const int discount = rows.fieldIndex(QStringLiteral("INDIRIMTUTAR"));
    const int vat = rows.fieldIndex(QStringLiteral("VERGITUTARI"));
    const int rate = rows.fieldIndex(QStringLiteral("KDV"));
    std::vector<LineMoney> lines;
    for (int row = 0; row < rows.recordCount(); ++row) {
        // An empty `counts` takes every row.
        if (counts && !counts(row))
            continue;
        LineMoney line;
        line.amount = ToKurus(ValueOf(rows, row, amount));
        line.discount = ToKurus(ValueOf(rows, row, discount));
        // A null or absent VERGITUTARI falls back to the line's own net at its own KDV rate;
        // without a KDV column the rate reads as 0, so the line has no VAT.
        line.vat = vat >= 0 && !rows.isNull(row, vat) ? ToKurus(ValueOf(rows, row, vat))
                                                       : VatAtRate(line.amount - line.discount, ValueOf(rows, row, rate));
        lines.push_back(line);
    }
    return SumLines(lines);
}
