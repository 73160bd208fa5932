/*
 * Judges a typed basket quantity. Only a plain whole number from kMinQuantity to kMaxQuantity is
 * accepted; any other text is marked NotANumber or NotAllowed, with the message for the user.
 */
#include "server/quantityrule.h"

#include "platform/format/formatfloat.h"

#include <QRegularExpression>

QuantityCheck CheckQuantity(const QString& text)
{
    static const QRegularExpression whole(QStringLiteral("^[+-]?\\d{1,9}$"));
    static const QRegularExpression decimal(QStringLiteral("^[+-]?(\\d+([.,]\\d*)?|[.,]\\d+)$"));
    const QString trimmed = text.trimmed();
    QuantityCheck check;
    // Nine digits at most keeps toInt from overflowing; "10001" matches the pattern but fails the
    // range, so it ends as NotAllowed.
    if (whole.match(trimmed).hasMatch()) {
        const int value = trimmed.toInt();
        if (value >= kMinQuantity && value <= kMaxQuantity) {
            check.quantity = value;
            return check;
        }
    } else {
        bool ok = false;
        StrToFloat(trimmed, &ok);
        // Text is NotANumber only when the float reader, the pattern with either decimal mark and
        // the digits-with-dots pattern all refuse it. "1.000" passes the last of these and ends as
        // NotAllowed; "abc" fails all three.
        if (!ok && !decimal.match(trimmed).hasMatch() && !whole.match(QString(trimmed).remove(u'.')).hasMatch()) {
            check.problem = QuantityCheck::Problem::NotANumber;
            check.message = QStringLiteral("'%1' geçerli bir sayı değil !").arg(text.trimmed());
            return check;
        }
    }
    // Only whole pieces within the box's limits make a line worth sending; a
    // decimal mark of any kind ("1,5", "2.0", "1.000") is refused, never guessed.
    check.problem = QuantityCheck::Problem::NotAllowed;
    check.message = QStringLiteral("Adet %1 ile %2 arasında bir tam sayı olmalıdır !").arg(kMinQuantity).arg(kMaxQuantity);
    return check;
}
