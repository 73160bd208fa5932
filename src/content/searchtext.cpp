/*
 * Maps the search text of an announcement or advertisement to one of four targets and acts on it
 * through the navigator: either tag shows its tab, and any other non-blank text is searched.
 */
#include "content/searchtext.h"

#include "frame/navigator.h"
#include "frame/screencontext.h"

namespace {

const QString kCampaignTag = QStringLiteral("#KAMPANYA#");
const QString kNewTag = QStringLiteral("#YENİ#");

} // namespace

SearchTextTarget TargetOfSearchText(const QString& arama)
{
    // "  " gives Nothing, but " #YENİ#" with a leading space passes this test and becomes a
    // StockSearch.
    if (arama.trimmed().isEmpty())
        return SearchTextTarget::Nothing;
    if (arama == kCampaignTag)
        return SearchTextTarget::CampaignTab;
    if (arama == kNewTag)
        return SearchTextTarget::NewProductsTab;
    return SearchTextTarget::StockSearch;
}

void FollowSearchText(const ScreenContext& context, const QString& arama)
{
    Navigator* navigator = context.navigator;
    if (!navigator)
        return;
    switch (TargetOfSearchText(arama)) {
    case SearchTextTarget::Nothing:
        return;
    case SearchTextTarget::CampaignTab:
        navigator->show(ScreenId::CampaignProducts);
        return;
    case SearchTextTarget::NewProductsTab:
        navigator->show(ScreenId::NewProducts);
        return;
    case SearchTextTarget::StockSearch:
        navigator->search(arama);
        return;
    }
}
