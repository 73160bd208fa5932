/*
 * Tests Async, which runs work on the global thread pool (the one DrainBackground waits on) and
 * passes its result to a continuation that Await runs on the main thread for a context object. It
 * also tests the two hand-overs that run code on the main thread from a worker. The tests block
 * workers with QSemaphores and wait on the main thread with QTest::qWaitFor, which processes
 * events, so queued continuations and hand-overs can run during the wait. Every wait is bounded by
 * kLimitMs, so a hang fails the test instead of stalling the run.
 */
#include "server/background.h"
#include "server/servercall.h"

#include <QCoreApplication>
#include <QSemaphore>
#include <QTest>
#include <QThread>
#include <QThreadPool>
#include <gtest/gtest.h>

#include <atomic>
#include <memory>
#include <stdexcept>
#include <vector>

namespace {

// Thirty seconds, the bound on every semaphore and event wait here; it only needs to be long
// enough that a correct run never reaches it.
constexpr int kLimitMs = 30000;

// Dereferences QCoreApplication::instance(), so the application object must exist before any test
// calls this.
QThread* MainThread() { return QCoreApplication::instance()->thread(); }

// Lets every pool worker end and delivers what they queued for the main thread.
void DrainBackground()
{
    ASSERT_TRUE(QThreadPool::globalInstance()->waitForDone(kLimitMs));
    // Runs only after waitForDone returns, so every continuation the finished workers posted to
    // this thread is already queued and is delivered here.
    QCoreApplication::sendPostedEvents();
}

TEST(Async, ContinuationRunsOnMainThreadAfterWork)
{
    QObject screen;
    QSemaphore release;
    std::vector<QString> order;
    // Atomic because the worker writes it and the main thread reads it.
    std::atomic<QThread*> workThread = nullptr;
    QThread* continuationThread = nullptr;
    bool done = false;

    Async([&] {
        workThread = QThread::currentThread();
        ASSERT_TRUE(release.tryAcquire(1, kLimitMs));
        order.push_back("work");
    })->Await([&] {
        continuationThread = QThread::currentThread();
        order.push_back("continuation");
        done = true;
    }, &screen);
    order.push_back("await returned"); // the work is still blocked here
    // Only now can the work pass its tryAcquire, so "work" lands after "await returned", which
    // shows that Await does not wait for the work.
    release.release();

    // qWaitFor processes events while it polls, and that is what lets the queued continuation run
    // on this thread.
    ASSERT_TRUE(QTest::qWaitFor([&] { return done; }, kLimitMs));
    EXPECT_NE(workThread.load(), MainThread());
    EXPECT_EQ(continuationThread, MainThread());
    EXPECT_EQ(order, (std::vector<QString>{"await returned", "work", "continuation"}));
}

TEST(Async, LoadsOfTwoTabsOverlap)
{
    QObject screen;
    QSemaphore arrived;
    QSemaphore proceed;
    int finished = 0;
    for (int tab = 0; tab < 2; ++tab) {
        Async([&arrived, &proceed] {
            arrived.release();
            // Only goes on once the other load is inside its work as well.
            const bool hata = !proceed.tryAcquire(1, kLimitMs);
            return hata;
        })->Await([&finished](bool hata) { finished += hata ? 0 : 1; }, &screen);
    }
    // Neither load can pass proceed before this release, so both arrivals within the limit need
    // two pool threads running the work at once.
    EXPECT_TRUE(arrived.tryAcquire(2, kLimitMs)) << "the second load waited for the first";
    proceed.release(2);
    ASSERT_TRUE(QTest::qWaitFor([&] { return finished == 2; }, kLimitMs));
}

TEST(Async, EscapedExceptionIsAFailedLoad)
{
    QObject screen;
    bool continued = false;
    bool hataSeen = false;
    // The work declares CallResult<void> but throws instead of returning; the continuation must
    // get a failed result rather than the exception ending the worker.
    Async([]() -> CallResult<void> { throw std::runtime_error("server went away"); })
        ->Await([&](CallResult<void> result) {
            continued = true;
            hataSeen = !result.ok();
        }, &screen);
    ASSERT_TRUE(QTest::qWaitFor([&] { return continued; }, kLimitMs));
    EXPECT_TRUE(hataSeen);

    // Without a result the continuation still runs; a non-standard throw too.
    bool plainContinued = false;
    Async([] { throw 42; })->Await([&] { plainContinued = true; }, &screen);
    ASSERT_TRUE(QTest::qWaitFor([&] { return plainContinued; }, kLimitMs));
}

TEST(Async, ContinuationSkippedWhenWindowIsGone)
{
    auto* window = new QObject;
    // Captured by value below, so its use count shows whether the continuation object still
    // exists.
    auto held = std::make_shared<int>(0); // what the continuation holds
    QSemaphore release;
    bool continued = false;
    auto await = Async([&] {
        EXPECT_TRUE(release.tryAcquire(1, kLimitMs));
        return 1;
    });
    await->Await([&continued, held](int) { continued = true; }, window);
    // Drops the test's handle, which leaves the pending work as the only owner of the
    // continuation.
    await.reset();

    // The context object is gone before the work finishes, so when the result arrives the
    // continuation must be discarded without running.
    delete window;
    release.release();
    DrainBackground();
    EXPECT_FALSE(continued);
    EXPECT_EQ(held.use_count(), 1) << "the skipped continuation released what it held";
}

TEST(HandOver, SyncOnMainThreadRunsDirectly)
{
    bool ran = false;
    // Called on the main thread, so the function must run inline; ran is checked right after, with
    // no event processing in between.
    RunOnMainThreadSync([&] {
        EXPECT_EQ(QThread::currentThread(), MainThread());
        ran = true;
    });
    EXPECT_TRUE(ran); // no event loop has run in between
}

TEST(HandOver, SyncFromWorkerRunsOnMainThreadAndWaits)
{
    QThread* handOverThread = nullptr;
    bool ranBeforeReturn = false;
    bool errorReachedWorker = false;
    bool done = false;
    Async([&] {
        bool ran = false;
        RunOnMainThreadSync([&] {
            handOverThread = QThread::currentThread();
            ran = true;
        });
        // Copied after RunOnMainThreadSync returns, so a true value shows the worker blocked until
        // the main thread had run the function.
        ranBeforeReturn = ran;
        try {
            // Thrown on the main thread but caught here, so the sync hand-over carries the
            // exception back to the worker that called it.
            RunOnMainThreadSync([] { throw std::runtime_error("label gone"); });
        } catch (const std::runtime_error&) {
            errorReachedWorker = true;
        }
    })->Await([&] { done = true; }, QCoreApplication::instance());
    ASSERT_TRUE(QTest::qWaitFor([&] { return done; }, kLimitMs));
    EXPECT_EQ(handOverThread, MainThread());
    EXPECT_TRUE(ranBeforeReturn);
    EXPECT_TRUE(errorReachedWorker);
}

TEST(HandOver, QueuedDoesNotWait)
{
    QSemaphore workerDone;
    bool ran = false;
    QThread* ranOn = nullptr;
    Async([&] {
        RunOnMainThreadQueued([&] {
            ranOn = QThread::currentThread();
            ran = true;
        });
        workerDone.release();
    })->Await([] {}, QCoreApplication::instance());
    // The main thread processes no events while it waits here, so a hand-over
    // that waited for it would never let the worker finish.
    ASSERT_TRUE(workerDone.tryAcquire(1, kLimitMs));
    // The worker has finished, yet the queued function cannot have run, because this thread has
    // processed no events since the hand-over.
    EXPECT_FALSE(ran);
    ASSERT_TRUE(QTest::qWaitFor([&] { return ran; }, kLimitMs));
    EXPECT_EQ(ranOn, MainThread());
    // Waits for the worker and delivers its posted continuation before the locals it captured go
    // out of scope.
    DrainBackground();
}

} // namespace
