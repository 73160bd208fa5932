#pragma once

#include "platform/widgets/busymark.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QThreadPool>

#include <functional>

namespace testsupport {

// Waits until no pool thread works any more. Events are processed meanwhile:
// a worker may be waiting for a hand-over to the main thread.
inline void WaitForWorkers()
{
    QThreadPool* pool = QThreadPool::globalInstance();
    while (!pool->waitForDone(10))
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
}

// Processes events until `done` holds or `ms` have passed; answers `done()`.
// For a screen whose call answers on the main thread some time after it started.
inline bool WaitUntil(const std::function<bool()>& done, int ms = 30000)
{
    QElapsedTimer clock;
    clock.start();
    while (!done() && clock.elapsed() < ms)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    return done();
}

// Waits until the call `control` started has answered and its continuation
// has run (a window it opened closed again).
inline bool WaitWhileBusy(const QWidget* control)
{
    return WaitUntil([control] { return !busymark::Mark::isMarked(control); });
}

} // namespace testsupport
