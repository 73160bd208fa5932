#pragma once

#include <QString>
#include <QWidget>

class ClientDataSet;
class QLabel;

// The totals of the lines of an order (or of open balances): every line
// counts, the VAT is a fixed 18 % of the net amount, each step rounded to two
// decimals. The grand total is shown with two digits before the decimal
// separator at least ("00,00", "05,30").
struct OrderTotals {
    double toplam = 0;  // T
    double indirim = 0; // D
    double net = 0;     // N = T − D
    double vergi = 0;   // V = round(N × 1,18) − N
    double genel = 0;   // G = N + V
};

inline constexpr double kOrderVatFactor = 1.18;
inline const QString kGrandTotalFormat = QStringLiteral("#,###,##00.00");

OrderTotals ComputeOrderTotals(ClientDataSet& lines);

// The group "Tutar" of the order windows: "Toplam:" aratoplaml, "İndirim
// Toplam:" indiriml, "Ara Toplam:" nettutarl, "Vergi:" vergil and "Genel
// Toplam:" geneltoplaml (bold), all five always shown.
class OrderTotalsGroup : public QWidget {
    Q_OBJECT
public:
    explicit OrderTotalsGroup(QWidget* parent = nullptr);
    void showTotals(const OrderTotals& totals);

private:
    QLabel* aratoplaml = nullptr;
    QLabel* indiriml = nullptr;
    QLabel* nettutarl = nullptr;
    QLabel* vergil = nullptr;
    QLabel* geneltoplaml = nullptr;
};
