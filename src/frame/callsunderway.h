#pragma once

#include "frame/busycall.h"

#include <QObject>

#include <utility>

// The calls a window has under way: a test, or the window itself, can ask
// whether it is busy and hear when the last call has ended.
class CallsUnderWay : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;

    bool isBusy() const { return m_count > 0; }

    // CallServerFrom(control, ...), counted until its continuation has run.
    // False when the control was still busy and nothing was started.
    template <class Call, class Continuation>
    bool startFrom(QWidget* control, CallTarget target, CallOptions options, Call call, Continuation continuation)
    {
        const bool started = CallServerFrom(control, std::move(target), options, std::move(call),
                                            [this, continuation = std::move(continuation)](auto result) mutable {
                                                continuation(std::move(result));
                                                end();
                                            });
        if (started)
            ++m_count;
        return started;
    }

    // CallServerAsync, counted until its continuation has run, which is
    // dropped with this object (a child of the window): for calls that
    // follow the person (a focused row) and are never refused.
    template <class Call, class Continuation>
    void start(CallTarget target, CallOptions options, Call call, Continuation continuation)
    {
        ++m_count;
        CallServerAsync(std::move(target), options, std::move(call), this,
                        [this, continuation = std::move(continuation)](auto result) mutable {
                            continuation(std::move(result));
                            end();
                        });
    }

    // Work of another kind (a document's transfer) counted by hand.
    void begin() { ++m_count; }
    void end();

signals:
    void settled();

private:
    int m_count = 0;
};
