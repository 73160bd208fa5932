#pragma once

#include "frame/tabscreen.h"

// The "Bakiyeler" tab: the undelivered rest of the order lines.
class BalancesTab : public TabScreen {
public:
    using TabScreen::TabScreen;
};
