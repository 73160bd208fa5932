/*
 * Implements the call frames. Each frame opens or reopens a connection, builds a
 * TServerMethods1Client proxy on it, runs the caller's call and then closes the connection through
 * ClosingGuard, however the call ends. The forms differ only in which connection they use and how
 * they open it. Reporting wraps any frame and turns an exception into a single failure notice.
 */
#include "server/callframe.h"

#include "platform/dsclient/dsconnection.h"
#include "platform/dsclient/servercallerror.h"
#include "server/failurenotice.h"
#include "server/proxim.h"
#include "server/reconnect.h"

namespace {

// Closes the connection when the frame ends, however it ends.
struct ClosingGuard {
    dsclient::DSConnection& connection;
    ~ClosingGuard() { connection.close(); }
};

void callOn(dsclient::DSConnection& connection, const ServerCall& call)
{
    // The guard is declared before the proxy, so the proxy is destroyed first and the connection
    // is closed after it, on return and on throw alike.
    ClosingGuard closing{connection};
    TServerMethods1Client proxy(connection);
    call(proxy);
}

} // namespace

bool CallInBackground(const dsclient::DSConnection& bagc, bool showMessage, const ServerCall& call)
{
    // Each call gets its own clone of the connection, and the clone is destroyed when this
    // function returns.
    const std::unique_ptr<dsclient::DSConnection> clone = bagc.clone();
    if (!ReconnectServer(*clone, showMessage))
        return false;
    callOn(*clone, call);
    return true;
}

bool CallInForeground(dsclient::DSConnection& bagc, bool showMessage, const ServerCall& call)
{
    if (!ReconnectServer(bagc, showMessage))
        return false;
    callOn(bagc, call);
    return true;
}

bool CallOnWindowConnection(dsclient::DSConnection& connection, WindowOpen open, const ServerCall& call,
                            bool showMessage)
{
    if (open == WindowOpen::Reconnect) {
        if (!ReconnectServer(connection, showMessage))
            return false;
    } else {
        // Only a ServerCallError from the plain open is caught here; it closes the connection and
        // answers false. Any other exception passes to the caller.
        try {
            connection.open();
        } catch (const dsclient::ServerCallError&) {
            connection.close();
            return false;
        }
    }
    callOn(connection, call);
    return true;
}

bool CallReporting(dsclient::DSConnection& connection, WindowOpen open, const ServerCall& call)
{
    return Reporting([&] {
        if (CallOnWindowConnection(connection, open, call))
            return true;
        // The connection message is shown here because a frame that answers false has no exception
        // for Reporting to report.
        ShowConnectionFailureMessage();
        return false;
    });
}

bool Reporting(const std::function<bool()>& frame)
{
    try {
        return frame();
    } catch (const dsclient::ServerCallError& e) {
        // An error the server answered shows the server's own text; every other kind is reported
        // as a lost connection.
        if (e.kind() == dsclient::ServerCallError::Kind::ServerError)
            failurenotice::Show(e.serverText());
        else
            ShowConnectionFailureMessage();
    } catch (const std::exception& e) {
        // A packet the dataset cannot take, or a malformed record.
        failurenotice::Show(QString::fromUtf8(e.what()));
    }
    // Reached only after an exception has been reported.
    return false;
}
