/*
 * Builds a product list tab from a ProductList: the grid's names, columns, rule and fitting come
 * from it, and its fetch call becomes the tab's load. The load starts each time the tab is shown.
 * A double click turns the focused row into a request to add the item to the basket.
 * NewProductsTab and CampaignProductsTab differ only in the ProductList they pass.
 */
#include "catalogue/productlisttab.h"

#include "catalogue/focuseditem.h"
#include "catalogue/productcolumns.h"
#include "platform/dataset/datatable.h"
#include "server/servermethodsclient.h"

#include <QTableView>

ProductListTab::ProductListTab(const ScreenContext& context, const TabInfo& info, ProductList list,
                               QObject* parent)
    : GridTabScreen(context, info, parent)
{
    // Looks and behaves like the stock grid.
    GridOptions options;
    options.headerHeight = 40;
    options.rowHeight = 40;
    options.showFooter = true;
    setUpGrid(list.gridName, list.dataSetName, list.columns, options,
              {FooterSummary{QStringLiteral("OEM1"), FooterSummary::Kind::Count}});
    grid()->view()->setObjectName(list.viewName);
    setRuledGrid(list.ruledGrid);
    setCountName(list.countName);
    fitColumnsOnResize(list.fit);
    connect(grid(), &DataGrid::rowDoubleClicked, this, &ProductListTab::openFocusedItem);

    GridLoad load;
    load.fetch = std::move(list.fetch);
    // The columns are fitted to the screen only after a load with `hata` false; a failed load
    // leaves the widths as they were.
    load.followUp = [this](bool hata) {
        if (!hata)
            fitColumnsToScreen();
    };
    setLoad(std::move(load));
}

void ProductListTab::shown()
{
    startLoad();
}

void ProductListTab::openFocusedItem()
{
    // Nothing is emitted when no item can be read from the focused row.
    if (const std::optional<StockItem> item = FocusedStockItem(*this))
        emit addToBasketRequested(*item);
}

NewProductsTab::NewProductsTab(const ScreenContext& context, const TabInfo& info, QObject* parent)
    : ProductListTab(context, info,
                     {QStringLiteral("newProductsGrid"), QStringLiteral("newProductsGridView"), QStringLiteral("YENILER"),
                      QStringLiteral("Yeni Stoklar"), NewProductsColumns(), RuledGrid::NewProducts,
                      FitOnResize::Always,
                      [](ServerMethodsClient& proxy, const TSonucBilgisi& bilgi) {
                          return proxy.YenilerVer2(bilgi.CARINO());
                      }},
                     parent)
{
}

CampaignProductsTab::CampaignProductsTab(const ScreenContext& context, const TabInfo& info, QObject* parent)
    : ProductListTab(context, info,
                     {QStringLiteral("campaignProductsGrid"), QStringLiteral("campaignProductsGridView"),
                      QStringLiteral("kampstok"), QStringLiteral("Kampanyalı"), CampaignColumns(),
                      RuledGrid::CampaignProducts, FitOnResize::WhileEnabled,
                      [](ServerMethodsClient& proxy, const TSonucBilgisi& bilgi) {
                          // The campaign call also passes the login record's MusteriTipi; the
                          // new-items call passes only CARINO.
                          return proxy.KampanyaliVer2(bilgi.CARINO(), bilgi.MusteriTipi());
                      }},
                     parent)
{
}
