#pragma once

#include <QDialog>

class QLabel;
class QPushButton;
class WholeNumberBox;

// What the balance dialog shows of a line.
struct BalanceLine {
    QString barkod, aciklama, finishkod, marka, model, eldeki;
    double miktar = 0, teslimEdilen = 0, kalan = 0;
};

// "Bakiye Değiştir": the line and its old balance, and the new balance to be
// set, 1 to 1000, starting at 1.
class BalanceChangeDialog : public QDialog {
    Q_OBJECT
public:
    explicit BalanceChangeDialog(QWidget* parent = nullptr);

    // Fills the dialog; the stock in hand stays hidden from customers of kind 0.
    void showLine(const BalanceLine& line, int musteriTipi);
    // The new balance as typed (a whole number; 1 when the text is none).
    int newBalance() const;

    WholeNumberBox* newBalanceBox = nullptr;
    QPushButton* changeButton = nullptr;
    QPushButton* cancelButton = nullptr;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QLabel* valueLabel(const char* name) const;
};
