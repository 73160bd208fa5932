#pragma once

#include <QObject>
#include <QPointer>

#include <functional>
#include <memory>
#include <optional>
#include <type_traits>

// Background calls: a piece of work runs on the thread pool, its continuation
// runs afterwards on the thread that started it (the main thread) with the
// work's result, so windows stay responsive while a server call reconnects
// and answers. This is the one background runner: tab loads, the home
// content's steps, the login stages and the windows' sends all use it.

using TProc = std::function<void()>;

namespace backgroundwork {

// Runs `work` on a pool thread, then `continuation` on the calling thread,
// unless `guard` is gone by then. Exceptions leaving either are caught.
void Start(TProc work, TProc continuation, QPointer<QObject> guard);

template <class R>
struct ContinuationOf {
    using type = std::function<void(R)>;
};
template <>
struct ContinuationOf<void> {
    using type = std::function<void()>;
};

} // namespace backgroundwork

// Started with Async(work); the continuation is given what the work answered.
template <class R>
class IAwait {
public:
    using Continuation = typename backgroundwork::ContinuationOf<R>::type;
    virtual ~IAwait() = default;

    // Starts the work on a pool thread and returns at once; when the work has
    // ended the continuation runs on the calling thread with its result. The
    // continuation is dropped when `context` (the screen the work serves) has
    // been destroyed by then. A work that throws answers a default result
    // (a failed one for CallResult).
    virtual void Await(Continuation continuation, QObject* context) = 0;
};

template <class R>
class TAwait : public IAwait<R>, public std::enable_shared_from_this<TAwait<R>> {
public:
    using typename IAwait<R>::Continuation;

    explicit TAwait(std::function<R()> async) : m_work(std::move(async)) {}

    void Await(Continuation continuation, QObject* context) override
    {
        auto self = this->shared_from_this();
        if constexpr (std::is_void_v<R>) {
            backgroundwork::Start([self] { self->m_work(); }, std::move(continuation), context);
        } else {
            // Written by the work, read by the continuation after it.
            auto result = std::make_shared<std::optional<R>>();
            backgroundwork::Start([self, result] { result->emplace(self->m_work()); },
                             [result, continuation = std::move(continuation)] {
                                 continuation(result->has_value() ? std::move(**result) : R{});
                             },
                             context);
        }
    }

private:
    std::function<R()> m_work;
};

// Prepares the work; nothing runs until Await.
template <class Work>
auto Async(Work work) -> std::shared_ptr<IAwait<std::invoke_result_t<Work&>>>
{
    using R = std::invoke_result_t<Work&>;
    return std::make_shared<TAwait<R>>(std::function<R()>(std::move(work)));
}

// Runs `fn` on the main thread and waits until it has run. On the main thread
// itself it runs directly. An exception thrown by `fn` reaches the caller.
void RunOnMainThreadSync(const TProc& fn);

// Queues `fn` for the main thread and returns at once.
void RunOnMainThreadQueued(TProc fn);

