#pragma once

#include <QAbstractSpinBox>

// A spin box for a whole number between a minimum and a maximum in which the
// user may type freely: digits, "+", "-" and the locale's decimal separator.
// Its value is its text read as a whole number, or the minimum when the text
// is no whole number (so "0" or "-3" are values while typing); when the focus
// leaves the box, the text becomes that value held within the limits. The
// arrows step within the limits.
class WholeNumberBox : public QAbstractSpinBox {
    Q_OBJECT
public:
    explicit WholeNumberBox(QWidget* parent = nullptr);

    void setRange(int minimum, int maximum);
    int minimum() const { return m_minimum; }
    int maximum() const { return m_maximum; }

    int value() const;
    void setValue(int value);
    QString text() const;

    void stepBy(int steps) override;
    QValidator::State validate(QString& input, int& pos) const override;

signals:
    // The text changed, by typing or by the program.
    void changed();

protected:
    StepEnabled stepEnabled() const override;
    void focusOutEvent(QFocusEvent* event) override;

private:
    int held(int value) const;

    int m_minimum = 0;
    int m_maximum = 99;
};
