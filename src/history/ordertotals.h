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

// The group "Tutar" of the order windows: "Toplam:" aratoplaml, "İndirim
// Toplam:" indiriml, "Ara Toplam:" nettutarl, "Vergi:" vergil and "Genel
// Toplam:" geneltoplaml (bold), all five always shown.
class OrderTotalsGroup : public QWidget {
    Q_OBJECT
public:
    explicit OrderTotalsGroup(QWidget* parent = nullptr);
    void showTotals(const MoneyTotals& totals);

private:
    QLabel* aratoplaml = nullptr;
    QLabel* indiriml = nullptr;
    QLabel* nettutarl = nullptr;
    QLabel* vergil = nullptr;
    QLabel* geneltoplaml = nullptr;
};
