#pragma once

#include <QLineEdit>
#include <QString>

// A box for an amount of money. It shows the amount in its display format
// (the money format "#,###,##0.00" unless set, under the current locale);
// while the user edits it, the plain number without thousands separators.
// Text around the number in the format ("TL") is not part of the value. Only digits, the locale's
// separators and a minus sign can be typed.
class MoneyEdit : public QLineEdit {
    Q_OBJECT
public:
    explicit MoneyEdit(QWidget* parent = nullptr);

    // The amount: what the box shows read as a number; 0 when it holds none.
    double value() const;
    void setValue(double value);
    // The pattern the amount is shown in (the money format unless set).
    void setDisplayFormat(const QString& pattern);
    // The largest amount: a larger one typed becomes it when the focus leaves.
    void setMaximum(double maximum) { m_maximum = maximum; }

protected:
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;

private:
    void showFormatted();

    QString m_format;
    double m_maximum = 1e15;
};
