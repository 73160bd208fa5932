#pragma once

#include <QString>

struct ScreenContext;

// Where the search text of an announcement or an opening advertisement leads.
// The two tags are compared exactly, case and surrounding spaces included;
// only the blank test trims.
enum class SearchTextTarget {
    Nothing,        // empty or only spaces
    CampaignTab,    // "#KAMPANYA#"
    NewProductsTab, // "#YENİ#"
    StockSearch,    // anything else, searched as typed
};

SearchTextTarget TargetOfSearchText(const QString& arama);

// Follows the text: makes the tab current, or puts the text into the search
// box untrimmed and presses "Ara" (whose rules apply, the three-letter
// minimum included). A tab this kind of user does not see is not opened.
void FollowSearchText(const ScreenContext& context, const QString& arama);
