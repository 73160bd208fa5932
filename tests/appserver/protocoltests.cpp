// The reference server speaks the protocol in all its forms, over TLS when
// given a certificate, compresses what is worth it, and limits what callers
// without a login may do.
#include "runningserver.h"

#include "authorization.h"
#include "callbackhub.h"
#include "serverstate.h"

#include <future>

using namespace testkit;

namespace {

TEST(AppServerProtocol, TakesACallInEveryFormOfTheProtocol)
{
    RunningServer s;
    Caller call(s.port());
    const std::string echoed = R"({"result":["abc"]})";
    EXPECT_EQ(call.get("TServerMethods1/EchoString/abc"), echoed) << "GET with the parameter in the path";
    EXPECT_EQ(call.get("TServerMethods1/EchoString/abc/"), echoed) << "and a trailing slash";
    EXPECT_EQ(call.raw("EchoString/abc/", ""), echoed) << "POST with the parameter in the path";
    EXPECT_EQ(call.raw("EchoString", R"({"_parameters":["abc"]})"), echoed);
    EXPECT_EQ(call.get("TServerMethods1/EchoString/%C3%87a%C4%9F%20r%C4%B1/"), R"({"result":["Çağ rı"]})");
    EXPECT_EQ(call.get("TServerMethods1/KargolarVer/1"), call.raw("KargolarVer", R"({"_parameters":[1]})"));

    // A single complex parameter as the whole body.
    const QJsonObject login = LoginOf(s, 3, call);
    const QByteArray record = QJsonDocument(login).toJson(QJsonDocument::Compact);
    EXPECT_EQ(call.raw("SepetSayisi", record.toStdString()),
              call.raw("SepetSayisi", QJsonDocument(QJsonObject{{"_parameters", QJsonArray{login}}})
                                          .toJson(QJsonDocument::Compact).toStdString()));
    // A path parameter of the wrong kind is the caller's error.
    EXPECT_NE(call.get("TServerMethods1/KargolarVer/bir").find("error"), std::string::npos);
}

TEST(AppServerProtocol, AnswersOverAKiloByteAreCompressedWhenAsked)
{
    RunningServer s;
    httplib::Client http("127.0.0.1", s.port());
    httplib::Headers gzip{{"Accept-Encoding", "gzip"}};
    const auto big = http.Get("/datasnap/rest/TServerMethods1/BannerResimVer", gzip);
    const auto plain = http.Get("/datasnap/rest/TServerMethods1/BannerResimVer");
    ASSERT_TRUE(big && plain);
    ASSERT_GT(plain->body.size(), 1024u);
    // httplib decodes it; the header says it came compressed.
    EXPECT_EQ(big->get_header_value("Content-Encoding"), "gzip");
    EXPECT_EQ(big->body, plain->body);
    EXPECT_EQ(plain->get_header_value("Content-Encoding"), "");
    const auto small = http.Get("/datasnap/rest/TServerMethods1/EchoString/abc", gzip);
    EXPECT_EQ(small->get_header_value("Content-Encoding"), "");
}

TEST(AppServerProtocol, OverTlsAPeerMustTrustItsAuthority)
{
    RunningServer::Options options;
    options.tls = true;
    RunningServer s(options);
    Caller trusting(s.port(), nullptr, s.authority());
    EXPECT_EQ(trusting.get("TServerMethods1/EchoString/abc"), R"({"result":["abc"]})");

    // Plain HTTP on that port gets nothing; another authority's client refuses the server.
    httplib::Client plain("127.0.0.1", s.port());
    plain.set_read_timeout(5);
    EXPECT_FALSE(plain.Get("/datasnap/rest/TServerMethods1/EchoString/abc"));
    QTemporaryDir other;
    Caller distrusting(s.port(), nullptr, appserver::MakeCertificates(other.path()).authority);
    EXPECT_EQ(distrusting.get("TServerMethods1/EchoString/abc"), "<no answer>");
}

// Requests sent without a login and the channel's clients come in limited numbers.
TEST(AppServerProtocol, CallersWithoutALoginAreLimited)
{
    RunningServer::Options options;
    options.callers.mailRequestsPerHour = 3;
    options.callers.channelClientsPerMinute = 6;
    options.callers.channelClientsPerSession = 2;
    RunningServer s(options);

    QJsonArray request{"M1", "Şifre Değiştirme İsteği"};
    for (int i = 0; i < 14; ++i)
        request.append("x");
    Caller mailer(s.port());
    for (int i = 0; i < 3; ++i)
        EXPECT_TRUE(mailer.answer("MailGonserCari", request).contains("result")) << i;
    EXPECT_TRUE(mailer.answer("MailGonserCari", request).contains("error")) << "the fourth within the hour";
    Caller another(s.port(), "127.0.0.2");
    EXPECT_TRUE(another.answer("MailGonserCari", request).contains("result")) << "another address";

    // A channel client registers with a live session only.
    Caller dealer(s.port());
    LoginOf(s, 3, dealer);
    const auto registerClient = [&](const std::string& token, const std::string& session) {
        httplib::Client http("127.0.0.1", s.port());
        http.set_read_timeout(60);
        httplib::Headers headers;
        if (!session.empty())
            headers.emplace("Pragma", "dssession=" + session);
        return http.Post(("/datasnap/rest/DSAdmin/ConsumeClientChannel/Morvilo/MorviloId/Morvilo//" + token).c_str(),
                         headers, R"({"_parameters":[""]})", "application/json");
    };
    const auto withoutSession = registerClient("t0", "");
    ASSERT_TRUE(withoutSession);
    EXPECT_EQ(withoutSession->status, 403);
    EXPECT_EQ(s.server().state().callbacks().clientCount(), 0);

    // Two clients of one session stand; a third drops the one that polled least recently.
    auto first = std::async(std::launch::async, [&] { return registerClient("t1", dealer.session()); });
    for (int i = 0; i < 200 && s.server().state().callbacks().clientCount() < 1; ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    auto second = std::async(std::launch::async, [&] { return registerClient("t2", dealer.session()); });
    for (int i = 0; i < 200 && s.server().state().callbacks().clientCount() < 2; ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    auto third = std::async(std::launch::async, [&] { return registerClient("t3", dealer.session()); });
    ASSERT_EQ(first.wait_for(std::chrono::seconds(30)), std::future_status::ready);
    const auto dropped = first.get();
    ASSERT_TRUE(dropped);
    EXPECT_NE(dropped->body.find("\"close\":true"), std::string::npos) << dropped->body;
    EXPECT_EQ(s.server().state().callbacks().clientCount(), 2);

    // Registrations from one address come at most six a minute: four so far
    // (the refused one among them), two more, then no more.
    int refused = 0;
    for (int i = 0; i < 4; ++i) {
        const auto r = registerClient("t" + std::to_string(10 + i), "not-a-session");
        refused += r && r->status == 429;
    }
    EXPECT_EQ(refused, 2);
    appserver::SendNotify(s.port(), "bitti");
    second.wait();
    third.wait();
}

} // namespace
