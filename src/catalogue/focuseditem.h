#pragma once

#include "server/basketitems.h"

#include <optional>

class GridTabScreen;

// The item of the focused row of a stock, new-products or campaign list; none
// without a focused row, or when the list's packet lacks a field the basket
// needs (the user is told).
std::optional<StockItem> FocusedStockItem(const GridTabScreen& list);
