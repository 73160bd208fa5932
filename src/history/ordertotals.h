#pragma once

#include "server/moneytotals.h"

#include <QString>
#include <QWidget>

class ClientDataSet;
class QLabel;

// The totals of the lines of an order (or of open balances): every line
// counts, each with its own VAT. The grand total is shown with two digits
// before the decimal separator at least ("00,00", "05,30").
inline const QString kGrandTotalFormat = QStringLiteral("#,###,##00.00");

MoneyTotals ComputeOrderTotals(const ClientDataSet& lines);

// The group "Tutar" of the order windows: "Toplam:" totalLabel, "İndirim
// Toplam:" discountLabel, "Ara Toplam:" subtotalLabel, "Vergi:" vatAmountLabel and "Genel
// Toplam:" grandTotalLabel (bold), all five always shown.
class OrderTotalsGroup : public QWidget {
    Q_OBJECT
public:
    explicit OrderTotalsGroup(QWidget* parent = nullptr);
    void showTotals(const MoneyTotals& totals);

private:
    QLabel* totalLabel = nullptr;
    QLabel* discountLabel = nullptr;
    QLabel* subtotalLabel = nullptr;
    QLabel* vatAmountLabel = nullptr;
    QLabel* grandTotalLabel = nullptr;
};
