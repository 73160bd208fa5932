/*
 * Sums the basket's ticked lines and shows the sums in a block of five right-aligned caption and
 * value rows, from total through discount, subtotal and tax to grand total. ComputeBasketTotals
 * builds the MoneyTotals that showTotals formats with kMoneyFormat, and showTotals hides the
 * discount and tax rows when their amounts are small.
 */
#include "basket/baskettotals.h"

#include "platform/dataset/clientdataset.h"
#include "platform/format/formatfloat.h"

#include <QGridLayout>
#include <QLabel>

namespace {

// Only amounts above this show their optional row.
constexpr double kOptionalRowThreshold = 1.0;

QString Money(double amount)
{
    return FormatFloat(QString::fromLatin1(kMoneyFormat), amount);
}

} // namespace

MoneyTotals ComputeBasketTotals(const ClientDataSet& sepet)
{
    // Without a SEC column nothing is summed. A row counts only when SEC is non-null and exactly
    // 1, so a null or 0 tick, or any other value, leaves it out.
    const int sec = sepet.fieldIndex(QStringLiteral("SEC"));
    if (sec < 0)
        return {};
    return SumRows(sepet, [&](int row) { return !sepet.isNull(row, sec) && sepet.value(row, sec).toInt() == 1; });
}

BasketTotalsBlock::BasketTotalsBlock(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("basketTotals"));
    auto* grid = new QGridLayout(this);
    grid->setContentsMargins(4, 0, 4, 0);
    grid->setVerticalSpacing(2);
    const std::pair<const char*, const char*> rows[] = {
        {"Toplam:", "totalLabel"}, {"İndirim Toplam:", "discountLabel"}, {"Ara Toplam:", "subtotalLabel"},
        {"Vergi:", "vatAmountLabel"},      {"Genel Toplam:", "grandTotalLabel"},
    };
    // values and captions are filled in the order of rows, and the indices below depend on it: 1
    // is discount, 3 is tax and 4 is grand total.
    QLabel* values[5] = {};
    QLabel* captions[5] = {};
    for (int i = 0; i < 5; ++i) {
        captions[i] = new QLabel(QString::fromUtf8(rows[i].first), this);
        values[i] = new QLabel(this);
        values[i]->setObjectName(QString::fromLatin1(rows[i].second));
        for (QLabel* label : {captions[i], values[i]}) {
            label->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
            label->setProperty("role", QStringLiteral("total"));
        }
        grid->addWidget(captions[i], i, 0);
        grid->addWidget(values[i], i, 1);
    }
    // The grand total row's role is overwritten after the loop, so styling can set it apart from
    // the other rows.
    for (QLabel* bold : {captions[4], values[4]})
        bold->setProperty("role", QStringLiteral("grandTotal"));
    totalLabel = values[0];
    discountLabel = values[1];
    subtotalLabel = values[2];
    vatAmountLabel = values[3];
    grandTotalLabel = values[4];
    m_discountCaption = captions[1];
    m_vatCaption = captions[3];
    // The block starts from empty totals, so the labels are never blank before the first load.
    showTotals(MoneyTotals{});
}

void BasketTotalsBlock::showTotals(const MoneyTotals& totals)
{
    totalLabel->setText(Money(totals.toplam()));
    discountLabel->setText(Money(totals.indirim()));
    subtotalLabel->setText(Money(totals.ara()));
    vatAmountLabel->setText(Money(totals.vergi()));
    grandTotalLabel->setText(Money(totals.genel()));
    // Example: a discount of 0.80 hides its caption and value, while 1.50 shows them; the total,
    // subtotal and grand total rows always stay visible.
    const bool discount = totals.indirim() > kOptionalRowThreshold;
    const bool vat = totals.vergi() > kOptionalRowThreshold;
    m_discountCaption->setVisible(discount);
    discountLabel->setVisible(discount);
    m_vatCaption->setVisible(vat);
    vatAmountLabel->setVisible(vat);
}

QString BasketTotalsBlock::grandTotalText() const
{
    return grandTotalLabel->text();
}
