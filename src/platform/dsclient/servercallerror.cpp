/*
 * Builds the exception for failed server calls, prefixing each message with a readable name of its
 * kind, and maps the HTTP layer's failure kinds onto these kinds.
 */
#include "platform/dsclient/servercallerror.h"

#include "platform/http/httpclient.h"

namespace dsclient {

// what() reads "<kind name>: text", for example "time-out: ...", while serverText is kept apart
// for callers.
ServerCallError::ServerCallError(Kind kind, const QString& text, const QString& serverText)
    : std::runtime_error(QStringLiteral("%1: %2").arg(QLatin1String(kindName(kind)), text).toStdString()),
      m_kind(kind),
      m_serverText(serverText)
{
}

const char* ServerCallError::kindName(Kind kind)
{
    switch (kind) {
    case Kind::ServerError: return "server error";
    case Kind::ConnectionRefused: return "connection refused";
    case Kind::Certificate: return "certificate not verified";
    case Kind::Stalled: return "stalled";
    case Kind::SessionExpired: return "session expired";
    case Kind::ConnectionDropped: return "connection dropped";
    case Kind::Timeout: return "time-out";
    case Kind::BadAnswer: return "bad answer";
    case Kind::Cancelled: return "cancelled";
    }
    return "unknown";
}

ServerCallError TransportFailure(const http::Error& error)
{
    using H = http::Error::Kind;
    using Kind = ServerCallError::Kind;
    // This is the kind for any HTTP kind the switch does not list. Too large, bad and
    // unexpected-status answers all become BadAnswer, and NotConnected becomes ConnectionRefused,
    // the only kind call() tries again.
    Kind kind = Kind::ConnectionDropped;
    switch (error.kind()) {
    case H::NotConnected: kind = Kind::ConnectionRefused; break;
    case H::Certificate: kind = Kind::Certificate; break;
    case H::Stalled: kind = Kind::Stalled; break;
    case H::TimedOut: kind = Kind::Timeout; break;
    case H::Dropped: kind = Kind::ConnectionDropped; break;
    case H::Cancelled: kind = Kind::Cancelled; break;
    case H::TooLarge:
    case H::BadAnswer:
    case H::HttpStatus: kind = Kind::BadAnswer; break;
    }
    return ServerCallError(kind, QString::fromUtf8(error.what()));
}

} // namespace dsclient
