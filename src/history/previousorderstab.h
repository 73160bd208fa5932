#pragma once

#include "frame/tabscreen.h"

// The "Önceki Siparişler" tab: the orders sent before and their detail.
class PreviousOrdersTab : public TabScreen {
public:
    using TabScreen::TabScreen;
};
