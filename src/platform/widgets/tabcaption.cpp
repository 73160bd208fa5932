#include "platform/widgets/tabcaption.h"

TSonuc ParseTabCaption(const QString& caption)
{
    TSonuc result;
    const qsizetype equals = caption.indexOf(QLatin1Char('='));
    if (equals < 0) {
        result.baslik = caption;
        return result;
    }
    result.baslik = caption.mid(equals + 1, kTabTitleMaxLength);
    // A count that is no whole number ("2,5" of a fractional balance) shows the
    // title alone.
    bool ok = false;
    const qint32 count = caption.left(equals).trimmed().toInt(&ok);
    result.sayi = ok ? count : 0;
    return result;
}
