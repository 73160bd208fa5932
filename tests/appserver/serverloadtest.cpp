// The reference server as a process of its own under the channel's full
// load: 10,000 clients hold their long polls, 1,000 clients trickle a request
// a byte a second, and 32 dealers search the stock beside them. Nothing is
// refused, every search is answered, and one notification reaches all 10,000.
#include "runningserver.h"

#include <QElapsedTimer>
#include <QProcess>

#include <algorithm>
#include <atomic>
#include <mutex>

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <sys/epoll.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <unistd.h>

using namespace testkit;

namespace {

constexpr int kChannelClients = 10000;
constexpr int kSlowClients = 1000;
constexpr int kSearchers = 32;
constexpr int kSearches = 10;

// velkora-appserver serving a fresh copy of the demo database on a free port.
class ServerProcess {
public:
    ServerProcess()
    {
        m_file = m_dir.path() + "/demo.db";
        QFile::copy(SeededTemplate(), m_file);
        m_process.setProcessChannelMode(QProcess::SeparateChannels);
        m_process.setStandardErrorFile(QProcess::nullDevice());
        // The channel's clients all come from here, on one session: the
        // limits for callers without a login are raised to let them in.
        m_process.start(VELKORA_APPSERVER_BINARY,
                        {"serve", "--db", m_file, "--port", "0", "--channel-clients-per-minute", "100000",
                         "--channel-clients-per-session", "100000"});
        m_process.waitForStarted(10000);
        for (int i = 0; i < 300 && !m_process.canReadLine(); ++i)
            m_process.waitForReadyRead(100);
        m_port = m_process.readLine().trimmed().toInt();
    }
    ~ServerProcess()
    {
        m_process.terminate();
        m_process.waitForFinished(10000);
    }
    int port() const { return m_port; }
    const QString& file() const { return m_file; }
    // A line of /proc/<pid>/status, as a number ("Threads", "VmRSS" in kB).
    long status(const char* field) const
    {
        QFile f(QString("/proc/%1/status").arg(m_process.processId()));
        if (!f.open(QIODevice::ReadOnly))
            return -1;
        for (const QByteArray& line : f.readAll().split('\n')) {
            if (line.startsWith(QByteArray(field) + ':'))
                return line.mid(qsizetype(strlen(field)) + 1).trimmed().split(' ').at(0).toLong();
        }
        return -1;
    }

private:
    QTemporaryDir m_dir;
    QString m_file;
    QProcess m_process;
    int m_port = -1;
};

int registeredClients(int port)
{
    httplib::Client http("127.0.0.1", port);
    const auto res = http.Get("/velkora/clients");
    return res ? QJsonDocument::fromJson(QByteArray::fromStdString(res->body)).object().value("clients").toInt() : -1;
}

// Many raw connections driven by one epoll loop on the test's thread.
class RawClients {
public:
    struct Client {
        int fd = -1;
        std::string request; // what it sends (all at once, or a byte at a time)
        size_t sent = 0;
        std::string received;
        bool closed = false;
    };

    RawClients() : m_epoll(::epoll_create1(0)) {}
    ~RawClients()
    {
        for (const Client& c : m_clients)
            ::close(c.fd);
        ::close(m_epoll);
    }

