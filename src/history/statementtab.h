#pragma once

#include "frame/tabscreen.h"

// The "Cari Ekstre" tab: the account statement with its documents.
class StatementTab : public TabScreen {
public:
    using TabScreen::TabScreen;
};
