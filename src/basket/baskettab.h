#pragma once

#include "frame/tabscreen.h"

// The "Sepet" tab: the basket held on the server and sending it as an order.
class BasketTab : public TabScreen {
public:
    using TabScreen::TabScreen;
};
