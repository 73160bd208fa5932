/*
 * Maps a customer-type code to the main window's visibility rules: buttons, tabs and per-grid
 * column rules. Codes 1 and 2 share one set, 3 and 4 each have their own, and any other code keeps
 * the defaults of UserTypeRules. ColumnRulesFor picks one grid's column rules out of that result.
 */
#include "frame/usertyperules.h"

namespace {

bool IsSalesperson(int musteriTipi)
{
    return musteriTipi == 1 || musteriTipi == 2;
}

} // namespace

UserTypeRules RulesForUserType(int musteriTipi)
{
    UserTypeRules rules;
    // The three kinds are tested one after the other, as separate rules.
    if (IsSalesperson(musteriTipi)) {
        rules.customerButtonVisible = true;
        rules.reportsVisible = true;
        // Each entry names a grid and a field with two flags and an optional caption; only the
        // Basket's KALAN entry carries a caption here.
        rules.columns = {
            {RuledGrid::StockList, QStringLiteral("KALAN"), true, true, {}},
            {RuledGrid::StockList, QStringLiteral("ALINANSIPARIS"), true, true, {}},
            {RuledGrid::StockList, QStringLiteral("VERILENSIPARIS"), true, true, {}},
            {RuledGrid::Basket, QStringLiteral("KALAN"), true, true, QStringLiteral("Kalan")},
            {RuledGrid::NewProducts, QStringLiteral("KALAN"), true, true, {}},
            {RuledGrid::NewProducts, QStringLiteral("ALINANSIPARIS"), true, true, {}},
            {RuledGrid::NewProducts, QStringLiteral("VERILENSIPARIS"), true, true, {}},
            {RuledGrid::CampaignProducts, QStringLiteral("KALAN"), true, true, {}},
            {RuledGrid::CampaignProducts, QStringLiteral("ALINANSIPARIS"), true, true, {}},
            {RuledGrid::CampaignProducts, QStringLiteral("VERILENSIPARIS"), true, true, {}},
        };
    }
    // Each branch assigns the column list instead of appending to it, which is sound because the
    // tested codes do not overlap, so each code gets exactly one list.
    if (musteriTipi == 3) {
        rules.reportsVisible = false;
        rules.columns = {{RuledGrid::Basket, QStringLiteral("DURUM"), false, false, {}}};
    }
    if (musteriTipi == 4) {
        rules.reportsVisible = false;
        rules.campaignTabVisible = false;
        rules.columns = {
            {RuledGrid::StockList, QStringLiteral("KAMPFIYAT"), false, false, {}},
            {RuledGrid::StockList, QStringLiteral("K"), false, false, {}},
            {RuledGrid::NewProducts, QStringLiteral("K"), false, false, {}},
            {RuledGrid::NewProducts, QStringLiteral("KAMPFIYAT"), false, false, {}},
        };
    }
    return rules;
}

std::vector<ColumnRule> ColumnRulesFor(RuledGrid grid, int musteriTipi)
{
    std::vector<ColumnRule> result;
    // The full rule set is rebuilt on each call; a grid without rules for the type gives an empty
    // vector, as the Basket does for type 4.
    for (const ColumnRule& rule : RulesForUserType(musteriTipi).columns) {
        if (rule.grid == grid)
            result.push_back(rule);
    }
    return result;
}
