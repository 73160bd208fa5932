/*
 * Line edit for money that switches between two text forms: m_format while not being edited, and
 * plain "0.00" while focused and editable. value reads either form back to the same number, so the
 * focus handlers re-render through it. Leaving the box also caps the amount at m_maximum.
 */
#include "platform/widgets/moneyedit.h"

#include "platform/format/formatfloat.h"

#include <QRegularExpressionValidator>

#include <algorithm>

MoneyEdit::MoneyEdit(QWidget* parent) : QLineEdit(parent), m_format(QString::fromLatin1(kMoneyFormat))
{
    setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    // What can be typed; the text the program sets (with "TL") is not checked.
    const QLocale locale = CurrentLocale();
    const QString separators = QRegularExpression::escape(locale.decimalPoint() + locale.groupSeparator());
    setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("-?[0-9%1]*").arg(separators)), this));
    setValue(0);
}

void MoneyEdit::setDisplayFormat(const QString& pattern)
{
    const double amount = value();
    m_format = pattern;
    setValue(amount);
}

double MoneyEdit::value() const
{
    // Only the number counts: separators of thousands and words of the format go.
    QString plain;
    const QLocale locale = CurrentLocale();
    for (QChar c : text())
        if (c.isDigit() || c == QLatin1Char('-') || locale.decimalPoint().contains(c))
            plain += c;
    bool ok = false;
    const double amount = StrToFloat(plain.trimmed(), &ok);
    return ok ? amount : 0.0;
}

void MoneyEdit::setValue(double amount)
{
    if (hasFocus() && !isReadOnly())
        setText(FormatFloat(QStringLiteral("0.00"), amount));
    else
        setText(FormatFloat(m_format, amount));
}

void MoneyEdit::focusInEvent(QFocusEvent* event)
{
    if (!isReadOnly())
        setText(FormatFloat(QStringLiteral("0.00"), value()));
    QLineEdit::focusInEvent(event);
}

void MoneyEdit::focusOutEvent(QFocusEvent* event)
{
    QLineEdit::focusOutEvent(event);
    showFormatted();
}

void MoneyEdit::showFormatted()
{
    // The maximum is enforced only here, when the focus leaves the box.
    setText(FormatFloat(m_format, std::min(value(), m_maximum)));
}
