#include "platform/widgets/moneyedit.h"

#include "platform/format/formatfloat.h"

#include <QRegularExpressionValidator>

namespace {

QString Separators()
{
    const QLocale locale = CurrentLocale();
    return QRegularExpression::escape(locale.decimalPoint() + locale.groupSeparator());
}

} // namespace

MoneyEdit::MoneyEdit(QWidget* parent) : QLineEdit(parent)
{
    setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    setValidator(new QRegularExpressionValidator(
        QRegularExpression(QStringLiteral("-?[0-9%1]*").arg(Separators())), this));
    setValue(0);
}

double MoneyEdit::value() const
{
    QString plain = text();
    plain.remove(CurrentLocale().groupSeparator());
    bool ok = false;
    const double amount = StrToFloat(plain.trimmed(), &ok);
    return ok ? amount : 0.0;
}

void MoneyEdit::setValue(double amount)
{
    if (hasFocus() && !isReadOnly())
        setText(FormatFloat(QStringLiteral("0.00"), amount));
    else
        setText(FormatFloat(QString::fromLatin1(kMoneyFormat), amount));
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
    setText(FormatFloat(QString::fromLatin1(kMoneyFormat), value()));
}
