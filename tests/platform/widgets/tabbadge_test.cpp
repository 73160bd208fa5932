// Tab captions with a count ("12=Sepet") and the wrapping tab bar that draws them.
#include "platform/widgets/pagecontrol.h"
#include "platform/widgets/tabcaption.h"
#include "platform/widgets/wrappingtabbar.h"

#include <QImage>
#include <QTest>
#include <QToolButton>

#include <gtest/gtest.h>

#include <memory>

TEST(TabCaption, SplitsAtTheFirstEqualsSign)
{
    struct Case {
        QString caption;
        qint32 sayi;
        QString baslik;
    };
    const QString longTitle(120, QLatin1Char('x'));
    // The rules the cases pin down: the caption splits at the first '=', only a whole number
    // before it counts, otherwise the count is 0 and the title is the text after '='; a caption
    // without '=' is all title, and the title is cut to 100 characters.
    const Case cases[] = {
        {QStringLiteral("0=Sepet"), 0, QStringLiteral("Sepet")},
        {QStringLiteral("12=Sepet"), 12, QStringLiteral("Sepet")},
        {QStringLiteral("Stok Listesi"), 0, QStringLiteral("Stok Listesi")},
        {QStringLiteral("3=Kampanya=Yeni"), 3, QStringLiteral("Kampanya=Yeni")},
        {QStringLiteral("5=") + longTitle, 5, longTitle.left(100)},
        // A fractional balance: no count, the title alone.
        {QStringLiteral("2,5=Bakiyeler"), 0, QStringLiteral("Bakiyeler")},
        {QStringLiteral("=Duyurular"), 0, QStringLiteral("Duyurular")},
        {QString(), 0, QString()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.caption.toStdString());
        const TSonuc parsed = ParseTabCaption(c.caption);
        EXPECT_EQ(parsed.sayi, c.sayi);
        EXPECT_EQ(parsed.baslik, c.baslik);
    }
}

namespace {

// The width at which the nine captions set up below are expected to share one row.
constexpr int kNineTabsWidth = 1152;

class TabBarTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        control = std::make_unique<PageControl>();
        // Nine tabs whose captions carry Turkish letters, the same for every test.
        for (const char* caption : {"Stok Listesi", "Sepet", "Önceki Siparişler", "Cari Ekstre", "Yeni Stoklar",
                                    "Kampanyalı Stoklar", "Duyurular", "Bakiyeler", "Sanal Pos"})
            control->addTab(new QWidget, QString::fromUtf8(caption));
        // The bar is owned by the page control; the raw pointer stays valid as long as control
        // lives.
        bar = control->wrappingTabBar();
    }

    void showAt(int width)
    {
        control->resize(width, 400);
        control->show();
        // After the resize the window must be exposed and then the bar must have taken the whole
        // width, since layout is applied later through the event loop; each wait allows up to 30
        // seconds.
        ASSERT_TRUE(QTest::qWaitForWindowExposed(control.get(), 30000));
        QTRY_COMPARE_WITH_TIMEOUT(bar->width(), width, 30000);
    }

    // Every tab lies whole inside the bar, and no scroll arrows show.
    void expectAllTabsInSight()
    {
        for (int i = 0; i < bar->count(); ++i) {
            const QRect tab = bar->tabRectAt(i);
            // Every tab has the same fixed size, whatever its caption's length.
            EXPECT_EQ(tab.size(), QSize(WrappingTabBar::kTabWidth, WrappingTabBar::kTabHeight)) << i;
            EXPECT_TRUE(bar->rect().contains(tab)) << i;
        }
        // Any tool button child of the bar is taken as a scroll arrow.
        for (QToolButton* arrow : bar->findChildren<QToolButton*>())
            EXPECT_FALSE(arrow->isVisible());
    }

    std::unique_ptr<PageControl> control;
    WrappingTabBar* bar = nullptr;
};

} // namespace

TEST_F(TabBarTest, NineTabsFitOneRowAt1152AndWrapOnANarrowWindow)
{
    showAt(kNineTabsWidth);
    EXPECT_EQ(bar->rowCount(), 1);
    expectAllTabsInSight();

    showAt(500);
    // At 500 pixels the nine tabs wrap into three rows.
    EXPECT_EQ(bar->rowCount(), 3);
    expectAllTabsInSight();
    // A tab of the last row is chosen by a click, like any other.
    QTest::mouseClick(bar, Qt::LeftButton, {}, bar->tabRectAt(8).center());
    EXPECT_EQ(control->currentIndex(), 8);

    // A hidden tab takes no place.
    control->setTabVisible(0, false);
    EXPECT_TRUE(bar->tabRectAt(0).isEmpty());
    // With tab 0 hidden, tab 1 starts at the left edge of its row.
    EXPECT_EQ(bar->tabRectAt(1).topLeft(), QPoint(0, bar->tabRectAt(1).top()));
}

TEST_F(TabBarTest, CountCaptionsShowTitleAndBadgeOnlyWithBadgesOn)
{
    showAt(kNineTabsWidth);
    control->setTabText(0, QStringLiteral("232=Stok Listesi"));
    control->setTabText(1, QStringLiteral("0=Sepet"));

    // With badges off the caption is shown exactly as set, count and '=' included.
    EXPECT_EQ(bar->shownTitle(0), QStringLiteral("232=Stok Listesi"));
    EXPECT_EQ(bar->shownBadge(0), QString());

    bar->setDrawBadges(true);
    EXPECT_EQ(bar->shownTitle(0), QStringLiteral("Stok Listesi"));
    // Badges on: the title loses its count prefix and the count shows in parentheses; a count of 0
    // shows no badge.
    EXPECT_EQ(bar->shownBadge(0), QStringLiteral("(232)"));
    EXPECT_EQ(bar->shownTitle(1), QStringLiteral("Sepet"));
    EXPECT_EQ(bar->shownBadge(1), QString());
    EXPECT_EQ(bar->shownTitle(2), QStringLiteral("Önceki Siparişler"));

    // The badge is really painted in its colour at the tab's top right, and
    // a count of 0 paints none.
    const QImage shot = bar->grab().toImage();
    auto badgePixels = [&](int index) {
        const QRect tab = bar->tabRectAt(index);
        // The top-right quarter of the tab, where the badge is painted.
        const QRect corner(tab.center().x(), tab.top(), tab.width() / 2, tab.height() / 2);
        int found = 0;
        for (int y = corner.top(); y <= corner.bottom(); ++y)
            for (int x = corner.left(); x <= corner.right(); ++x)
                if (shot.pixelColor(x, y) == bar->badgeColor())
                    ++found;
        return found;
    };
    EXPECT_GT(badgePixels(0), 0);
    EXPECT_EQ(badgePixels(1), 0);
}
