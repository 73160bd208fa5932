#pragma once

#include <QString>

#include <vector>

// What the kind of user (MusteriTipi of the login record) changes in the main
// window. 1 and 2 are salespersons; 3 and 4 are customers with restrictions;
// every other value keeps the design defaults: "Başka Cari Seç" and "Raporlar"
// hidden, the columns KALAN, ALINANSIPARIS and VERILENSIPARIS hidden and not
// offered in the column customisation, everything else shown.
//
// This is the one place for these rules: the main window applies its part
// (button, menu entry, tab) and every grid screen named below applies its
// columns through GridTabScreen::applyUserType.

enum class RuledGrid { StockList, Basket, NewProducts, CampaignProducts };

// A grid column whose design state the user type changes.
struct ColumnRule {
    RuledGrid grid;
    QString field;
    bool shown;   // visible in the grid
    bool offered; // may be switched on and off in the column customisation
    QString caption; // empty: the grid's own caption
};

struct UserTypeRules {
    bool customerButtonVisible = false; // changeCustomerButton "Başka Cari Seç"
    bool reportsVisible = false;        // "Raporlar" in the general menu
    bool campaignTabVisible = true;     // "Kampanyalı Stoklar"
    std::vector<ColumnRule> columns;
};

UserTypeRules RulesForUserType(int musteriTipi);

// The column rules of one grid for this kind of user.
std::vector<ColumnRule> ColumnRulesFor(RuledGrid grid, int musteriTipi);
