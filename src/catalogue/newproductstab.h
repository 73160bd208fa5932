#pragma once

#include "frame/tabscreen.h"

// The "Yeni Stoklar" tab: the distributor's new items.
class NewProductsTab : public TabScreen {
public:
    using TabScreen::TabScreen;
};
