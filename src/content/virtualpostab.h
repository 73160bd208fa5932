#pragma once

#include "frame/tabscreen.h"

// The "Sanal Pos" tab: card payment of the customer's balance.
class VirtualPosTab : public TabScreen {
public:
    using TabScreen::TabScreen;
};
