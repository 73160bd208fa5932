#pragma once

// Logs a session in to the reference server as the client's login does: a
// machine of the test's own is registered to the account, and the account's
// name and password (every demo account's is "1234") checked by the server,
// which answers the login record and opens the session. The session's
// connection must point at the server.

#include "server/servermethodsclient.h"
#include "server/session.h"
#include "support/referenceserver.h"

#include <gtest/gtest.h>

namespace testsupport {

// The machine LogIn registers to `user`.
inline QString TestMachine(const QString& user)
{
    return QStringLiteral("TEST-") + user;
}

// Every demo account's password.
inline const QString kDemoPassword = QStringLiteral("1234");

inline void LogIn(Session& session, ReferenceServer& server, const QString& user)
{
    const QString machine = TestMachine(user);
    server.registerMachine(machine, user);
    {
        ServerMethodsClient proxy(session.connection());
        const auto record = proxy.GirisDogrula(machine, user, kDemoPassword);
        ASSERT_TRUE(record && record->Varmi()) << user.toStdString();
        session.loginRecord().copyFrom(*record);
    }
    session.connection().close();
}

} // namespace testsupport
