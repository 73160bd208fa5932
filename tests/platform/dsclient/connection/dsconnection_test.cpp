/*
 * Checks DSConnection against a RecordingServer over TLS. A call posts its inputs as "_parameters"
 * to TServerMethods1/<name> and reads back a result array whose last element is the return value.
 * Opening sends nothing, so the first call is the first contact. Each transport or answer fault
 * becomes a ServerCallError of a given kind that also closes the session; only a server's own
 * error leaves it open. One kept-alive connection is shared with clones and never used to resend a
 * call. The session from the login answer rides on later calls.
 */
#include "platform/dsclient/callbackchannel.h"
#include "platform/dsclient/dsconnection.h"
#include "platform/dsclient/servercallerror.h"
#include "platform/http/trust.h"
#include "support/recordingserver.h"
#include "support/testcertificates.h"

#include <gtest/gtest.h>

#include <QJsonDocument>
#include <QJsonObject>

using dsclient::DSConnection;
using dsclient::ServerCallError;
using testsupport::RecordingServer;
using testsupport::ScriptedAnswer;
using Kind = ServerCallError::Kind;
using Ending = ScriptedAnswer::Ending;

namespace {

std::unique_ptr<DSConnection> ConnectionTo(int port)
{
    auto connection = std::make_unique<DSConnection>();
    connection->setHostName(QStringLiteral("127.0.0.1"));
    connection->setPort(QString::number(port));
    // The timeouts are short enough for failing cases to end quickly and long enough for a normal
    // answer.
    connection->setConnectTimeoutMs(2000);
    connection->setResponseTimeoutMs(5000);
    return connection;
}

// Runs the action and returns the kind of the ServerCallError it throws, also demanding a message
// longer than ten characters.
template <typename Action>
ServerCallError::Kind FailureOf(Action action)
{
    try {
        action();
    } catch (const ServerCallError& error) {
        EXPECT_GT(std::strlen(error.what()), 10u);
        return error.kind();
    }
    ADD_FAILURE() << "no ServerCallError";
    // This is returned only after the failure is recorded, so the caller's comparison still has a
    // value.
    return Kind::Cancelled;
}

QJsonObject BodyOf(const testsupport::RecordedRequest& request)
{
    return QJsonDocument::fromJson(QByteArray::fromStdString(request.body)).object();
}

} // namespace

TEST(DSConnection, CarriesTheDriverParameters)
{
    DSConnection connection;
    EXPECT_EQ(connection.parameter("DriverName"), "DataSnap");
    EXPECT_EQ(connection.parameter("CommunicationProtocol"), "tcp/ip");
    EXPECT_EQ(connection.parameter("DatasnapContext"), "datasnap/");
    EXPECT_EQ(connection.parameter("DSProxyPort"), "8090");
    EXPECT_FALSE(connection.loginPrompt());
    EXPECT_FALSE(connection.isOpen());

    connection.setHostName("b2b.example.test");
    connection.setPort("9191");
    connection.setResponseTimeoutMs(777);
    // A clone carries the parameters and timeouts. The REST address uses https unless encryption
    // is switched off.
    const auto copy = connection.clone();
    EXPECT_EQ(copy->parameters(), connection.parameters());
    EXPECT_EQ(copy->responseTimeoutMs(), 777);
    EXPECT_EQ(copy->restBaseUrl(), "https://b2b.example.test:9191/datasnap/rest/");
    connection.setEncrypted(false); // plain HTTP only where it is written out
    EXPECT_EQ(connection.restBaseUrl(), "http://b2b.example.test:9191/datasnap/rest/");
}

