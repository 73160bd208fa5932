#pragma once

#include <QDialog>

class MoneyEdit;
class QLabel;
class QPushButton;

// "Fiyat Değiştir": a new unit price and discount rate for an open balance,
// with the net price and the price with the line's own VAT worked out as
// they are typed.
class PriceChangeDialog : public QDialog {
    Q_OBJECT
public:
    explicit PriceChangeDialog(QWidget* parent = nullptr);

    // The line's price, discount rate and VAT rate (percent).
    void setValues(double fiyat, double iskonto, double kdv);
    double fiyat() const;
    double iskonto() const;
    void recalculatePrice();

    MoneyEdit* priceBox = nullptr;
    MoneyEdit* discountBox = nullptr;
    QLabel* netLabel = nullptr;
    QLabel* vatLabel = nullptr;
    QPushButton* changeButton = nullptr;
    QPushButton* cancelButton = nullptr;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    double m_vatRate = 0;
};
