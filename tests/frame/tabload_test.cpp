/*
 * Runs TabLoad against a hand-built tab: a shown window with a busy picture above a grid over a
 * one-row model. Work turns a yes-or-no function into the load's work, failing with the connection
 * message on true, and semaphores hold that work on the worker so the test can look at the tab
 * mid-load. The tests pin down the order TabLoad keeps: busy while the work runs, beforeRestore
 * still busy, then the tab restored, followUp, and any failure message last. A running load
 * refuses a second start, two loads keep to their own tabs, and a destroyed window gets nothing.
 */
#include "frame/tabload.h"

#include "platform/widgets/busypicture.h"
#include "platform/widgets/messagedialog.h"

#include <QCoreApplication>
#include <QSemaphore>
#include <QStandardItemModel>
#include <QTableView>
#include <QTest>
#include <QThreadPool>
#include <QVBoxLayout>
#include <gtest/gtest.h>

#include <atomic>
#include <stdexcept>

namespace {

// The bound for every wait, including the semaphore waits inside workers, so a test that goes
// wrong fails rather than hangs.
constexpr int kLimitMs = 30000;
const QString kConnectionMessage = QStringLiteral("Bağlantı Kurulamıyor Lütfen Tekrar Deneyin ...!");

// A load's work from a function that answers true on failure.
TabLoadWork Work(std::function<bool()> hata)
{
    return [hata = std::move(hata)] {
        // An exception from hata is not caught here, so it leaves the work itself.
        return hata() ? CallResult<void>(CallFailure(CallFailure::Kind::NotOpened, kConnectionMessage))
                      : CallResult<void>::Done();
    };
}

// One tab as the main window builds it: busy picture, grid over a model.
struct Tab {
    Tab()
    {
        auto* layout = new QVBoxLayout(&window);
        gif = new BusyPicture(&window);
        gif->setObjectName("newProductsBusy");
        grid = new QTableView(&window);
        grid->setObjectName("yenilergrid");
        model.appendRow(new QStandardItem("STOK-1"));
        grid->setModel(&model);
        layout->addWidget(gif);
        layout->addWidget(grid);
        // Shown so that isVisible checks on the busy picture can be true.
        window.show();
    }

    TabLoadSpec spec()
    {
        TabLoadSpec s;
        s.busyPicture = gif;
        s.input = grid;
        return s;
    }

    QStandardItemModel model; // outlives the window and its grid
    QWidget window;
    BusyPicture* gif = nullptr;
    QTableView* grid = nullptr;
};

class TabLoadTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Each dialog is recorded and answered with OK at once, so no test blocks on a message.
        messagedialog::SetResponder([this](const messagedialog::ShownDialog& dialog) {
            shown.append(dialog);
            return int(mrOk);
        });
    }
    void TearDown() override
    {
        // No worker may outlive the objects its test gave it.
        EXPECT_TRUE(QThreadPool::globalInstance()->waitForDone(kLimitMs));
        // Delivers posted events while the recording responder is still in place.
        QCoreApplication::sendPostedEvents();
        messagedialog::SetResponder({});
    }

    static bool WaitFinished(TabLoad& load)
    {
        // qWaitFor processes events while polling, so the load can finish while the test waits.
        return QTest::qWaitFor([&] { return !load.isRunning(); }, kLimitMs);
    }

    QList<messagedialog::ShownDialog> shown;
};

TEST_F(TabLoadTest, TabIsBusyDuringLoadAndRestoredAfter)
{
    Tab tab;
    QSemaphore release;
    // tryAcquire succeeds once the test releases, so the work reports failure only if no release
    // comes within the limit.
    const auto work = Work([&] { return !release.tryAcquire(1, kLimitMs); });
    TabLoadSpec spec = tab.spec();
    bool beforeRestoreWhileBusy = false;
    bool restoredBeforeFollowUp = false;
    int followUps = 0;
    // Records whether beforeRestore ran while the tab was still busy: grid disabled, picture
    // visible.
    spec.beforeRestore = [&](bool) { beforeRestoreWhileBusy = !tab.grid->isEnabled() && tab.gif->isVisible(); };
    spec.followUp = [&](bool hata) {
        ++followUps;
        restoredBeforeFollowUp = !hata && tab.grid->model() == &tab.model
            && tab.grid->isEnabled() && !tab.gif->isVisible();
    };
    TabLoad load(spec, &tab.window);

    ASSERT_TRUE(load.start(work));
    EXPECT_TRUE(tab.gif->isVisible());
    EXPECT_TRUE(tab.gif->isRunning());
    EXPECT_FALSE(tab.grid->isEnabled());
    // The rows on the screen stay, and the grid keeps painting, while the load runs.
    EXPECT_EQ(tab.grid->model(), &tab.model);
    EXPECT_TRUE(tab.grid->updatesEnabled());

    release.release();
    ASSERT_TRUE(WaitFinished(load));
    EXPECT_FALSE(tab.gif->isVisible());
    EXPECT_FALSE(tab.gif->isRunning());
    EXPECT_TRUE(tab.grid->isEnabled());
    EXPECT_EQ(tab.grid->model(), &tab.model);
    EXPECT_TRUE(tab.grid->updatesEnabled());
    EXPECT_TRUE(beforeRestoreWhileBusy);
    EXPECT_TRUE(restoredBeforeFollowUp);
    // The follow-up runs once per load.
    EXPECT_EQ(followUps, 1);
    EXPECT_TRUE(shown.isEmpty());
}

