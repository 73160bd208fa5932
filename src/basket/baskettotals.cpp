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
    const int sec = sepet.fieldIndex(QStringLiteral("SEC"));
    if (sec < 0)
        return {};
    return SumRows(sepet, [&](int row) { return !sepet.isNull(row, sec) && sepet.value(row, sec).toInt() == 1; });
}

BasketTotalsBlock::BasketTotalsBlock(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("toplamlar"));
    auto* grid = new QGridLayout(this);
    grid->setContentsMargins(4, 0, 4, 0);
    grid->setVerticalSpacing(2);
    const std::pair<const char*, const char*> rows[] = {
        {"Toplam:", "aratoplaml"}, {"İndirim Toplam:", "indiriml"}, {"Ara Toplam:", "nettutarl"},
        {"Vergi:", "vergil"},      {"Genel Toplam:", "geneltoplaml"},
    };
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
    for (QLabel* bold : {captions[4], values[4]})
        bold->setProperty("role", QStringLiteral("grandTotal"));
    aratoplaml = values[0];
    indiriml = values[1];
    nettutarl = values[2];
    vergil = values[3];
    geneltoplaml = values[4];
    m_discountCaption = captions[1];
    m_vatCaption = captions[3];
    showTotals(MoneyTotals{});
}

void BasketTotalsBlock::showTotals(const MoneyTotals& totals)
{
    aratoplaml->setText(Money(totals.toplam()));
    indiriml->setText(Money(totals.indirim()));
    nettutarl->setText(Money(totals.ara()));
    vergil->setText(Money(totals.vergi()));
    geneltoplaml->setText(Money(totals.genel()));
    const bool discount = totals.indirim() > kOptionalRowThreshold;
    const bool vat = totals.vergi() > kOptionalRowThreshold;
    m_discountCaption->setVisible(discount);
    indiriml->setVisible(discount);
    m_vatCaption->setVisible(vat);
    vergil->setVisible(vat);
}

QString BasketTotalsBlock::grandTotalText() const
{
    return geneltoplaml->text();
}
