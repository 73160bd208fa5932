#include "server/background.h"

#include <QCoreApplication>
#include <QThread>
#include <QThreadPool>
#include <QtDebug>

#include <exception>

namespace {

// Background work mostly waits on the network (reconnect pauses, server
// answers) and may block on a synchronous hand-over, so the pool must not be
// limited to the number of cores: loads of different tabs run side by side.
constexpr int kMinPoolThreads = 16;

QThreadPool* Pool()
{
    static QThreadPool* pool = [] {
        QThreadPool* p = QThreadPool::globalInstance();
        if (p->maxThreadCount() < kMinPoolThreads)
            p->setMaxThreadCount(kMinPoolThreads);
        return p;
    }();
    return pool;
}

// Runs fn; returns false when an exception left it. Exceptions must not cross
// the event loop or a thread's entry point.
bool RunCatching(const TProc& fn, const char* where)
{
    try {
        if (fn)
            fn();
        return true;
    } catch (const std::exception& e) {
        qWarning("%s: %s", where, e.what());
    } catch (...) {
        qWarning("%s: unknown exception", where);
    }
    return false;
}

bool OnMainThread()
{
    return QThread::currentThread() == QCoreApplication::instance()->thread();
}

} // namespace

namespace backgroundwork {

void Start(TProc work, TProc continuation, QPointer<QObject> guard)
{
    // Lives on the calling thread and carries the continuation back to it; it
    // outlives any window, so posting to it from the worker is always safe.
    auto* receiver = new QObject;
    const bool guarded = !guard.isNull();
    Pool()->start([work = std::move(work), receiver, continuation = std::move(continuation), guarded,
                   guard = std::move(guard)]() mutable {
        RunCatching(work, "background work");
        // Everything the continuation holds is released on the calling thread.
        QMetaObject::invokeMethod(
            receiver,
            [receiver, work = std::move(work), continuation = std::move(continuation), guarded,
             guard = std::move(guard)] {
                receiver->deleteLater();
                if (guarded && !guard)
                    return;
                RunCatching(continuation, "continuation");
            },
            Qt::QueuedConnection);
    });
}

} // namespace backgroundwork

void RunOnMainThreadSync(const TProc& fn)
{
    if (OnMainThread()) {
        fn();
        return;
    }
    std::exception_ptr error;
    QMetaObject::invokeMethod(
        QCoreApplication::instance(),
        [&fn, &error] {
            try {
                fn();
            } catch (...) {
                error = std::current_exception();
            }
        },
        Qt::BlockingQueuedConnection);
    if (error)
        std::rethrow_exception(error);
}

void RunOnMainThreadQueued(TProc fn)
{
    QMetaObject::invokeMethod(
        QCoreApplication::instance(),
        [fn = std::move(fn)] { RunCatching(fn, "queued hand-over"); }, Qt::QueuedConnection);
}

