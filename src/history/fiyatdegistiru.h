#pragma once

#include <QDialog>

class MoneyEdit;
class QLabel;
class QPushButton;

// "Fiyat Değiştir": a new unit price and discount rate for an open balance,
// with the net price and the price with VAT worked out as they are typed.
class Tfiyatdegistir : public QDialog {
    Q_OBJECT
public:
    explicit Tfiyatdegistir(QWidget* parent = nullptr);

    void setValues(double fiyat, double iskonto);
    double fiyat() const;
    double iskonto() const;
    void RecalculatePrice();

    MoneyEdit* _fiyat = nullptr;
    MoneyEdit* _iskonto = nullptr;
    QLabel* LBLNET = nullptr;
    QLabel* LABELKDV = nullptr;
    QPushButton* Degistir = nullptr;
    QPushButton* Vazgec = nullptr;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
};
