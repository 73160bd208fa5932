#pragma once

#include "frame/tabscreen.h"

// The "Kampanyalı Stoklar" tab: the items on campaign.
class CampaignProductsTab : public TabScreen {
public:
    using TabScreen::TabScreen;
};
