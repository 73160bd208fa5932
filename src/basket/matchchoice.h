#pragma once

#include "frame/gridwindow.h"
#include "server/basketitems.h"

#include <vector>

// "Eşleşme Seçimi": the items that hold the same part code; the dealer picks
// one with "Seç" or a double click.
class MatchChoiceWindow : public GridWindow {
    Q_OBJECT
public:
    MatchChoiceWindow(Session& session, const QString& code, const std::vector<StockItem>& candidates,
                      QWidget* parent = nullptr);

    // The candidate chosen; -1 while none is.
    int chosen() const { return m_chosen; }
    void onChooseClicked();

private:
    int m_chosen = -1;
};

// The rows of matched items for a grid: stock state, barcode, name, maker, net price.
class DataTable;
DataTable MatchedItemRows(const std::vector<StockItem>& items);
ColumnTable MatchedItemColumns();
