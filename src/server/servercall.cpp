/*
 * Runs one server call in a single frame. The connection is opened as the options ask, a proxy
 * over it is handed to the call, and the connection is closed however the call ends. Any thrown
 * error becomes a CallFailure whose kind decides which option governs telling the user. CallTarget
 * pairs a connection with a private copy of the login record and owns the connection only when it
 * is a clone.
 */
#include "server/servercall.h"

#include "platform/dsclient/dsconnection.h"
#include "platform/dsclient/servercallerror.h"
#include "server/basketitems.h"
#include "server/failurenotice.h"
#include "server/servermethodsclient.h"
#include "server/reconnect.h"
#include "server/session.h"

namespace {

using dsclient::ServerCallError;

// Closes the connection when the call ends, however it ends.
struct ClosingGuard {
    dsclient::DSConnection& connection;
    // Destroyed when the try block is left, before any catch handler runs, so the connection is
    // closed before the failure is mapped and told.
    ~ClosingGuard() { connection.close(); }
};

void PrepareConnection(dsclient::DSConnection& connection, const CallOptions& options)
{
    if (options.open == CallOptions::Open::Reconnect) {
        ReconnectServer(connection);
    } else {
        connection.setTriesWhileUnsent(1, 0);
        connection.open();
    }
}

// Refused and certificate errors become NotOpened, so CallOptions::notOpened decides whether they
// are told. A certificate failure then shows kCertificateFailureText instead of the connection
// message. A server error keeps serverText(), not what().
CallFailure FailureOf(const ServerCallError& e)
{
    using K = ServerCallError::Kind;
    const QString text = QString::fromUtf8(e.what());
    switch (e.kind()) {
    case K::ServerError:
        return {CallFailure::Kind::ServerError, e.serverText()};
    case K::ConnectionRefused:
        return {CallFailure::Kind::NotOpened, text};
    case K::Certificate:
        return {CallFailure::Kind::NotOpened, text, kCertificateFailureText};
    case K::SessionExpired:
        // Refused before it ran, and no new session could be had.
        return {CallFailure::Kind::ServerError, kSessionEndedText};
    case K::Stalled:
        return {CallFailure::Kind::Broken, text, kStalledText};
    // BadAnswer, which recordResult throws, also lands here and becomes Broken with the connection
    // message.
    default:
        // Dropped, timed out, garbled or cancelled: the request went out and
        // its answer is lost.
        return {CallFailure::Kind::Broken, text};
    }
}

} // namespace

// Matches case-insensitively anywhere in the text, so any server error containing "not found",
// whatever it concerns, counts as an unknown method.
bool SaysUnknownMethod(const QString& serverText)
{
    return serverText.contains(QLatin1String("unknown method"), Qt::CaseInsensitive) ||
           serverText.contains(QLatin1String("not found"), Qt::CaseInsensitive);
}

bool CallFailure::isUnknownMethod() const
{
    return m_kind == Kind::ServerError && SaysUnknownMethod(m_text);
}

QString CallFailure::message() const
{
    // A message given at construction wins over the default for the kind. Connection kinds hide
    // their transport text behind kConnectionFailureText.
    if (!m_message.isEmpty())
        return m_message;
    switch (m_kind) {
    case Kind::None:
        return {};
    case Kind::NotOpened:
    case Kind::Broken:
        return kConnectionFailureText;
    case Kind::ServerError:
    case Kind::Unreadable:
        return m_text;
    }
    return m_text;
}

CallTarget::CallTarget(std::shared_ptr<dsclient::DSConnection> owned, dsclient::DSConnection* connection,
                       const TSonucBilgisi& bilgi)
    : m_owned(std::move(owned)), m_connection(connection)
{
    // The record is copied once into a shared const object. Later changes to the session's record
    // do not reach this target, and all of its copies share one snapshot.
    auto copy = std::make_shared<TSonucBilgisi>();
    copy->copyFrom(bilgi);
    m_bilgi = std::move(copy);
}

CallTarget CallTarget::CloneOf(const Session& session)
{
    std::shared_ptr<dsclient::DSConnection> clone = session.connection().clone();
    dsclient::DSConnection* connection = clone.get();
    return CallTarget(std::move(clone), connection, session.loginRecord());
}

CallTarget CallTarget::MainOf(Session& session)
{
    // No owner: the target only points at the session's connection, so the session must outlive
    // the target.
    return CallTarget(nullptr, &session.connection(), session.loginRecord());
}

namespace servercall {

CallFailure Run(const CallTarget& target, const CallOptions& options, const ProxyCall& call)
{
    dsclient::DSConnection& connection = target.connection();
    PrepareConnection(connection, options);
    CallFailure failure;
    // Handlers are tried in order. The catch-all std::exception clause also takes the
    // std::invalid_argument that the proxy throws for an unknown method or a bad argument, and
    // reports it as Unreadable.
    try {
        ClosingGuard closing{connection};
        ServerMethodsClient proxy(connection);
        call(proxy);
    } catch (const ServerCallError& e) {
        failure = FailureOf(e);
    } catch (const MissingFieldError& e) {
        failure = {CallFailure::Kind::Unreadable, e.text()};
    } catch (const std::exception& e) {
        // A packet the dataset cannot take, or a malformed record.
        failure = {CallFailure::Kind::Unreadable, QString::fromUtf8(e.what())};
    }
    Tell(failure, options);
    return failure;
}

void Tell(const CallFailure& failure, const CallOptions& options)
{
    // CallServerAsync relies on this split: it runs the call on the pool thread with both options
    // set to HandBack, then calls Tell with the caller's options on the main thread.
    const bool notSent = failure.kind() == CallFailure::Kind::NotOpened;
    const CallOptions::Failure tell = notSent ? options.notOpened : options.failed;
    if (failure.failed() && tell == CallOptions::Failure::Report)
        failurenotice::Show(failure.message());
}

} // namespace servercall
