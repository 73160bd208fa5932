/*
 * Works out an order's money totals from its dataset and shows them in a "Tutar" group of five
 * captioned rows. The group shows zero totals until showTotals is called, and the order dialog
 * calls it after filling the lines. Four rows use kMoneyFormat and the grand total uses
 * kGrandTotalFormat.
 */
#include "history/ordertotals.h"

#include "platform/dataset/clientdataset.h"
#include "platform/format/formatfloat.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QVBoxLayout>

MoneyTotals ComputeOrderTotals(const ClientDataSet& lines)
{
    // All the summing is done by SumRows over every row of the dataset.
    return SumRows(lines);
}

OrderTotalsGroup::OrderTotalsGroup(QWidget* parent) : QWidget(parent)
{
    auto* group = new QGroupBox(QStringLiteral("Tutar"), this);
    auto* grid = new QGridLayout(group);
    const std::pair<const char*, const char*> rows[] = {
        {"Toplam:", "totalLabel"}, {"İndirim Toplam:", "discountLabel"}, {"Ara Toplam:", "subtotalLabel"},
        {"Vergi:", "vatAmountLabel"},      {"Genel Toplam:", "grandTotalLabel"},
    };
    QLabel* values[5] = {};
    for (int i = 0; i < 5; ++i) {
        auto* caption = new QLabel(QString::fromUtf8(rows[i].first), group);
        values[i] = new QLabel(group);
        values[i]->setObjectName(QString::fromLatin1(rows[i].second));
        // Only the last row, the grand total, gets the "grandTotal" role; caption and value share
        // it as a dynamic property a style can select on.
        const char* role = i == 4 ? "grandTotal" : "total";
        for (QLabel* label : {caption, values[i]}) {
            label->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
            label->setProperty("role", QString::fromLatin1(role));
        }
        grid->addWidget(caption, i, 0);
        grid->addWidget(values[i], i, 1);
    }
    totalLabel = values[0];
    discountLabel = values[1];
    subtotalLabel = values[2];
    vatAmountLabel = values[3];
    grandTotalLabel = values[4];
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(group);
    // Showing zero totals here means the labels are never blank before the first real totals
    // arrive.
    showTotals(MoneyTotals{});
}

void OrderTotalsGroup::showTotals(const MoneyTotals& totals)
{
    const QString money = QString::fromLatin1(kMoneyFormat);
    totalLabel->setText(FormatFloat(money, totals.toplam()));
    discountLabel->setText(FormatFloat(money, totals.indirim()));
    subtotalLabel->setText(FormatFloat(money, totals.ara()));
    vatAmountLabel->setText(FormatFloat(money, totals.vergi()));
    // The grand total uses its own format; the other four share the money format.
    grandTotalLabel->setText(FormatFloat(kGrandTotalFormat, totals.genel()));
}
