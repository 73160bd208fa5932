#pragma once

#include "platform/grid/columnspec.h"

// Column tables of the new-products and the campaign lists: the stock list's
// codes and names with the prices and marks of each list.
ColumnTable NewProductsColumns();
ColumnTable CampaignColumns();
