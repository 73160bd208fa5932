#pragma once

#include "platform/grid/columnspec.h"

// The columns of the grids of order lines: the lines of one order (order
// detail), the open balances and all order lines of a customer. The three
// share most fields and differ in what they show and offer.
ColumnTable OrderDetailColumns();
ColumnTable BalanceColumns();
ColumnTable AllOrdersColumns();
