#pragma once

#include "frame/gridtabscreen.h"
#include "server/basketitems.h"

#include <vector>

// The "Önceki Siparişler" tab: the orders the customer has sent, fetched each
// time the tab is shown; from a row, the order's detail, and from the menu
// the open balances and every order line.
class PreviousOrdersTab : public GridTabScreen {
    Q_OBJECT
public:
    PreviousOrdersTab(const ScreenContext& context, const TabInfo& info, QObject* parent = nullptr);

    // "Siparişi İncele" and the double click: the detail of the focused order.
    void onShowOrderTriggered();
    void onGridDoubleClicked();
    // "Sipariş Bakiyeleriniz" and "Tüm Siparişler".
    void onOrderBalancesTriggered();
    void onAllOrdersTriggered();
    // "Tekrar Sipariş Ver": the focused order's lines go to the basket.
    void onReorderTriggered();

signals:
    // The lines of an earlier order are to be put into the basket again.
    void reorderRequested(const std::vector<OrderedLine>& orderLines);

protected:
    void shown() override { startLoad(); }
};
