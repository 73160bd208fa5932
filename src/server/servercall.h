#pragma once

#include "server/records.h"
#include "server/background.h"

#include <QString>

#include <functional>
#include <memory>
#include <optional>
#include <type_traits>
#include <utility>

class Session;
class ServerMethodsClient;
namespace dsclient {
class DSConnection;
}

// The one way a screen calls the server:
//   CallServerAsync(target, options, call, context, continuation)
// runs `call` on a pool thread and `continuation(result)` afterwards on the
// main thread, where a failure is also told (once, through the failure notice)
// when the options say so; nothing runs on a `context` that is gone. The
// target (a connection and a copy of the login record) is taken on the main
// thread. Underneath, CallServer(target, options, call) makes the call on the
// thread it runs on: the workers that already run off the main thread (a tab's
// load, the home content's steps, a login stage) use it. Either opens the
// connection as the options say, lets `call` make its calls through a proxy,
// closes the connection however it ends, and answers a typed result. Neither
// throws.

// How a call opens its connection and what its failures do.
struct CallOptions {
    enum class Open {
        Plain,     // one attempt
        Reconnect, // ReconnectServer: each call tried again while no connection can be made
    };
    enum class Failure {
        Report,   // told once through the failure notice
        HandBack, // told to nobody; the caller reads it from the result
    };

    Open open = Open::Reconnect;
    // The connection could not be opened: nothing was sent.
    Failure notOpened = Failure::Report;
    // The call failed: the server's error answer, a broken or unreadable answer.
    Failure failed = Failure::Report;

    // Every failure handed back: the caller tells the user in its own words.
    static CallOptions Quiet(Open open = Open::Reconnect) { return {open, Failure::HandBack, Failure::HandBack}; }
};

// Why a call gave no result.
class CallFailure {
public:
    enum class Kind {
        None,
        NotOpened,   // no connection could be made, or the server not verified: nothing was sent
        ServerError, // the server answered its own error text (or ended the session): nothing was done
        Broken,      // the answer was lost, stalled or garbled after the call was sent: the server may have done it
        Unreadable,  // the answer came but cannot be used (a packet or record of the wrong shape)
    };

    CallFailure() = default;
    // `message` replaces what the user is told for this kind.
    CallFailure(Kind kind, QString text, QString message = {})
        : m_kind(kind), m_text(std::move(text)), m_message(std::move(message))
    {
    }

    Kind kind() const { return m_kind; }
    bool failed() const { return m_kind != Kind::None; }
    // The server's own text, or the reason the answer cannot be used.
    const QString& text() const { return m_text; }
    // The server does not have the method called: a server of the first kind,
    // which answers an addition of the program's with its own error.
    bool isUnknownMethod() const;

    // What the user is told: the server's text, the connection message for a
    // connection that could not be opened or broke (the certificate or the
    // slow link named where that was the cause), or the reason.
    QString message() const;

private:
    Kind m_kind = Kind::None;
    QString m_text;
    QString m_message;
};

// True for the error text with which a server answers a method it does not have.
bool SaysUnknownMethod(const QString& serverText);

// What the user is told when the server's certificate cannot be verified, and
// when an answer stops arriving.
inline const QString kCertificateFailureText = QStringLiteral(
    "Sunucunun güvenlik sertifikası doğrulanamadı; güvenli bağlantı kurulamadığı için hiçbir bilgi gönderilmedi. "
    "Lütfen sistem yöneticinize başvurunuz.");
inline const QString kStalledText = QStringLiteral(
    "Sunucudan bir süredir yanıt gelmiyor; bağlantınız çok yavaş ya da kesilmiş olabilir. Lütfen tekrar deneyiniz.");
inline const QString kSessionEndedText = QStringLiteral("Oturumunuz sona erdi. Lütfen tekrar giriş yapınız.");

// A call's answer, or why there is none. A default result is a failed one.
template <class T>
class CallResult {
public:
    CallResult() : m_failure(CallFailure::Kind::Unreadable, QStringLiteral("Yanıt alınamadı.")) {}
    CallResult(T value) : m_value(std::move(value)) {}
    CallResult(CallFailure failure) : m_failure(std::move(failure)) {}

    bool ok() const { return m_value.has_value(); }
    explicit operator bool() const { return ok(); }
    const T& operator*() const& { return *m_value; }
    T& operator*() & { return *m_value; }
    T&& operator*() && { return std::move(*m_value); }
    const T* operator->() const { return &*m_value; }
    T* operator->() { return &*m_value; }
    const CallFailure& failure() const { return m_failure; }

private:
    std::optional<T> m_value;
    CallFailure m_failure;
};