TEST(DSConnection, SendsInputsInOrderAndReadsOutputsThenResult)
{
    RecordingServer server;
    server.enqueue("ResimVer5", ScriptedAnswer::Json(R"({"result":[1234,"QUJD"]})"));
    auto connection = ConnectionTo(server.port());

    connection->open();
    ASSERT_TRUE(connection->isOpen());
    const auto result = connection->call("ResimVer5", QJsonArray{77, "Ş metin", QJsonValue::Null, 2.5});

    // For [1234,"QUJD"], count is 2, value(0) is the output 1234, and returnValue() is the last
    // element, "QUJD".
    EXPECT_EQ(result.count(), 2);
    EXPECT_EQ(result.value(0).toInteger(), 1234);
    EXPECT_EQ(result.returnValue().toString(), "QUJD");
    const auto calls = server.requests("ResimVer5");
    ASSERT_EQ(calls.size(), 1u);
    EXPECT_EQ(calls[0].httpMethod, "POST");
    EXPECT_EQ(calls[0].path, "/datasnap/rest/TServerMethods1/ResimVer5");
    EXPECT_EQ(BodyOf(calls[0]).value("_parameters").toArray(), (QJsonArray{77, "Ş metin", QJsonValue::Null, 2.5}));
}

// Opening costs no round trip; a peer that cannot be reached, verified or
// understood shows with the first call.
TEST(DSConnection, TheFirstCallFailsAgainstPeersThatCannotBeReachedOrTrusted)
{
    struct Case {
        const char* what;
        int port;
        Kind expected;
    };
    // A peer that accepts but never speaks and one that speaks plain HTTP both count as refused
    // within the 300 ms connect timeout.
    testsupport::SilentPeer silent;
    RecordingServer plain(0, RecordingServer::Transport::Plain);
    RecordingServer html;
    html.setDefault("EchoString", ScriptedAnswer::Html());
    const Case cases[] = {
        {"nobody listens", testsupport::UnusedPort(), Kind::ConnectionRefused},
        {"a silent peer", silent.port(), Kind::ConnectionRefused},
        {"a peer without TLS", plain.port(), Kind::ConnectionRefused},
        {"a page that is no answer", html.port(), Kind::BadAnswer},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        auto connection = ConnectionTo(c.port);
        connection->setConnectTimeoutMs(300);
        connection->open();
        // open() succeeds even with nobody listening; the failed call then closes the connection.
        EXPECT_TRUE(connection->isOpen());
        EXPECT_EQ(FailureOf([&] { connection->call("EchoString", {"x"}); }), c.expected);
        EXPECT_FALSE(connection->isOpen());
    }
    // The TLS handshake fails before any request leaves the client.
    EXPECT_TRUE(plain.requests().empty()) << "nothing goes out unencrypted";

    // A server whose certificate no trusted authority vouches for hears nothing.
    RecordingServer server;
    // Trust is switched to another authority for this check only. It is restored right after the
    // call, so later tests still trust the test authority. The call opens the connection by
    // itself.
    ASSERT_TRUE(http::TrustAuthorityFile(testsupport::OtherAuthority()));
    auto connection = ConnectionTo(server.port());
    const Kind kind = FailureOf([&] { connection->call("EchoString", {"x"}); });
    testsupport::TrustTestAuthority();
    EXPECT_EQ(kind, Kind::Certificate);
    EXPECT_TRUE(server.requests().empty());
}

