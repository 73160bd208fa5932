// The login's session on the reference server: renewed without troubling the
// person when the server ends it, the refused call made once afterwards, the
// person asked to log in when it cannot be renewed, and ended on the server
// when the program ends.
#include "platform/dsclient/servercallerror.h"
#include "platform/dsclient/serversession.h"
#include "platform/os/processend.h"
#include "server/servermethodsclient.h"
#include "server/servercall.h"
#include "server/session.h"
#include "support/referencelogin.h"
#include "support/referenceserver.h"
#include "support/scriptedmessages.h"

#include <gtest/gtest.h>

#include <atomic>

namespace {

class SessionRenewalTest : public ::testing::Test {
protected:
    SessionRenewalTest()
    {
        session.connection().setHostName("127.0.0.1");
        session.connection().setPort(QString::number(server.port()));
        testsupport::LogIn(session, server, "BAYI");
        session.keepLoginForRenewal(testsupport::TestMachine("BAYI"), "BAYI", testsupport::kDemoPassword);
        session.connection().serverSession()->setLostHandler([this] { ++lost; });
    }

    // The basket's line count, as a screen asks for it.
    CallResult<int> basketLines()
    {
        return CallServer(CallTarget::CloneOf(session), {}, [](ServerMethodsClient& proxy, const TSonucBilgisi& bilgi) {
            return proxy.SepetVer2(bilgi.CARINO()).rowCount();
        });
    }

    testsupport::ReferenceServer server;
    Session session;
    ScriptedMessages messages;
    std::atomic<int> lost{0};
};

} // namespace

TEST_F(SessionRenewalTest, AnEndedSessionIsRenewedAndTheRefusedCallMadeOnce)
{
    const QString first = session.connection().serverSession()->id();
    ASSERT_FALSE(first.isEmpty());
    ASSERT_TRUE(basketLines());
    // The server ends every session of the account (its password set anew, the same).
    server.setPassword("BAYI", testsupport::kDemoPassword);

    const QStringList before = server.calledMethods();
    const CallResult<int> lines = basketLines();
    ASSERT_TRUE(lines) << lines.failure().text().toStdString();
    EXPECT_EQ(messages.count(), 0) << "the person was not troubled";
    EXPECT_EQ(lost.load(), 0);
    EXPECT_NE(session.connection().serverSession()->id(), first);
    // The refused call, a login, the call again: it ran once.
    EXPECT_EQ(server.calledMethods().mid(before.size()), (QStringList{"SepetVer2", "GirisDogrula", "SepetVer2"}));
}

TEST_F(SessionRenewalTest, WhenItCannotBeRenewedThePersonIsToldAndAskedToLogIn)
{
    server.setPassword("BAYI", "YENI4321");
    const CallResult<int> lines = basketLines();
    EXPECT_FALSE(lines);
    EXPECT_EQ(messages.texts(), QStringList{kSessionEndedText});
    EXPECT_EQ(lost.load(), 1);
    // Another call finds the session lost as well, without a second login window.
    EXPECT_FALSE(basketLines());
    EXPECT_EQ(lost.load(), 1);
}

TEST_F(SessionRenewalTest, TheSessionEndsOnTheServerWithTheProgram)
{
    const QString id = session.connection().serverSession()->id();
    processend::SetHandler([](int) {});
    processend::SetLastWords([this] { session.endServerSession(); });
    processend::EndProcessNow(0);
    processend::SetHandler({});

    // The closed id reads nothing: a connection that still carries it is refused.
    dsclient::DSConnection stale;
    stale.setHostName("127.0.0.1");
    stale.setPort(QString::number(server.port()));
    stale.serverSession()->takeFrom(("dssession=" + id).toStdString());
    ServerMethodsClient proxy(stale);
    try {
        proxy.SepetVer2(1);
        ADD_FAILURE() << "a closed session was answered";
    } catch (const dsclient::ServerCallError& error) {
        EXPECT_EQ(error.kind(), dsclient::ServerCallError::Kind::SessionExpired);
    }
}
