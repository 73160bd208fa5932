/*
 * Exercises CallServer's reconnect loop in three settings: against a port nobody listens on,
 * against a recording server that appears late, and against a server that drops a request.
 * RecordedWaits replaces the global wait handler, so pauses are recorded instead of slept, and its
 * hook can act at a chosen pause. ScriptedMessages captures the message boxes a failure raises.
 * Each test checks the failure kind, the list of pauses, the requests the server saw and the
 * messages shown.
 */
#include "server/reconnect.h"

#include "server/servermethodsclient.h"
#include "server/servercall.h"
#include "server/session.h"

#include "platform/dsclient/dsconnection.h"
#include "platform/os/waits.h"
#include "support/recordingserver.h"
#include "support/scriptedmessages.h"

#include <gtest/gtest.h>

#include <QTest>

#include <atomic>
#include <memory>
#include <thread>
#include <vector>

using dsclient::DSConnection;
using testsupport::RecordingServer;

namespace {

// The expected text of the connection-failure message, compared verbatim with what the message box
// shows.
const QString kMessage = QStringLiteral("Bağlantı Kurulamıyor Lütfen Tekrar Deneyin ...!");

// Records each requested wait instead of waiting; a hook may act at a given wait.
class RecordedWaits {
public:
    explicit RecordedWaits(std::function<void(int count)> atWait = {}) : m_atWait(std::move(atWait))
    {
        // The handler captures this, so it must be cleared before the object dies, which the
        // destructor does.
        waits::SetHandler([this](int ms) {
            m_waits.push_back(ms);
            // The hook runs after the wait is stored, so the first pause passes a count of 1.
            if (m_atWait)
                m_atWait(int(m_waits.size()));
        });
    }
    ~RecordedWaits() { waits::SetHandler({}); }
    const std::vector<int>& waits() const { return m_waits; }

private:
    std::function<void(int)> m_atWait;
    std::vector<int> m_waits;
};

void PointAt(DSConnection& connection, int port)
{
    connection.setHostName(QStringLiteral("127.0.0.1"));
    connection.setPort(QString::number(port));
    connection.setConnectTimeoutMs(1000);
}

} // namespace

// Opening costs nothing; a call that cannot reach the server is tried eleven
// times, half a second apart, then reported once by the call frame.
TEST(ReconnectServer, ACallThatCannotConnectIsTriedElevenTimesThenReportedOnce)
{
    // Runs the whole scenario once per failure mode, giving the same mode to both failure settings
    // of the options, so only Report may show a box.
    for (const CallOptions::Failure tell : {CallOptions::Failure::HandBack, CallOptions::Failure::Report}) {
        ScriptedMessages messages;
        RecordedWaits waits;
        Session session;
        PointAt(session.connection(), testsupport::UnusedPort());

        const CallResult<QString> answer =
            CallServer(CallTarget::MainOf(session), {CallOptions::Open::Reconnect, tell, tell},
                       [](ServerMethodsClient& proxy) { return proxy.KayanYaziGetir(); });

        EXPECT_FALSE(answer);
        EXPECT_EQ(answer.failure().kind(), CallFailure::Kind::NotOpened);
        // Eleven attempts leave ten gaps, hence ten recorded waits of 500 ms each; no pause
        // follows the last attempt.
        EXPECT_EQ(waits.waits(), std::vector<int>(10, 500)); // a pause between two attempts
        const bool told = tell == CallOptions::Failure::Report;
        ASSERT_EQ(messages.count(), told ? 1 : 0);
        if (told) {
            EXPECT_EQ(messages.last().text, kMessage);
            EXPECT_EQ(messages.last().type, MsgDlgType::Error);
            EXPECT_EQ(messages.last().buttons, MsgDlgButtons(mbOK));
        }
    }
}

TEST(ReconnectServer, TheCallGoesOutOnceTheServerIsThere)
{
    const int port = testsupport::UnusedPort();
    std::unique_ptr<RecordingServer> server;
    ScriptedMessages messages;
    // The server comes up during the third pause.
    RecordedWaits waits([&](int count) {
        // Starting the server inside the third pause lets the fourth attempt connect, so exactly
        // three waits are recorded.
        if (count == 3)
            server = std::make_unique<RecordingServer>(port);
    });
    Session session;
    PointAt(session.connection(), port);

    // Empty options still reconnect, as the recorded waits show.
    const CallResult<QString> answer = CallServer(CallTarget::MainOf(session), {},
                                                  [](ServerMethodsClient& proxy) { return proxy.EchoString("x"); });
    ASSERT_TRUE(answer);
    EXPECT_EQ(*answer, "x");
    EXPECT_EQ(waits.waits().size(), 3u);
    EXPECT_EQ(messages.count(), 0);
    EXPECT_EQ(server->requests("EchoString").size(), 1u) << "no call of its own to open the connection";
}

// A call that went out is never sent again, whatever became of its answer.
TEST(ReconnectServer, ACallThatWentOutIsNeverRepeated)
{
    RecordingServer server;
    server.enqueue("KayanYaziGetir", testsupport::ScriptedAnswer::Closing(testsupport::ScriptedAnswer::Ending::CloseWithoutAnswer));
    ScriptedMessages messages;
    RecordedWaits waits;
    Session session;
    PointAt(session.connection(), server.port());

    const CallResult<QString> answer = CallServer(CallTarget::MainOf(session), CallOptions::Quiet(),
                                                  [](ServerMethodsClient& proxy) { return proxy.KayanYaziGetir(); });
    // The server read the request and closed without answering, so the result is Broken, and the
    // empty wait list shows the reconnect loop never started.
    EXPECT_EQ(answer.failure().kind(), CallFailure::Kind::Broken);
    EXPECT_EQ(server.requests("KayanYaziGetir").size(), 1u);
    EXPECT_TRUE(waits.waits().empty());
}

TEST(ReconnectServer, AWorkerHandsTheMessageToTheMainThreadAndWaits)
{
    ScriptedMessages messages;
    RecordedWaits waits;
    std::atomic<bool> finished{false};
    // Starts true, so a false value can only come from the call; it is read after join, which
    // orders the worker's write before the read.
    bool answered = true;
    Session session;
    PointAt(session.connection(), testsupport::UnusedPort());
    const CallTarget target = CallTarget::CloneOf(session);
    std::thread worker([&] {
        answered = CallServer(target, {}, [](ServerMethodsClient& proxy) { return proxy.KayanYaziGetir(); }).ok();
        finished = true;
    });
    // The main thread's event loop answers the hand-over.
    QTRY_VERIFY_WITH_TIMEOUT(finished.load(), 30000);
    worker.join();
    EXPECT_FALSE(answered);
    ASSERT_EQ(messages.count(), 1);
    EXPECT_EQ(messages.last().text, kMessage);
}