TEST(DSConnection, EveryFaultyAnswerEndsInAClearError)
{
    struct Case {
        const char* name;
        ScriptedAnswer answer;
        Kind expected;
    };
    // "too slow" waits 5000 ms against the 300 ms response timeout set below. A 500 status with an
    // HTML body is a bad answer, not a server error.
    const std::vector<Case> cases = {
        {"closes mid-answer", ScriptedAnswer::Closing(Ending::CloseMidAnswer, R"({"result":["a long enough answer"]})"),
         Kind::ConnectionDropped},
        {"answers HTML", ScriptedAnswer::Html(), Kind::BadAnswer},
        {"truncated JSON", ScriptedAnswer::Json(R"({"result":[{"table":[["A",6)"), Kind::BadAnswer},
        {"result is no array", ScriptedAnswer::Json(R"({"result":{"a":1}})"), Kind::BadAnswer},
        {"neither result nor error", ScriptedAnswer::Json(R"({"ok":true})"), Kind::BadAnswer},
        {"error status with HTML", ScriptedAnswer::Json("<h1>Internal Server Error</h1>", 500), Kind::BadAnswer},
        {"too slow", ScriptedAnswer::Delayed(R"({"result":[1]})", 5000), Kind::Stalled},
        {"server error", ScriptedAnswer::Error("Sepet kilitli"), Kind::ServerError},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        RecordingServer server;
        server.enqueue("SepetVer2", c.answer);
        auto connection = ConnectionTo(server.port());
        connection->setResponseTimeoutMs(300);
        connection->open();
        EXPECT_EQ(FailureOf([&] { connection->call("SepetVer2", {1}); }), c.expected);
        // Only a server's own error leaves the session standing.
        EXPECT_EQ(connection->isOpen(), c.expected == Kind::ServerError);
        // Exactly one request is expected per case, so no failure leads to a repeat.
        EXPECT_EQ(server.requests("SepetVer2").size(), 1u);
    }
}

TEST(DSConnection, AnEndlessOrHugeAnswerIsStoppedAtTheLimitWithAClearMessage)
{
    for (const Ending ending : {Ending::Endless, Ending::Huge}) {
        RecordingServer server;
        server.enqueue("SepetVer2", ScriptedAnswer::Closing(ending));
        auto connection = ConnectionTo(server.port());
        // The two-minute timeout leaves the size limit, 268435456 bytes or 256 MiB, as the only
        // thing that can stop the answer.
        connection->setResponseTimeoutMs(120000);
        connection->open();
        try {
            connection->call("SepetVer2", {1});
            ADD_FAILURE() << "the answer was taken";
        } catch (const ServerCallError& error) {
            EXPECT_EQ(error.kind(), Kind::BadAnswer);
            EXPECT_NE(std::string(error.what()).find("the answer is larger than 268435456 bytes"), std::string::npos)
                << error.what();
        }
    }
}

TEST(DSConnection, ServerErrorTextReachesTheCaller)
{
    RecordingServer server;
    server.enqueue("SepetEkle2", ScriptedAnswer::Error("Stok kartı bulunamadı"));
    auto connection = ConnectionTo(server.port());
    try {
        connection->call("SepetEkle2", {});
        FAIL();
    } catch (const ServerCallError& error) {
        // The server's message text arrives unchanged.
        EXPECT_EQ(error.serverText(), QStringLiteral("Stok kartı bulunamadı"));
    }
}

// Calls, clones and a connection opened again reuse one kept-alive connection.
TEST(DSConnection, KeepsItsConnectionAliveAndSharesItWithItsClones)
{
    RecordingServer server;
    auto connection = ConnectionTo(server.port());
    connection->open();
    connection->call("KargoVer");
    connection->call("TeslimVer");
    const auto clone = connection->clone();
    EXPECT_FALSE(clone->isOpen());
    // The clone is not open after cloning; its call opens it. The clone's call, and the original's
    // call after close(), still travel on the same socket.
    clone->call("KargoVer");  // opens by itself
    connection->close();
    EXPECT_FALSE(connection->isOpen());
    connection->call("KargoVer");

    const auto all = server.requests();
    ASSERT_EQ(all.size(), 4u);
    for (const auto& request : all)
        EXPECT_EQ(request.connectionId, all[0].connectionId) << request.key;
    // Opening sends no EchoString of its own, so only the four calls were recorded.
    EXPECT_TRUE(server.requests("EchoString").empty()) << "no call of its own to open";
}

