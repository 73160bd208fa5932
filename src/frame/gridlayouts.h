#pragma once

#include <QString>

#include <functional>

class DataGrid;

// The user's column arrangement of every grid (order, offered columns on and
// off, widths set by hand), kept per user name and grid in "duzen.json"
// beside "ayar.ini" (never inside it). A grid's arrangement is put back the
// first time the grid is shown once the user is known; until then, and after
// "Varsayılan Düzen", the grid shows the program's own layout. A file that
// cannot be read counts as no arrangement at all and is replaced by the next
// change.

// Keeps `grid`'s arrangement under `gridKey` ("stockListTab/stockGrid"), for the user
// `userName` names at the time.
void RememberGridLayout(DataGrid* grid, const QString& gridKey, std::function<QString()> userName);

// The user is now known (after the login): grids already on the screen get
// their arrangement.
void RestoreShownGridLayouts();

// Writes the arrangements changed since the last write (they are otherwise
// written a moment after the change, and when their grid goes).
void SaveGridLayouts();

// The file the arrangements live in.
QString GridLayoutsFile();
