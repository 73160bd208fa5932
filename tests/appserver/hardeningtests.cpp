// The reference server's transport against hostile and careless clients:
// bodies past the limit in any transfer encoding, answers multiplied by byte
// ranges, connections that stall, parameters that would forge log lines.
#include "runningserver.h"

#include "calllog.h"
#include "server/methodcatalogue.h"

#include <QElapsedTimer>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <vector>

using namespace testkit;

namespace {

const std::string kEcho = "/datasnap/rest/TServerMethods1/EchoString";

// A connection that sends what it is given and then says nothing more.
class SilentConnection {
public:
    SilentConnection(int port, const std::string& sent)
    {
        m_fd = ::socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_port = htons(uint16_t(port));
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        m_connected = ::connect(m_fd, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0 &&
                      ::send(m_fd, sent.data(), sent.size(), MSG_NOSIGNAL) == ssize_t(sent.size());
    }
    ~SilentConnection() { ::close(m_fd); }
    bool connected() const { return m_connected; }

private:
    int m_fd = -1;
    bool m_connected = false;
};

TEST(AppServerHardening, ManyByteRangesAreRefusedNotMultiplied)
{
    RunningServer s;
    httplib::Client http("127.0.0.1", s.port());
    std::string ranges = "bytes=0-";
    for (int i = 0; i < 500; ++i)
        ranges += ",0-";
    const auto res = http.Post("/datasnap/rest/TServerMethods1/StokAraGetir", {{"Range", ranges}},
                               R"({"_parameters":["FREN",null]})", "application/json");
    ASSERT_TRUE(res);
    EXPECT_EQ(res->status, 416);
    EXPECT_LT(res->body.size(), 1000u);
}

TEST(AppServerHardening, AChunkedBodyPastTheLimitIsRefusedWhileASmallOneIsServed)
{
    RunningServer s;
    httplib::Client http("127.0.0.1", s.port());
    const std::string block(64 * 1024, ' ');
    size_t sent = 0;
    const auto large = http.Post(kEcho.c_str(),
                                 [&](size_t, httplib::DataSink& sink) {
                                     if (sent >= 64 * 1024 * 1024) { // far past the limit of 8 MB
                                         sink.done();
                                         return true;
                                     }
                                     sent += block.size();
                                     return sink.write(block.data(), block.size());
                                 },
                                 "application/json");
    // Refused with 413, or the connection closed on the client while it still sent.
    EXPECT_TRUE(!large || large->status == 413) << large->status;
    EXPECT_LT(sent, size_t(64 * 1024 * 1024)) << "the server read the whole body";

    bool once = false;
    httplib::Client again("127.0.0.1", s.port());
    const auto small = again.Post(kEcho.c_str(),
                                  [&](size_t, httplib::DataSink& sink) {
                                      if (once) {
                                          sink.done();
                                          return true;
                                      }
                                      once = true;
                                      const std::string body = R"({"_parameters":["Merhaba"]})";
                                      return sink.write(body.data(), body.size());
                                  },
                                  "application/json");
    ASSERT_TRUE(small);
    EXPECT_EQ(small->status, 200);
    EXPECT_NE(small->body.find("Merhaba"), std::string::npos);
}

TEST(AppServerHardening, SlowAndHalfSentConnectionsDoNotStarveACall)
{
    RunningServer s;
    std::vector<std::unique_ptr<SilentConnection>> stalled;
    for (int i = 0; i < 64; ++i) {
        // Headers that never end, a body that never comes, and idle connections.
        const std::string sent = i % 3 == 0 ? "POST " + kEcho + " HTTP/1.1\r\nHost: x\r\n"
                               : i % 3 == 1 ? "POST " + kEcho + " HTTP/1.1\r\nHost: x\r\nContent-Length: 100\r\n\r\n{"
                                            : std::string();
        stalled.push_back(std::make_unique<SilentConnection>(s.port(), sent));
        ASSERT_TRUE(stalled.back()->connected());
    }
    // A normal call is answered at once; the client gives it a few seconds.
    httplib::Client http("127.0.0.1", s.port());
    http.set_connection_timeout(5);
    http.set_read_timeout(5);
    const auto res = http.Post(kEcho.c_str(), R"({"_parameters":["Merhaba"]})", "application/json");
    ASSERT_TRUE(res) << "the call was not answered beside 64 stalled connections";
    EXPECT_EQ(res->status, 200);
}

// Seconds until the server closed a connection that sends `request` a byte
// every 100 ms; the whole request would take far longer.
double secondsUntilClosed(int port, const std::string& request)
{
    const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(uint16_t(port));
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    if (::connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0) {
        ::close(fd);
        return -1;
    }
    QElapsedTimer clock;
    clock.start();
    for (size_t sent = 0; clock.elapsed() < 30000;) {
        if (sent < request.size() && ::send(fd, request.data() + sent++, 1, MSG_NOSIGNAL) != 1)
            break;
        pollfd p{fd, POLLIN, 0};
        char byte;
        if (::poll(&p, 1, 100) == 1 && ::recv(fd, &byte, 1, MSG_DONTWAIT) <= 0)
            break;
    }
    ::close(fd);
    return clock.elapsed() / 1000.0;
}

// Each phase of a request has a deadline from its start: a client that keeps
// sending a byte now and then is still cut off.
TEST(AppServerHardening, ATrickleCannotStretchADeadline)
{
    appserver::http::Limits limits;
    limits.idle = std::chrono::milliseconds(1000);
    limits.header = std::chrono::milliseconds(1000);
    limits.body = std::chrono::milliseconds(1000);
    RunningServer s(limits);
    const std::string head = "POST " + kEcho + " HTTP/1.1\r\nHost: x\r\nContent-Length: 400\r\n";
    struct Case { const char* what; std::string sent; };
    const Case cases[] = {
        {"nothing sent", std::string()},
        {"headers a byte at a time", head + "X-Slow: " + std::string(300, 'x')},
        {"the body a byte at a time", head + "\r\n{\"_parameters\":[\"" + std::string(380, 'x')},
    };
    for (const Case& c : cases) {
        const double seconds = secondsUntilClosed(s.port(), c.sent);
        EXPECT_GE(seconds, 0.0) << c.what;
        // The headers' and the body's deadlines follow each other; sending
        // everything would take 30 s or more.
        EXPECT_LT(seconds, 10.0) << c.what;
    }
}

TEST(AppServerHardening, ALineBreakInAParameterCannotForgeALogLine)
{
    const catalogue::Method* method = catalogue::FindMethod("StokAraGetir");
    ASSERT_NE(method, nullptr);
    const QString forged = QStringLiteral("FREN\n12:00:00.000 127.0.0.1 SepetHepsiniSil(bilgi=null)\r\x1b[2K\u202e");
    const QString line = appserver::CallLogLine(*method, QJsonArray{forged, QJsonValue()});
    EXPECT_EQ(line, QStringLiteral("StokAraGetir(kod=\"FREN\\n12:00:00.000 127.0.0.1 SepetHepsiniSil(bilgi=null)"
                                   "\\r\\u001b[2K\\u202e\", bilgi=null)"));
}

} // namespace
