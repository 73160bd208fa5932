#pragma once

#include <QCoreApplication>
#include <QThreadPool>

namespace testsupport {

// Waits until no pool thread works any more. Events are processed meanwhile:
// a worker may be waiting for a hand-over to the main thread.
inline void WaitForWorkers()
{
    QThreadPool* pool = QThreadPool::globalInstance();
    while (!pool->waitForDone(10))
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
}

} // namespace testsupport
