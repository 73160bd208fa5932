/*
 * Keeps the value only as the line edit's text. value() parses that text on every call, setValue
 * writes it, and held() clamps it to the limits only when stepping or when the focus leaves.
 * Out-of-range text therefore stays while the user is typing.
 */
#include "platform/widgets/wholenumberbox.h"

#include "platform/format/formatfloat.h"

#include <QLineEdit>

WholeNumberBox::WholeNumberBox(QWidget* parent) : QAbstractSpinBox(parent)
{
    setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    connect(lineEdit(), &QLineEdit::textChanged, this, &WholeNumberBox::changed);
    // The connection is made first, so setting the starting text, "0" in the default 0..99 range,
    // already emits changed.
    setValue(m_minimum);
}

void WholeNumberBox::setRange(int minimum, int maximum)
{
    m_minimum = minimum;
    // A maximum below the minimum collapses onto it: setRange(5, 2) gives 5..5. The text is not
    // re-clamped here.
    m_maximum = std::max(minimum, maximum);
}

int WholeNumberBox::value() const
{
    bool ok = false;
    const int number = lineEdit()->text().trimmed().toInt(&ok);
    // Text that is no whole number, such as "2,5" or "--", reads as the minimum.
    return ok ? number : m_minimum;
}

void WholeNumberBox::setValue(int value)
{
    lineEdit()->setText(QString::number(value));
}

QString WholeNumberBox::text() const
{
    return lineEdit()->text();
}

int WholeNumberBox::held(int value) const
{
    return std::clamp(value, m_minimum, m_maximum);
}

void WholeNumberBox::stepBy(int steps)
{
    // Clamping before and after the step: in 0..99, the text "150" stepped up gives held(150)=99,
    // then 100, then 99.
    setValue(held(held(value()) + steps));
    selectAll();
}

QValidator::State WholeNumberBox::validate(QString& input, int&) const
{
    const QString decimal = CurrentLocale().decimalPoint();
    // Any mix of the allowed characters counts as Acceptable, so "-+" can be typed and then reads
    // as the minimum.
    for (QChar c : input)
        if (!c.isDigit() && c != QLatin1Char('+') && c != QLatin1Char('-') && !decimal.contains(c))
            return QValidator::Invalid;
    return QValidator::Acceptable;
}

QAbstractSpinBox::StepEnabled WholeNumberBox::stepEnabled() const
{
    StepEnabled enabled = StepNone;
    // The arrows follow the parsed value, so the text "120" in 0..99 enables only the down arrow.
    if (value() < m_maximum)
        enabled |= StepUpEnabled;
    if (value() > m_minimum)
        enabled |= StepDownEnabled;
    return enabled;
}

void WholeNumberBox::focusOutEvent(QFocusEvent* event)
{
    // The text is rewritten only when it differs, so focus leaving an already settled box emits no
    // changed signal. For example, "-3" in 0..99 becomes "0".
    const QString settled = QString::number(held(value()));
    if (lineEdit()->text() != settled)
        lineEdit()->setText(settled);
    QAbstractSpinBox::focusOutEvent(event);
}
