/*
 * Tests a background load run by TabLoad through DataGridLoadView. While loading, the grid is
 * detached, shows no rows and has updates turned off. Once done, it reattaches and applies the
 * same filter, sort and footer to the new rows.
 */
#include "gridfixture.h"

#include "frame/tabload.h"
#include "platform/grid/gridloadview.h"

#include <QDeadlineTimer>
#include <QTableView>

#include <atomic>

// Waits for a condition with a generous limit, processing events meanwhile.
template <typename Condition>
bool WaitFor(Condition condition)
{
    // qWait keeps processing events between checks so the load can finish; the last call reports
    // whether the condition held or the 30 second limit ran out.
    QDeadlineTimer deadline(30000);
    while (!condition() && !deadline.hasExpired())
        QTest::qWait(5);
    return condition();
}

using GridLoadTest = GridFixture;

TEST_F(GridLoadTest, DetachedDuringTheLoadAndShowingTheNewRowsAfter)
{
    grid->setFooterSummaries({{QStringLiteral("BARKOD"), FooterSummary::Kind::Count}});
    grid->setColumnFilter(col("MARKA"), QStringLiteral("ARDEN"));
    ASSERT_EQ(grid->rowCount(), 2);

    // It is atomic because a callback writes it and the test reads it; -1 means beforeReattach
    // never ran.
    std::atomic<int> rowsSeenDuringLoad{-1};
    TabLoadSpec spec;
    spec.view = std::make_shared<DataGridLoadView>(grid.get());
    spec.beforeReattach = [&](bool) { rowsSeenDuringLoad = grid->rowCount(); };
    auto* load = new TabLoad(spec, grid.get());
    ASSERT_TRUE(load->start([&] {
        DataTable fresh = StockSample();
        // Only B-200's make changes, so the ARDEN filter now lets three rows through.
        fresh.column(3).setValue(1, QStringLiteral("ARDEN")); // B-200 becomes ARDEN too
        dataSet->setData(std::move(fresh));
        return CallResult<void>::Done();
    }));
    EXPECT_TRUE(grid->isDetached());
    EXPECT_EQ(grid->rowCount(), 0);
    EXPECT_FALSE(grid->view()->updatesEnabled());

    ASSERT_TRUE(WaitFor([&] { return !load->isRunning(); }));
    // The callback saw 0 rows, so the grid stays detached until after beforeReattach.
    EXPECT_EQ(rowsSeenDuringLoad, 0);
    EXPECT_FALSE(grid->isDetached());
    EXPECT_TRUE(grid->view()->updatesEnabled());
    EXPECT_EQ(shownStockNumbers(), (QList<int>{2, 1, 3})); // filter and sort kept
    EXPECT_EQ(grid->footerText(col("BARKOD")), "3");
}
