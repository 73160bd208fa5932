/*
 * Splits CSV text into rows in one pass: SeparatorOf picks the separator from the first line, then
 * CsvRows walks each character with a quoted flag, the current field and the current row, closing
 * a field at the separator and a row at a line break.
 */
#include "platform/sheet/csvrows.h"

namespace {

QChar SeparatorOf(const QString& text)
{
    // With no line break indexOf gives -1, and left(-1) yields the whole text as the first line.
    const QString firstLine = text.left(text.indexOf(u'\n'));
    // The order settles ties: a first line holding both ';' and ',' splits on ';'.
    for (QChar separator : {u';', u'\t', u','}) {
        if (firstLine.contains(separator))
            return separator;
    }
    return u';';
}

} // namespace

QList<QStringList> CsvRows(const QString& text)
{
    const QChar separator = SeparatorOf(text);
    QList<QStringList> rows;
    QStringList row;
    QString field;
    bool quoted = false;
    bool fieldStarted = false;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        if (quoted) {
            if (c == u'"') {
                if (i + 1 < text.size() && text.at(i + 1) == u'"') {
                    field += u'"';
                    ++i;
                } else {
                    quoted = false;
                }
            } else {
                field += c;
            }
            continue;
        }
        // A quote opens a quoted field only at the field's start; in a"b the quote stays as text.
        if (c == u'"' && field.isEmpty()) {
            quoted = true;
            fieldStarted = true;
        } else if (c == separator) {
            row << field;
            field.clear();
            fieldStarted = true;
        } else if (c == u'\n' || c == u'\r') {
            // CR LF counts as one break, and a lone CR also ends a row.
            if (c == u'\r' && i + 1 < text.size() && text.at(i + 1) == u'\n')
                ++i;
            row << field;
            rows << row;
            row.clear();
            field.clear();
            fieldStarted = false;
        } else {
            field += c;
            fieldStarted = true;
        }
    }
    // A text ending with a line break adds no empty last row, while a last line of "a," still
    // gives ["a", ""] because the separator set fieldStarted.
    if (fieldStarted || !field.isEmpty() || !row.isEmpty()) {
        row << field;
        rows << row;
    }
    return rows;
}