template <>
class CallResult<void> {
public:
    CallResult() : m_failure(CallFailure::Kind::Unreadable, QStringLiteral("Yanıt alınamadı.")) {}
    CallResult(CallFailure failure) : m_failure(std::move(failure)) {}
    static CallResult Done() { return CallResult(CallFailure()); }

    bool ok() const { return !m_failure.failed(); }
    explicit operator bool() const { return ok(); }
    const CallFailure& failure() const { return m_failure; }

private:
    CallFailure m_failure;
};

// What a call runs on: a connection and a copy of the login record, taken on
// the main thread. Copies share them; one thread at a time uses a target.
class CallTarget {
public:
    // A clone of the main connection: work off the main thread, and the
    // main-thread calls made on a clone.
    static CallTarget CloneOf(const Session& session);
    // The main connection itself, for calls made on the main thread; no
    // screen makes one (they go through CallServerAsync on clones).
    static CallTarget MainOf(Session& session);

    dsclient::DSConnection& connection() const { return *m_connection; }
    const TSonucBilgisi& bilgi() const { return *m_bilgi; }

private:
    CallTarget(std::shared_ptr<dsclient::DSConnection> owned, dsclient::DSConnection* connection,
               const TSonucBilgisi& bilgi);

    std::shared_ptr<dsclient::DSConnection> m_owned;
    dsclient::DSConnection* m_connection = nullptr;
    std::shared_ptr<const TSonucBilgisi> m_bilgi;
};

namespace servercall {

// Tells a failure through the failure notice when the options say so.
void Tell(const CallFailure& failure, const CallOptions& options);

using ProxyCall = std::function<void(ServerMethodsClient& proxy)>;
// The frame every call runs in; answers its failure (Kind::None on success).
CallFailure Run(const CallTarget& target, const CallOptions& options, const ProxyCall& call);

// A call is given the proxy, and the record copy when it asks for it.
template <class Call>
decltype(auto) Invoke(Call& call, ServerMethodsClient& proxy, const TSonucBilgisi& bilgi)
{
    if constexpr (std::is_invocable_v<Call&, ServerMethodsClient&, const TSonucBilgisi&>)
        return call(proxy, bilgi);
    else
        return call(proxy);
}

template <class Call>
using ResultOf = std::decay_t<decltype(Invoke(std::declval<Call&>(), std::declval<ServerMethodsClient&>(),
                                              std::declval<const TSonucBilgisi&>()))>;

} // namespace servercall

// `call(proxy)` or `call(proxy, bilgi)` makes the calls and answers the
// result (or nothing); CopyLoginRecord(bilgi) is the record a method takes.
template <class Call>
CallResult<servercall::ResultOf<Call>> CallServer(const CallTarget& target, const CallOptions& options, Call&& call)
{
    using R = servercall::ResultOf<Call>;
    if constexpr (std::is_void_v<R>) {
        return CallResult<void>(servercall::Run(target, options, [&](ServerMethodsClient& proxy) {
            servercall::Invoke(call, proxy, target.bilgi());
        }));
    } else {
        std::optional<R> value;
        const CallFailure failure = servercall::Run(target, options, [&](ServerMethodsClient& proxy) {
            value.emplace(servercall::Invoke(call, proxy, target.bilgi()));
        });
        if (failure.failed())
            return CallResult<R>(failure);
        return CallResult<R>(std::move(*value));
    }
}

// Runs the call on a pool thread; `continuation(CallResult<T>)` then runs on
// the main thread, after a failure has been told as `options` say, unless
// `context` is gone by then (the call itself still ends).
template <class Call, class Continuation>
void CallServerAsync(CallTarget target, CallOptions options, Call call, QObject* context, Continuation continuation)
{
    using R = servercall::ResultOf<Call>;
    const CallOptions handBack{options.open, CallOptions::Failure::HandBack, CallOptions::Failure::HandBack};
    Async([target = std::move(target), handBack, call = std::move(call)]() mutable {
        return CallServer(target, handBack, call);
    })->Await([options, continuation = std::move(continuation)](CallResult<R> result) mutable {
        servercall::Tell(result.failure(), options);
        continuation(std::move(result));
    }, context);
}
