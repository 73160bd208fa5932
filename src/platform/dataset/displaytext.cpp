/*
 * Turns one stored value of a Column into the text a user sees, chosen by field class. Numbers go
 * through FormatFloat, or through the defaults when no pattern is set. Dates use the locale's
 * short format with a two-digit day and month. Times are 24-hour text, and null gives an empty
 * string.
 */
#include "platform/dataset/displaytext.h"

#include "platform/format/formatfloat.h"

#include <QRegularExpression>

namespace {

// The locale's short date with the day and the month always in two digits
// (12.04.2025, 04.12.2025), as business documents write them.
QString ShortDate(const QDate& date, const QLocale& locale)
{
    // The lookarounds match only a d or M that stands alone, so "d.M.yyyy" becomes "dd.MM.yyyy"
    // while "dd", "ddd" and "MMM" stay as they are.
    static const QRegularExpression loneDay(QStringLiteral("(?<!d)d(?!d)"));
    static const QRegularExpression loneMonth(QStringLiteral("(?<!M)M(?!M)"));
    QString format = locale.dateFormat(QLocale::ShortFormat);
    format.replace(loneDay, QStringLiteral("dd"));
    format.replace(loneMonth, QStringLiteral("MM"));
    return locale.toString(date, format);
}

} // namespace

QString displayText(const Column& column, int row, const QLocale& locale)
{
    if (column.isNull(row))
        return {};
    const QString& format = column.def().displayFormat;
    switch (column.fieldClass()) {
    case FieldClass::Integer:
        if (!format.isEmpty())
            return FormatFloat(format, double(column.intAt(row)), locale);
        return QString::number(column.intAt(row));
    case FieldClass::Float:
    case FieldClass::BCD:
        if (!format.isEmpty())
            return FormatFloat(format, column.doubleAt(row), locale);
        return FormatGeneral(column.doubleAt(row), locale);
    case FieldClass::Currency:
        // Currency always goes through FormatFloat, with ",0.00" when the field has no pattern of
        // its own.
        return FormatFloat(format.isEmpty() ? QStringLiteral(",0.00") : format, column.doubleAt(row), locale);
    case FieldClass::String: {
        std::string_view t = column.textAt(row);
        return QString::fromUtf8(t.data(), qsizetype(t.size()));
    }
    case FieldClass::Boolean: return column.intAt(row) ? QStringLiteral("True") : QStringLiteral("False");
    case FieldClass::Date: return ShortDate(dateFromKey(column.intAt(row)), locale);
    case FieldClass::Time: return timeFromKey(column.intAt(row)).toString(QStringLiteral("HH:mm:ss"));
    case FieldClass::DateTime: {
        const QDateTime dt = dateTimeFromKey(column.intAt(row));
        QString text = ShortDate(dt.date(), locale);
        // A date-time at exactly midnight shows the date alone; any other time is appended as
        // HH:mm:ss.
        if (dt.time() != QTime(0, 0))
            text += QLatin1Char(' ') + dt.time().toString(QStringLiteral("HH:mm:ss"));
        return text;
    }
    }
    // Reached only for a class value that none of the cases above handles.
    return {};
}
