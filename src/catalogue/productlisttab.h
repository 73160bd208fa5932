#pragma once

#include "frame/gridtabscreen.h"
#include "server/basketitems.h"

// What sets one product list tab apart from the other.
struct ProductList {
    QString gridName;
    QString viewName;
    QString dataSetName;
    QString countName; // the caption after the count once loaded
    ColumnTable columns;
    RuledGrid ruledGrid;
    GridTabScreen::FitOnResize fit;
    // The server call of the list, given the login record of the load.
    std::function<DataTable(ServerMethodsClient& proxy, const TSonucBilgisi& bilgi)> fetch;
};

// A list of items the distributor points out, loaded anew every time its tab
// is shown, with the row count in its caption; a double click puts the item
// into the basket (or opens its basket line). No context menu.
class ProductListTab : public GridTabScreen {
    Q_OBJECT
public:
    ProductListTab(const ScreenContext& context, const TabInfo& info, ProductList list, QObject* parent);

    // The double click: asks for the focused row's item.
    void openFocusedItem();

signals:
    void addToBasketRequested(const StockItem& item);

protected:
    void shown() override;
};

// "Yeni Stoklar" (newProductsTab): the new items.
class NewProductsTab : public ProductListTab {
    Q_OBJECT
public:
    NewProductsTab(const ScreenContext& context, const TabInfo& info, QObject* parent = nullptr);
};

// "Kampanyalı Stoklar" (campaignProductsTab): the items on campaign; its caption reads
// "N=Kampanyalı" once loaded.
class CampaignProductsTab : public ProductListTab {
    Q_OBJECT
public:
    CampaignProductsTab(const ScreenContext& context, const TabInfo& info, QObject* parent = nullptr);
};
