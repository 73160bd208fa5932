#pragma once

#include <QString>

class BasketTab;
class ClientDataSet;
class Tstokayarinti;

// Puts items into the basket and changes its lines through the add-to-basket
// dialog: opened from a row of the stock, new-products or campaign list (a
// row whose item is already in the basket opens its line), or from a line of
// the basket. The server answers 1 for a line it took; the basket is then
// loaded again.
class BasketLines {
public:
    enum class List { StockList, NewProducts, Campaign };

    explicit BasketLines(BasketTab& basket);

    // The opening rule of a list row: `list` is moved to the row of `stokNo`.
    void OpenFromList(ClientDataSet& list, List kind, int stokNo);
    void AddFromStockList(ClientDataSet& stok, int stokNo);
    void AddFromNewList(ClientDataSet& yeniler, int stokNo);
    void AddFromCampaignList(ClientDataSet& kampstok, int stokNo);
    void EditBasketLine(int sirano);

    // The server calls; each reports its own failures.
    void AddBasketLine(const ClientDataSet& source, double quantity);
    void UpdateBasketLine(int sirano, double quantity, double unitPrice);
    // The item's picture from the server, shown in the dialog before it opens.
    void LoadStockPicture(int stokNo, Tstokayarinti& dialog);

private:
    BasketTab& m_basket;
};
