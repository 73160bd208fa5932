/*
 * Resets a server connection, setting its retries before reopening it, and shows the one message
 * used for an unreachable server.
 */
#include "server/reconnect.h"

#include "platform/dsclient/dsconnection.h"
#include "server/failurenotice.h"

void ReconnectServer(dsclient::DSConnection& connection)
{
    connection.close();
    // The retry settings are given before open(), so they are in place when the reopened
    // connection makes its first calls.
    connection.setTriesWhileUnsent(kReconnectAttempts, kReconnectPauseMs);
    connection.open();
}

void ShowConnectionFailureMessage()
{
    failurenotice::Show(kConnectionFailureText);
}
