/*
 * Reads the focused row of a list's data set as a StockItem through ReadReporting, after checking
 * that a row is focused and in range.
 */
#include "catalogue/focuseditem.h"

#include "frame/gridtabscreen.h"
#include "platform/dataset/clientdataset.h"

std::optional<StockItem> FocusedStockItem(const GridTabScreen& list)
{
    const int row = list.grid()->focusedRow();
    if (row < 0 || row >= list.dataSet()->recordCount())
        return std::nullopt;
    return ReadReporting([&] { return StockItemAt(list.dataSet()->data(), row); });
}
