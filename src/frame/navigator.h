#pragma once

#include <QString>

// The main window's screens, as the other screens name them.
enum class ScreenId {
    StockList,
    Basket,
    PreviousOrders,
    Statement,
    NewProducts,
    CampaignProducts,
    Announcements,
    Balances,
    VirtualPos,
};

// How one screen reaches another: typed, through the main window, instead of
// looking a page up by its object name.
class Navigator {
public:
    virtual ~Navigator() = default;
    // Makes the screen's tab current, when this kind of user sees it.
    virtual void show(ScreenId screen) = 0;
    // The caption of the screen's tab, a "N=Name" badge included.
    virtual void setCaption(ScreenId screen, const QString& caption) = 0;
    // The text into the search box as it stands, then "Ara" (whose rules apply).
    virtual void search(const QString& text) = 0;
};
