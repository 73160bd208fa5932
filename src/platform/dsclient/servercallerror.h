#pragma once

#include <QString>

#include <stdexcept>

namespace http {
class Error;
}

namespace dsclient {

// Every failure of a server call or of opening a connection. The text is a
// technical one for logs and support; screens show their own Turkish messages.
class ServerCallError : public std::runtime_error {
public:
    enum class Kind {
        ServerError,        // the server answered {"error": text}
        ConnectionRefused,  // no connection could be made (refused, unknown host, no answer): nothing was sent
        Certificate,        // the server's certificate could not be verified: nothing was sent
        ConnectionDropped,  // the connection broke before the whole answer came
        Timeout,            // the answer did not come within the whole call's limit
        Stalled,            // nothing arrived for the stall time-out: a slow or broken link
        BadAnswer,          // the answer is not JSON or not of the expected shape
        Cancelled,          // the transfer was stopped from another thread
        SessionExpired,     // the server ended the login's session; the call was not run
    };

    ServerCallError(Kind kind, const QString& text, const QString& serverText = {});

    Kind kind() const { return m_kind; }
    // The server's own text for Kind::ServerError, empty otherwise.
    const QString& serverText() const { return m_serverText; }

    // True when the call certainly never reached the server (or was refused
    // before it ran), so that it may be sent again.
    bool notApplied() const
    {
        return m_kind == Kind::ConnectionRefused || m_kind == Kind::Certificate || m_kind == Kind::SessionExpired;
    }

    static const char* kindName(Kind kind);

private:
    Kind m_kind;
    QString m_serverText;
};

// A failure of the HTTP transport as the failure of a call.
ServerCallError TransportFailure(const http::Error& error);

} // namespace dsclient
