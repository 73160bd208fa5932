#pragma once

#include "platform/grid/columnspec.h"

// The columns of the basket grid, in the order the dealer sees them.
ColumnTable BasketColumns();

// The caption of the selection column: a double click on its cell toggles
// the line instead of opening it.
inline const QString kSelectionCaption = QStringLiteral("Seç");
