#pragma once

#include <QList>
#include <QString>

class DataTable;

// The code fields of a stock search row a part code is compared with: the
// barcode, the OEM numbers, the maker's code and the finish code.
const QStringList& PartCodeFields();

// Rows of a stock search answer whose code fields hold `code` exactly (as
// ComparablePartCode compares), one row per item (stock number), in the
// answer's order. The search finds items whose names merely contain the
// code; only these are the item the dealer meant.
QList<int> RowsMatchingPartCode(const DataTable& stock, const QString& code);

// The row of the item with this stock number; -1 when the answer lacks it.
int RowOfStockNumber(const DataTable& stock, int stokNo);
