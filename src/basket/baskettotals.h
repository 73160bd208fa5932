#pragma once

#include <QWidget>

class ClientDataSet;
class QLabel;

// The totals of the selected basket lines (SEC = 1), each step rounded to
// two decimals as the distributor computes them.
struct BasketTotals {
    double toplam = 0;  // T: amount before discounts
    double indirim = 0; // D: discount total
    double net = 0;     // N: T − D
    double vergi = 0;   // V: VAT total
    double genel = 0;   // G: V + N
};

BasketTotals ComputeBasketTotals(ClientDataSet& sepet);

// The totals block of the basket tab: five right-aligned rows of caption and
// value ("Toplam:" aratoplaml, "İndirim Toplam:" indiriml, "Ara Toplam:"
// nettutarl, "Vergi:" vergil, "Genel Toplam:" geneltoplaml). The discount and
// VAT rows show only when their amount is greater than 1.
class BasketTotalsBlock : public QWidget {
    Q_OBJECT
public:
    explicit BasketTotalsBlock(QWidget* parent = nullptr);

    void showTotals(const BasketTotals& totals);
    // The grand total as shown (the order confirmation repeats it).
    QString grandTotalText() const;

private:
    QLabel* m_discountCaption = nullptr;
    QLabel* m_vatCaption = nullptr;
    QLabel* aratoplaml = nullptr;
    QLabel* indiriml = nullptr;
    QLabel* nettutarl = nullptr;
    QLabel* vergil = nullptr;
    QLabel* geneltoplaml = nullptr;
};