TEST_F(TabLoadTest, FailedLoadRestoresTabAndShowsTheMessageOnce)
{
    const struct {
        const char* name;
        std::function<bool()> load;
    } cases[] = {
        {"load reports failure", [] { return true; }},
        {"error escapes the load", []() -> bool { throw std::runtime_error("server went away"); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        shown.clear();
        Tab tab;
        TabLoadSpec spec = tab.spec();
        int shownAtFollowUp = -1;
        bool hataSeen = false;
        spec.followUp = [&](bool hata) {
            hataSeen = hata;
            shownAtFollowUp = int(shown.size());
        };
        TabLoad load(spec, &tab.window);
        ASSERT_TRUE(load.start(Work(c.load)));
        ASSERT_TRUE(WaitFinished(load));
        // The message comes after the follow-up, so it is counted only once pending events are
        // delivered.
        QCoreApplication::sendPostedEvents();

        EXPECT_TRUE(hataSeen);
        EXPECT_EQ(shownAtFollowUp, 0) << "the message comes after the follow-up";
        ASSERT_EQ(shown.size(), 1);
        EXPECT_EQ(shown[0].text, kConnectionMessage);
        EXPECT_EQ(shown[0].type, MsgDlgType::Error);
        EXPECT_EQ(shown[0].buttons, MsgDlgButtons(mbOK));
        EXPECT_TRUE(tab.grid->isEnabled());
        EXPECT_FALSE(tab.gif->isVisible());
        EXPECT_EQ(tab.grid->model(), &tab.model);
    }
}

TEST_F(TabLoadTest, SecondStartWhileRunningIsIgnored)
{
    Tab tab;
    QSemaphore release;
    // Atomic because the work increments it on a worker thread.
    std::atomic<int> loads = 0;
    const auto work = Work([&] {
        ++loads;
        return !release.tryAcquire(1, kLimitMs);
    });
    TabLoad load(tab.spec(), &tab.window);

    ASSERT_TRUE(load.start(work));
    // A start while running returns false and runs no work, so the count stays at 1.
    EXPECT_FALSE(load.start(work));
    release.release();
    ASSERT_TRUE(WaitFinished(load));
    EXPECT_EQ(loads.load(), 1);

    // Showing the tab again after the load finished loads again.
    release.release();
    ASSERT_TRUE(load.start(work));
    ASSERT_TRUE(WaitFinished(load));
    EXPECT_EQ(loads.load(), 2);
    EXPECT_TRUE(shown.isEmpty());
}

TEST_F(TabLoadTest, LoadsOfTwoTabsRunTogetherAndRestoreTheirOwnTab)
{
    Tab yeniler;
    Tab kampanyali;
    QSemaphore arrived;
    QSemaphore proceed;
    const auto work = Work([&] {
        arrived.release();
        return !proceed.tryAcquire(1, kLimitMs);
    });
    TabLoad first(yeniler.spec(), &yeniler.window);
    TabLoad second(kampanyali.spec(), &kampanyali.window);
    ASSERT_TRUE(first.start(work));
    ASSERT_TRUE(second.start(work));
    // Two permits within the limit show that both workers are inside their work at the same time.
    EXPECT_TRUE(arrived.tryAcquire(2, kLimitMs)) << "both workers are inside their load";

    // One permit lets only one worker through; which one is not fixed, so the finished tab is
    // picked by isRunning.
    proceed.release();
    ASSERT_TRUE(QTest::qWaitFor([&] { return !first.isRunning() || !second.isRunning(); }, kLimitMs));
    Tab& done = first.isRunning() ? kampanyali : yeniler;
    Tab& busy = first.isRunning() ? yeniler : kampanyali;
    EXPECT_TRUE(done.grid->isEnabled());
    EXPECT_FALSE(busy.grid->isEnabled());
    EXPECT_TRUE(busy.gif->isVisible());

    // The second permit lets the remaining worker finish.
    proceed.release();
    ASSERT_TRUE(WaitFinished(first));
    ASSERT_TRUE(WaitFinished(second));
    EXPECT_TRUE(shown.isEmpty());
}

TEST_F(TabLoadTest, NothingRunsOnAWindowThatIsGone)
{
    QSemaphore release;
    bool followedUp = false;
    {
        Tab tab;
        TabLoadSpec spec = tab.spec();
        spec.followUp = [&](bool) { followedUp = true; };
        // Parented to the window, so the load is destroyed with it when the block ends.
        auto* load = new TabLoad(spec, &tab.window); // owned by the window
        ASSERT_TRUE(load->start(Work([&] {
            release.tryAcquire(1, kLimitMs);
            return true; // a failure would show the message, were the window there
        })));
    } // the window closes while its load runs
    release.release();
    // The load object is gone, so the test waits on the pool itself; nothing may follow up or show
    // a message for the destroyed window.
    ASSERT_TRUE(QThreadPool::globalInstance()->waitForDone(kLimitMs));
    QCoreApplication::sendPostedEvents();
    EXPECT_FALSE(followedUp);
    EXPECT_TRUE(shown.isEmpty());
}

} // namespace
