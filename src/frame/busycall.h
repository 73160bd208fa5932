#pragma once

#include "platform/widgets/busymark.h"
#include "server/servercall.h"

#include <QWidget>

#include <memory>
#include <optional>
#include <utility>

// A server call started by a control: the control is marked busy until the
// answer is in, and a second start while it is still busy is ignored (a
// double click, Enter pressed twice). `continuation(CallResult)` runs on the
// main thread after the mark has ended, so it may open a modal window; it is
// dropped when the control is gone. Answers false when the control was busy.
template <class Call, class Continuation>
bool CallServerFrom(QWidget* control, CallTarget target, CallOptions options, Call call, Continuation continuation)
{
    if (busymark::Mark::isMarked(control))
        return false;
    auto mark = std::make_shared<std::optional<busymark::Mark>>(std::in_place, control);
    CallServerAsync(std::move(target), options, std::move(call), control,
                    [mark, continuation = std::move(continuation)](auto result) mutable {
                        mark->reset();
                        continuation(std::move(result));
                    });
    return true;
}