    // Opens `count` connections in bursts the listen backlog takes; false
    // when one was refused.
    bool connect(int port, int count, const std::function<std::string(int)>& request)
    {
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_port = htons(uint16_t(port));
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        for (int i = 0; i < count; ++i) {
            Client c;
            c.fd = ::socket(AF_INET, SOCK_STREAM, 0);
            if (c.fd < 0 || ::connect(c.fd, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0) {
                ++m_refused;
                if (c.fd >= 0)
                    ::close(c.fd);
                continue;
            }
            const int one = 1;
            ::setsockopt(c.fd, IPPROTO_TCP, TCP_NODELAY, &one, sizeof one);
            ::fcntl(c.fd, F_SETFL, O_NONBLOCK);
            c.request = request(i);
            epoll_event e{};
            e.events = EPOLLIN | EPOLLRDHUP;
            e.data.u64 = m_clients.size();
            ::epoll_ctl(m_epoll, EPOLL_CTL_ADD, c.fd, &e);
            m_clients.push_back(std::move(c));
        }
        return m_refused == 0;
    }

    // Sends every client's whole request.
    void sendAll()
    {
        for (Client& c : m_clients)
            send(c, c.request.size() - c.sent);
    }
    // Sends one more byte of every client's request.
    void sendByte()
    {
        for (Client& c : m_clients)
            send(c, 1);
    }

    // Reads what has come within `waitMs`.
    void pump(int waitMs)
    {
        epoll_event events[256];
        const int n = ::epoll_wait(m_epoll, events, 256, waitMs);
        for (int i = 0; i < n; ++i) {
            Client& c = m_clients[events[i].data.u64];
            char buffer[4096];
            for (;;) {
                const ssize_t got = ::recv(c.fd, buffer, sizeof buffer, 0);
                if (got > 0) {
                    c.received.append(buffer, size_t(got));
                    continue;
                }
                if (got == 0 || (errno != EAGAIN && errno != EWOULDBLOCK)) {
                    c.closed = true;
                    ::epoll_ctl(m_epoll, EPOLL_CTL_DEL, c.fd, nullptr);
                }
                break;
            }
        }
    }

    std::vector<Client>& clients() { return m_clients; }
    int refused() const { return m_refused; }

private:
    void send(Client& c, size_t bytes)
    {
        bytes = std::min(bytes, c.request.size() - c.sent);
        if (c.closed || bytes == 0)
            return;
        const ssize_t n = ::send(c.fd, c.request.data() + c.sent, bytes, MSG_NOSIGNAL);
        if (n > 0)
            c.sent += size_t(n);
    }

    int m_epoll;
    std::vector<Client> m_clients;
    int m_refused = 0;
};

// The registering poll of channel client i, on the login session `session`.
std::string pollRequest(int i, const std::string& session)
{
    const std::string body = R"({"_parameters":[""]})";
    return "POST /datasnap/rest/DSAdmin/ConsumeClientChannel/Morvilo/MorviloId/Morvilo//client-" + std::to_string(i) +
           " HTTP/1.1\r\nHost: 127.0.0.1\r\nContent-Type: application/json\r\nPragma: dssession=" + session +
           "\r\nContent-Length: " + std::to_string(body.size()) + "\r\n\r\n" + body;
}

// The body of the first whole answer in `received`; nothing while it is incomplete.
std::optional<std::string> firstAnswerBody(const std::string& received)
{
    const size_t end = received.find("\r\n\r\n");
    if (end == std::string::npos)
        return std::nullopt;
    const size_t at = received.find("Content-Length: ");
    if (at == std::string::npos || at > end)
        return std::nullopt;
    const size_t length = std::stoul(received.substr(at + 16));
    if (received.size() < end + 4 + length)
        return std::nullopt;
    return received.substr(end + 4, length);
}

double percentile(std::vector<qint64> micros, int p)
{
    if (micros.empty())
        return -1;
    std::sort(micros.begin(), micros.end());
    return micros[std::min(micros.size() - 1, micros.size() * size_t(p) / 100)] / 1000.0;
}

TEST(AppServerLoad, TenThousandChannelClientsBesideSlowClientsAndSearchers)
{
    // The test holds 11,000 connections; the server, a process of its own, as many.
    rlimit files{};
    ::getrlimit(RLIMIT_NOFILE, &files);
    if (files.rlim_max != RLIM_INFINITY && files.rlim_max < kChannelClients + kSlowClients + 512)
        GTEST_SKIP() << "the system allows " << files.rlim_max << " open files";
    files.rlim_cur = files.rlim_max;
    ::setrlimit(RLIMIT_NOFILE, &files);

    ServerProcess server;
    ASSERT_GT(server.port(), 0);

    // One dealer's login; its session registers the channel's clients, and the
    // searchers share it.
    appserver::RegisterMachine(server.file(), "YUK", "BAYI");
    Caller login(server.port());
    const QJsonObject record = login.result("GirisDogrula", {"YUK", "BAYI", kPassword}).at(0).toObject();
    const std::string session = login.session();
    ASSERT_FALSE(session.empty());

    RawClients channel;
    ASSERT_TRUE(channel.connect(server.port(), kChannelClients, [&](int i) { return pollRequest(i, session); }))
        << channel.refused() << " refused";
    channel.sendAll();
    int registered = 0;
    for (int i = 0; i < 600 && (registered = registeredClients(server.port())) < kChannelClients; ++i)
        channel.pump(100);
    ASSERT_EQ(registered, kChannelClients);

    // A request that never ends its headers, a byte a second.
    RawClients slow;
    ASSERT_TRUE(slow.connect(server.port(), kSlowClients, [](int) {
        return "POST /datasnap/rest/TServerMethods1/EchoString HTTP/1.1\r\nHost: 127.0.0.1\r\nX-Slow: " +
               std::string(600, 'x');
    })) << slow.refused() << " refused";


    std::atomic<bool> searching{true};
    std::atomic<int> errors{0};
    std::mutex lock;
    std::vector<qint64> searches, echoes;
    std::vector<std::thread> searchers;
    for (int c = 0; c < kSearchers; ++c) {
        searchers.emplace_back([&, c] {
            Caller call(server.port());
            call.setSession(session);
            for (int r = 0; r < kSearches; ++r) {
                QElapsedTimer clock;
                clock.start();
                const QJsonObject answer = call.answer("StokAraGetir", {r % 2 ? "FILTRE" : "FREN", record});
                const qint64 took = clock.nsecsElapsed() / 1000;
                if (!answer.contains("result"))
                    ++errors;
                std::lock_guard<std::mutex> guard(lock);
                searches.push_back(took);
            }
        });
    }
    // A normal call on a new connection now and then, while the slow ones trickle.
    std::thread echo([&] {
        while (searching) {
            QElapsedTimer clock;
            clock.start();
            Caller call(server.port());
            const std::string answer = call.raw("EchoString", R"({"_parameters":["Merhaba"]})");
            const qint64 took = clock.nsecsElapsed() / 1000;
            if (answer != R"({"result":["Merhaba"]})")
                ++errors;
            {
                std::lock_guard<std::mutex> guard(lock);
                echoes.push_back(took);
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(100));
        }
    });
    std::thread trickle([&] {
        while (searching) {
            slow.sendByte();
            slow.pump(1000);
        }
    });
    for (auto& t : searchers)
        t.join();
    searching = false;
    echo.join();
    trickle.join();
    EXPECT_EQ(errors.load(), 0);
    const long threads = server.status("Threads"), rssKb = server.status("VmRSS");

    EXPECT_EQ(appserver::SendNotify(server.port(), "yenile"), kChannelClients);
    int reached = 0;
    QElapsedTimer waited;
    waited.start();
    while (reached < kChannelClients && waited.elapsed() < 60000) {
        channel.pump(200);
        reached = 0;
        for (RawClients::Client& c : channel.clients()) {
            const auto body = firstAnswerBody(c.received);
            if (body && body->find("yenile") != std::string::npos) {
                ++reached;
            } else if (body) { // a keep-alive answer: the message waits for the next poll
                c.received.clear();
                c.sent = 0;
                c.request = pollRequest(int(&c - channel.clients().data()), session);
            }
        }
        channel.sendAll();
    }
    EXPECT_EQ(reached, kChannelClients);
    EXPECT_EQ(channel.refused() + slow.refused(), 0);
    // The slow clients never stretched a normal call: generous bound, the
    // figures below are the measure.
    EXPECT_LT(percentile(echoes, 50), 1000.0);

    std::printf("load: %d channel clients, %d byte-a-second clients; stock search p50 %.1f ms, p99 %.1f ms "
                "(%zu searches); EchoString on a new connection p50 %.1f ms, p99 %.1f ms; the notification "
                "reached them all in %lld ms; server: %ld threads, %ld MB resident\n",
                kChannelClients, kSlowClients, percentile(searches, 50), percentile(searches, 99), searches.size(),
                percentile(echoes, 50), percentile(echoes, 99), waited.elapsed(), threads, rssKb / 1024);
}

} // namespace
