#include "history/ordertotals.h"

#include "platform/dataset/clientdataset.h"
#include "platform/format/formatfloat.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QVBoxLayout>

MoneyTotals ComputeOrderTotals(const ClientDataSet& lines)
{
    return SumRows(lines);
}

OrderTotalsGroup::OrderTotalsGroup(QWidget* parent) : QWidget(parent)
{
    auto* group = new QGroupBox(QStringLiteral("Tutar"), this);
    auto* grid = new QGridLayout(group);
    const std::pair<const char*, const char*> rows[] = {
        {"Toplam:", "aratoplaml"}, {"İndirim Toplam:", "indiriml"}, {"Ara Toplam:", "nettutarl"},
        {"Vergi:", "vergil"},      {"Genel Toplam:", "geneltoplaml"},
    };
    QLabel* values[5] = {};
    for (int i = 0; i < 5; ++i) {
        auto* caption = new QLabel(QString::fromUtf8(rows[i].first), group);
        values[i] = new QLabel(group);
        values[i]->setObjectName(QString::fromLatin1(rows[i].second));
        const char* role = i == 4 ? "grandTotal" : "total";
        for (QLabel* label : {caption, values[i]}) {
            label->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
            label->setProperty("role", QString::fromLatin1(role));
        }
        grid->addWidget(caption, i, 0);
        grid->addWidget(values[i], i, 1);
    }
    aratoplaml = values[0];
    indiriml = values[1];
    nettutarl = values[2];
    vergil = values[3];
    geneltoplaml = values[4];
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(group);
    showTotals(MoneyTotals{});
}

void OrderTotalsGroup::showTotals(const MoneyTotals& totals)
{
    const QString money = QString::fromLatin1(kMoneyFormat);
    aratoplaml->setText(FormatFloat(money, totals.toplam()));
    indiriml->setText(FormatFloat(money, totals.indirim()));
    nettutarl->setText(FormatFloat(money, totals.ara()));
    vergil->setText(FormatFloat(money, totals.vergi()));
    geneltoplaml->setText(FormatFloat(kGrandTotalFormat, totals.genel()));
}
