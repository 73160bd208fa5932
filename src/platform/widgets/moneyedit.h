#pragma once

#include <QLineEdit>

// A box for an amount of money. It shows the amount in the money format
// ("#,###,##0.00" under the current locale); while the user edits it, the
// plain number without thousands separators. Only digits, the locale's
// separators and a minus sign can be typed.
class MoneyEdit : public QLineEdit {
    Q_OBJECT
public:
    explicit MoneyEdit(QWidget* parent = nullptr);

    // The amount: what the box shows read as a number; 0 when it holds none.
    double value() const;
    void setValue(double value);

protected:
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;

private:
    void showFormatted();
};
