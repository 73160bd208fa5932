#pragma once

#include <QString>

namespace dsclient {
class DSConnection;
}

// Closes the connection and makes it ready again, so that each of its calls
// is tried up to kReconnectAttempts times, kReconnectPauseMs apart, as long
// as no connection to the server can be made (the call has certainly not
// left). Opening costs no round trip, so nothing is sent here: a server that
// cannot be reached shows with the first call, which then fails as "not
// opened" and is reported by the call frame ("Bağlantı Kurulamıyor Lütfen
// Tekrar Deneyin ...!").
void ReconnectServer(dsclient::DSConnection& connection);

// The one message of a server that cannot be reached, shown through the
// installed failure notice (an error box in the program).
inline const QString kConnectionFailureText = QStringLiteral("Bağlantı Kurulamıyor Lütfen Tekrar Deneyin ...!");
void ShowConnectionFailureMessage();

inline constexpr int kReconnectAttempts = 11;
inline constexpr int kReconnectPauseMs = 500;
