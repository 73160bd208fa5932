// The one way a screen calls the server: which connection it opens and how,
// what its failures tell, and what comes back.
#include "platform/dsclient/dsconnection.h"
#include "platform/os/waits.h"
#include "server/servermethodsclient.h"
#include "server/reconnect.h"
#include "server/servercall.h"
#include "server/session.h"
#include "support/recordingserver.h"
#include "support/scriptedmessages.h"

#include <gtest/gtest.h>

using testsupport::RecordingServer;
using testsupport::ScriptedAnswer;

namespace {

// Each test gets a fresh RecordingServer and a Session pointed at it; messages collects the texts
// the calls tell the user.
class ServerCallTest : public ::testing::Test {
protected:
    ServerCallTest()
    {
        // Every pause requested through waits reaches this handler, which increments waits, so
        // tests can count the pauses between retries.
        waits::SetHandler([this](int) { ++waits; });
        pointAt(server.port());
    }
    // Clears the handler so that the lambda, which captures this, is not called after the fixture
    // is gone.
    ~ServerCallTest() override { waits::SetHandler({}); }

    void pointAt(int port)
    {
        session.connection().setHostName("127.0.0.1");
        session.connection().setPort(QString::number(port));
        // A one-second connect timeout keeps the attempts against an unreachable server short.
        session.connection().setConnectTimeoutMs(1000);
    }

    RecordingServer server;
    Session session;
    ScriptedMessages messages;
    int waits = 0;
};

} // namespace

TEST_F(ServerCallTest, AClonesCallLeavesTheMainConnectionAloneAndTheMainOneIsClosedAfter)
{
    // CloneOf makes the call on a separate connection, so the session's own connection is still
    // closed afterwards.
    const CallResult<QString> echoed =
        CallServer(CallTarget::CloneOf(session), {}, [](ServerMethodsClient& proxy) { return proxy.EchoString("x"); });
    ASSERT_TRUE(echoed);
    EXPECT_EQ(*echoed, "x");
    EXPECT_FALSE(session.connection().isOpen());

    bool wasOpen = false;
    // MainOf opens the session's connection for the call, as wasOpen records, and the connection
    // is closed again once the call returns.
    EXPECT_TRUE(CallServer(CallTarget::MainOf(session), {}, [&](ServerMethodsClient& proxy) {
        wasOpen = session.connection().isOpen();
        proxy.SepetSecimGuncelle(1, 1);
    }));
    EXPECT_TRUE(wasOpen);
    EXPECT_FALSE(session.connection().isOpen());
    // Neither successful call told the user anything.
    EXPECT_EQ(messages.count(), 0);
}

// The record the call gets is the one of the moment the target was taken.
TEST_F(ServerCallTest, TheRecordIsACopyTakenWithTheTarget)
{
    session.loginRecord().setCARINO(12);
    // The target copies the login record here; the later change to 99 must not reach the call,
    // which still sends 12.
    const CallTarget target = CallTarget::CloneOf(session);
    session.loginRecord().setCARINO(99);
    server.enqueue("SepetVer2", ScriptedAnswer::Json(R"({"result":[{"table":[]}]})"));
    qint32 sent = 0;
    CallServer(target, {}, [&](ServerMethodsClient&, const TSonucBilgisi& bilgi) { sent = bilgi.CARINO(); });
    EXPECT_EQ(sent, 12);
}

TEST_F(ServerCallTest, AnUnreachableServerMakesNoCallAndTellsAsAsked)
{
    pointAt(testsupport::UnusedPort());
    const auto call = [&](ServerMethodsClient& proxy) { proxy.KayanYaziGetir(); };

    // Tried eleven times, half a second between; handed back, nothing is told.
    const CallResult<void> quiet = CallServer(CallTarget::CloneOf(session), CallOptions::Quiet(), call);
    EXPECT_EQ(quiet.failure().kind(), CallFailure::Kind::NotOpened);
    // Ten pauses for eleven attempts: one between each pair of attempts and none after the last.
    EXPECT_EQ(waits, 10);
    EXPECT_EQ(messages.count(), 0);

    // Reported: the connection message, once.
    EXPECT_FALSE(CallServer(CallTarget::MainOf(session), {}, call));
    // The default options report the connection failure as a single message, not one message per
    // attempt.
    EXPECT_EQ(messages.texts(), QStringList{kConnectionFailureText});

    // A plain open tries once, without retries.
    waits = 0;
    // A plain open makes one attempt, so there are no pauses at all.
    EXPECT_FALSE(CallServer(CallTarget::MainOf(session), {CallOptions::Open::Plain}, call));
    EXPECT_EQ(waits, 0);
    // Two in total: the message from the previous call plus this attempt's report.
    EXPECT_EQ(messages.count(), 2);
}

TEST_F(ServerCallTest, AFailedCallIsToldOnceOrHandedBackAndTheConnectionIsClosed)
{
    const auto count = [](ServerMethodsClient& proxy) { return proxy.SepetSayisi(nullptr); };
    server.enqueue("SepetSayisi", ScriptedAnswer::Error("olmadı"));
    const CallResult<qint32> reported = CallServer(CallTarget::MainOf(session), {CallOptions::Open::Plain}, count);
    // The server's own error text becomes the message, and the connection is closed even though
    // the call failed.
    EXPECT_EQ(reported.failure().kind(), CallFailure::Kind::ServerError);
    EXPECT_EQ(messages.texts(), QStringList{"olmadı"});
    EXPECT_FALSE(session.connection().isOpen());

    server.enqueue("SepetSayisi", ScriptedAnswer::Error("yine olmadı"));
    const CallResult<qint32> handedBack =
        CallServer(CallTarget::MainOf(session), CallOptions::Quiet(CallOptions::Open::Plain), count);
    // Quiet options leave the message count at one and return the server text in the failure
    // instead.
    EXPECT_EQ(handedBack.failure().text(), "yine olmadı");
    EXPECT_EQ(messages.count(), 1);

    // An answer that is not the protocol's: lost after the call went out.
    server.enqueue("SepetSayisi", ScriptedAnswer::Json("çöp"));
    const CallResult<qint32> garbled = CallServer(CallTarget::MainOf(session), {}, count);
    // An undecodable answer is classed Broken and told with the connection failure text, not with
    // the server's words.
    EXPECT_EQ(garbled.failure().kind(), CallFailure::Kind::Broken);
    EXPECT_EQ(messages.texts().last(), kConnectionFailureText);
    EXPECT_FALSE(session.connection().isOpen());
}