// The order must never be placed twice: the server reads the call on the kept-alive
// connection and closes it without answering. A client that silently repeats the
// request on a fresh connection would deliver it a second time.
TEST(DSConnection, ACallIsNeverSentTwiceWhenItsKeptAliveConnectionDies)
{
    RecordingServer server;
    server.enqueue("SiparisKaydet", ScriptedAnswer::Closing(Ending::CloseWithoutAnswer));
    auto connection = ConnectionTo(server.port());
    connection->call("KargoVer"); // the connection is kept alive

    // The server reads this call and closes without answering. The client must report the drop
    // rather than resend.
    EXPECT_EQ(FailureOf([&] { connection->call("SiparisKaydet", {1, 2}); }), Kind::ConnectionDropped);

    const auto calls = server.requests("SiparisKaydet");
    ASSERT_EQ(calls.size(), 1u);
    // The same connection id as KargoVer shows the call went out on the kept-alive connection.
    EXPECT_EQ(calls[0].connectionId, server.requests("KargoVer").at(0).connectionId);
    EXPECT_FALSE(connection->isOpen());

    // The connection opens again for the next call.
    server.enqueue("SiparisKaydet", ScriptedAnswer::Json(R"({"result":[true]})"));
    EXPECT_TRUE(connection->call("SiparisKaydet", {1, 2}).returnValue().toBool());
    EXPECT_EQ(server.requests("SiparisKaydet").size(), 2u);
}

TEST(DSConnection, RefusesNamesThatAreNoIdentifiers)
{
    DSConnection connection;
    // A name with a path segment or a space is refused with std::invalid_argument; the connection
    // here has no host set.
    EXPECT_THROW(connection.call("../DSAdmin/x", {}), std::invalid_argument);
    EXPECT_THROW(connection.call("Kargo Ver", {}), std::invalid_argument);
}

// The session the login check hands out goes with every later call of that
// login: on the connection, on its clones and on the callback channel.
TEST(DSConnection, TheLoginsSessionGoesWithEveryCallItsClonesAndTheChannel)
{
    RecordingServer server;
    ScriptedAnswer login = ScriptedAnswer::Json(R"({"result":[null]})");
    login.pragma = "dssession=4f2a9c,dssessionexpires=86400000";
    server.enqueue("BuyukGetir", login);
    ScriptedAnswer unrelated = ScriptedAnswer::Json(R"({"result":[null]})");
    unrelated.pragma = "no-cache";
    server.enqueue("KargoVer", unrelated);
    const std::string kChannel = "DSAdmin/ConsumeClientChannel";
    server.setHold(kChannel, 20000);
    server.setDefault(kChannel, ScriptedAnswer::Json(R"({"result":[null]})"));

    auto connection = ConnectionTo(server.port());
    connection->call("EchoString", {"önce"});
    connection->call("BuyukGetir", {"MAKINE"});
    connection->call("KargoVer", {});
    connection->call("SepetVer2", {3});
    connection->clone()->call("OncekiSiparisler", {3});
    // The settings are taken from the connection after the login, so the channel inherits its
    // session.
    dsclient::CallbackChannel channel(
        dsclient::CallbackChannel::settingsFor(*connection, QStringLiteral("Morvilo"), QStringLiteral("MorviloId")));
    struct Quiet : dsclient::NamedCallback {
        Quiet() : NamedCallback(QStringLiteral("Morvilo")) {}
        QJsonValue Execute(const QJsonValue&) override { return true; }
    };
    channel.registerCallback(std::make_shared<Quiet>());
    ASSERT_TRUE(server.waitForRequests(kChannel, 1));

    EXPECT_EQ(server.requests("EchoString").front().pragma, "");
    EXPECT_EQ(server.requests("BuyukGetir").back().pragma, "");
    for (const char* key : {"KargoVer", "SepetVer2", "OncekiSiparisler"})
        EXPECT_EQ(server.requests(key).back().pragma, "dssession=4f2a9c") << key;
    EXPECT_EQ(server.requests(kChannel).front().pragma, "dssession=4f2a9c");
}
