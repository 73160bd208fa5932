#pragma once

#include "frame/gridtabscreen.h"
#include "server/basketitems.h"

#include <QChar>
#include <QString>


class QAction;

// The "Stok Listesi" tab: the search box's letter mapping and Enter, the
// background stock search, the stock grid with its price summary and its
// context menu. The search strip is the main window's (ScreenContext).
class StockListTab : public GridTabScreen {
    Q_OBJECT
public:
    StockListTab(const ScreenContext& context, const TabInfo& info, QObject* parent = nullptr);
    ~StockListTab() override;

    // Replaces the typed character by the letter table; Enter (13) starts a search.
    void araeditKeyPress(QChar& Key);
    // "Ara": a search as by Enter, while no search runs.
    void onSearchClicked();
    // "Temizle": empties the list and the search box, while no search runs.
    void onClearClicked();
    // Column visibility, widths and row height by the window's width.
    void layoutStockColumns();

    bool isSearching() const { return isLoading(); }

    // Another customer was chosen: the list of the previous one goes, the
    // caption reads "0=Stok Listesi" and the search box takes the focus.
    void customerChanged();

    // Row actions: "Sepete Ekle" (and the double click) and "Siparişleri Göster".
    void onGridDoubleClicked();
    void onAddToBasketTriggered();
    void onShowOrdersTriggered();

signals:
    // A search has ended and the tab shows its result (or its failure).
    void searchFinished(bool hata);
    // "Sepete Ekle" or a double click, for the focused row's item.
    void addToBasketRequested(const StockItem& item);
    // "Siparişleri Göster" for the item with this stock number.
    void showAllOrdersRequested(int stokNo);
    // "Sipariş Bakiyeleriniz": the customer's open balances.
    void orderBalancesRequested();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void startSearch();
    void finishSearch(bool hata);
    int focusedStokNo() const;

    // Bumped by every customer change: a search started for the previous
    // customer must not fill the list of the new one.
    int m_customerGeneration = 0;
    int m_searchGeneration = 0;
};
