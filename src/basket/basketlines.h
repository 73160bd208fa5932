#pragma once

#include "server/basketitems.h"

class BasketTab;
class Tstokayarinti;

// Puts items into the basket and changes its lines through the add-to-basket
// dialog: opened on an item of the stock, new-products or campaign list (an
// item already in the basket opens its line), or on a line of the basket.
// The server answers 1 for a line it took; the basket is then loaded again.
class BasketLines {
public:
    enum class List { StockList, NewProducts, Campaign };

    explicit BasketLines(BasketTab& basket);

    // The opening rule of a list's item: its basket line when the basket
    // holds the item, otherwise a new line from that list.
    void OpenFromList(const StockItem& item, List kind);
    void AddFromStockList(const StockItem& item);
    void AddFromNewList(const StockItem& item);
    void AddFromCampaignList(const StockItem& item);
    void EditBasketLine(int sirano);

    // The server calls; each reports its own failures.
    void AddBasketLine(const StockItem& item, double quantity);
    void UpdateBasketLine(const BasketLine& line, double quantity, double unitPrice);
    // The item's picture from the server, shown in the dialog before it opens.
    void LoadStockPicture(int stokNo, Tstokayarinti& dialog);

private:
    BasketTab& m_basket;
};
