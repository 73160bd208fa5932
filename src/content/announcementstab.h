#pragma once

#include "frame/tabscreen.h"

// The "Duyurular" tab: the announcements of the distributor.
class AnnouncementsTab : public TabScreen {
public:
    using TabScreen::TabScreen;
};
