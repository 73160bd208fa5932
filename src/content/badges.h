#pragma once

#include "frame/navigator.h"

#include <QLocale>
#include <QString>
#include <QStringList>

#include <iterator>

class DataTable;

// A tab that carries a count badge: its screen and the name after the count.
struct BadgeTab {
    ScreenId screen;
    const char* countName; // UTF-8
};

// The tabs of the badge table, by column position.
inline constexpr BadgeTab kBadgeTabs[] = {
    {ScreenId::Basket, "Sepet"},
    {ScreenId::NewProducts, "Yeni Stoklar"},
    {ScreenId::CampaignProducts, "Kampanyalı"},
    {ScreenId::Announcements, "Duyurular"},
    {ScreenId::Balances, "Bakiyeler"},
};
inline constexpr int kBadgeCount = int(std::size(kBadgeTabs));

// The captions one row of the badge table gives its tabs, in table order:
// "count=Name". Columns are read by position; the first four are whole
// numbers in plain decimal, the fifth (the open balance) is written in the
// general number format of the locale. A table with fewer columns throws
// std::runtime_error.
QStringList BadgeCaptions(const DataTable& table, int row, const QLocale& locale);
