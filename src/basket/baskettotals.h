#pragma once

#include "server/moneytotals.h"

#include <QWidget>

class ClientDataSet;
class QLabel;

// The totals of the selected basket lines (SEC = 1): what goes into the order.
MoneyTotals ComputeBasketTotals(const ClientDataSet& sepet);

// The totals block of the basket tab: five right-aligned rows of caption and
// value ("Toplam:" totalLabel, "İndirim Toplam:" discountLabel, "Ara Toplam:"
// subtotalLabel, "Vergi:" vatAmountLabel, "Genel Toplam:" grandTotalLabel). The discount and
// VAT rows show only when their amount is greater than 1.
class BasketTotalsBlock : public QWidget {
    Q_OBJECT
public:
    explicit BasketTotalsBlock(QWidget* parent = nullptr);

    void showTotals(const MoneyTotals& totals);
    // The grand total as shown (the order confirmation repeats it).
    QString grandTotalText() const;

private:
    QLabel* m_discountCaption = nullptr;
    QLabel* m_vatCaption = nullptr;
    QLabel* totalLabel = nullptr;
    QLabel* discountLabel = nullptr;
    QLabel* subtotalLabel = nullptr;
    QLabel* vatAmountLabel = nullptr;
    QLabel* grandTotalLabel = nullptr;
};
