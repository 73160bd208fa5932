/*
 * Finds the rows of a stock search answer that belong to a part code or a stock number.
 * RowsMatchingPartCode compares the code with each present code field through ComparablePartCode
 * and keeps the first matching row per stock number. RowOfStockNumber scans STOK_STOKNO.
 */
#include "basket/stockmatch.h"

#include "basket/quickorderlines.h"
#include "platform/dataset/datatable.h"

#include <QSet>

const QStringList& PartCodeFields()
{
    static const QStringList fields = {QStringLiteral("BARKOD"),    QStringLiteral("OEM1"),
                                       QStringLiteral("OEM2"),      QStringLiteral("OEM3"),
                                       QStringLiteral("OEM4"),      QStringLiteral("OEMNO"),
                                       QStringLiteral("URETICIKODU"), QStringLiteral("FINISHKOD")};
    return fields;
}

QList<int> RowsMatchingPartCode(const DataTable& stock, const QString& code)
{
    const QString wanted = ComparablePartCode(code);
    QList<int> columns;
    for (const QString& field : PartCodeFields()) {
        const int column = stock.indexOf(field);
        if (column >= 0)
            columns << column;
    }
    const int stokNoColumn = stock.indexOf(QStringLiteral("STOK_STOKNO"));
    QList<int> rows;
    QSet<qint64> items;
    // An empty code, after comparison form, returns no rows.
    if (wanted.isEmpty())
        return rows;
    for (int row = 0; row < stock.rowCount(); ++row) {
        const bool matches = std::any_of(columns.begin(), columns.end(), [&](int column) {
            return !stock.column(column).isNull(row) &&
                   ComparablePartCode(stock.column(column).value(row).toString()) == wanted;
        });
        if (!matches)
            continue;
        // Without a STOK_STOKNO column each row is its own key, so every matching row is kept.
        // With it, later rows of an item already found are dropped.
        const qint64 stokNo = stokNoColumn >= 0 ? stock.column(stokNoColumn).value(row).toLongLong() : row;
        if (!items.contains(stokNo)) {
            items.insert(stokNo);
            rows << row;
        }
    }
    return rows;
}

int RowOfStockNumber(const DataTable& stock, int stokNo)
{
    const int column = stock.indexOf(QStringLiteral("STOK_STOKNO"));
    if (column < 0)
        return -1;
    // Returns the first row whose non-null stock number equals stokNo.
    for (int row = 0; row < stock.rowCount(); ++row) {
        if (!stock.column(column).isNull(row) && stock.column(column).value(row).toLongLong() == stokNo)
            return row;
    }
    return -1;
}
