#include "appserver.h"

#include "callbackhub.h"
#include "handlers.h"
#include "serverstate.h"
#include "webpages.h"

#include <httplib.h>

#include <QDateTime>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <limits>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>

namespace appserver {
namespace {

// "HH:mm:ss.zzz " in local time for the call log. The local offset is looked
// up once a minute: asking for local time on every call reads the time zone
// file each time, which costs more than the whole call.
QString LogClock()
{
    using namespace std::chrono;
    static std::atomic<qint64> offsetMs{0};
    static std::atomic<qint64> offsetTakenAt{std::numeric_limits<qint64>::min()};
    const qint64 nowMs = duration_cast<milliseconds>(system_clock::now().time_since_epoch()).count();
    if (nowMs - offsetTakenAt.load(std::memory_order_relaxed) > 60000) {
        offsetMs = qint64(QDateTime::currentDateTime().offsetFromUtc()) * 1000;
        offsetTakenAt = nowMs;
    }
    const qint64 dayMs = ((nowMs + offsetMs.load(std::memory_order_relaxed)) % 86400000 + 86400000) % 86400000;
    char text[16];
    std::snprintf(text, sizeof text, "%02d:%02d:%02d.%03d ", int(dayMs / 3600000), int(dayMs / 60000 % 60),
                  int(dayMs / 1000 % 60), int(dayMs % 1000));
    return QString::fromLatin1(text);
}

// Larger bodies are refused: by their announced length before they are
// read, a chunked one as soon as it passes the limit.
constexpr size_t kMaxBody = 8 * 1024 * 1024;
constexpr const char* kJson = "application/json; charset=utf-8";

// Every connection holds a worker while it is open (the library serves a
// connection on one thread), and each client of the callback channel keeps a
// long poll open. A pool this size holds the 1,000 channel clients the
// server is built for with room for calls beside them; idle threads cost
// only their (untouched) stack. The timeouts below release idle and stalled
// connections.
constexpr size_t kWorkers = 1536;

// Reads a request's body through the limit; false when it passed it (the
// connection is then closed, what was sent beyond is never read).
bool ReadBody(const httplib::ContentReader& reader, std::string& body)
{
    bool tooLarge = false;
    reader([&](const char* data, size_t length) {
        if (body.size() + length > kMaxBody) {
            tooLarge = true;
            return false;
        }
        body.append(data, length);
        return true;
    });
    return !tooLarge;
}

// The HTTP library listens with a backlog of 5, compiled in: a burst of
// clients (the channel's clients reconnecting after a restart) would get
// resets and retries of 1 to 3 s. The listening socket of `port` in this
// process is found and given the system's largest backlog; listen() on a
// listening socket only changes its backlog.
void RaiseListenBacklog(int port)
{
    for (int fd = 0; fd < 65536; ++fd) {
        int listening = 0;
        socklen_t length = sizeof listening;
        if (::getsockopt(fd, SOL_SOCKET, SO_ACCEPTCONN, &listening, &length) != 0 || !listening)
            continue;
        sockaddr_storage address{};
        socklen_t addressLength = sizeof address;
        if (::getsockname(fd, reinterpret_cast<sockaddr*>(&address), &addressLength) != 0)
            continue;
        const int boundPort = address.ss_family == AF_INET
                                  ? ntohs(reinterpret_cast<sockaddr_in*>(&address)->sin_port)
                                  : ntohs(reinterpret_cast<sockaddr_in6*>(&address)->sin6_port);
        if (boundPort == port) {
            ::listen(fd, SOMAXCONN);
            return;
        }
    }
}

} // namespace

ServerState::ServerState(const QString& dbFile) : m_database(dbFile), m_callbacks(std::make_unique<CallbackHub>()) {}

ServerState::~ServerState() = default;

AppServer::AppServer(const QString& dbFile)
    : m_state(std::make_unique<ServerState>(dbFile)), m_http(std::make_unique<httplib::Server>()),
      m_handlers(AllHandlers())
{
    m_http->new_task_queue = [] { return new httplib::ThreadPool(kWorkers); };
    m_http->set_keep_alive_max_count(100000);
    m_http->set_keep_alive_timeout(5); // an idle kept-alive connection goes after 5 s
    m_http->set_read_timeout(10);      // a request that stalls for 10 s goes
    m_http->set_write_timeout(30);
    m_http->set_payload_max_length(kMaxBody);
    // An answer goes out in several writes (headers, then body); with Nagle's
    // algorithm the last one waits for the client's delayed acknowledgement,
    // about 40 ms per call on a kept-alive connection.
    m_http->set_tcp_nodelay(true);
    installRoutes();
}

AppServer::~AppServer()
{
    stop();
}

void AppServer::installRoutes()
{
    m_http->set_pre_routing_handler([](const httplib::Request& req, httplib::Response& res) {
        // Several ranges of one answer would multiply it; one range is served.
        if (req.ranges.size() > 1) {
            // The library would cut even this refusal into the ranges asked
            // for; the request is the library's own object, handed over as const.
            const_cast<httplib::Request&>(req).ranges.clear();
            res.status = 416;
            return httplib::Server::HandlerResponse::Handled;
        }
        // Only method calls read their body through the limit themselves;
        // the other routes take no chunked bodies.
        if (req.has_header("Transfer-Encoding") &&
            req.path.rfind("/datasnap/rest/TServerMethods1/", 0) != 0) {
            res.status = 411;
            res.set_header("Connection", "close");
            res.set_content(ErrorAnswer("a request body needs its length").toStdString(), kJson);
            return httplib::Server::HandlerResponse::Handled;
        }
        return httplib::Server::HandlerResponse::Unhandled;
    });
    m_http->Post(R"(/datasnap/rest/TServerMethods1/([A-Za-z0-9_]+))",
                [this](const httplib::Request& req, httplib::Response& res, const httplib::ContentReader& reader) {
                    std::string body;
                    if (!ReadBody(reader, body)) {
                        res.status = 413;
                        res.set_header("Connection", "close");
                        res.set_content(ErrorAnswer("the request body is too large").toStdString(), kJson);
                        return;
                    }
                    QString line;
                    const QByteArray answer =
                        AnswerCall(QString::fromStdString(req.matches[1]),
                                   QByteArray::fromStdString(body), m_handlers, *m_state,
                                   QString::fromStdString(req.remote_addr), &line);
                    if (m_logging) {
                        const QByteArray text = (LogClock() + QString::fromStdString(req.remote_addr) + ' ' + line + '\n')
                                                    .toUtf8();
                        std::fwrite(text.constData(), 1, size_t(text.size()), stderr);
                    }
                    res.set_content(answer.toStdString(), kJson);
                });
    InstallWebPages(*m_http, *m_state);
    m_http->set_error_handler([](const httplib::Request&, httplib::Response& res) {
        QString text;
        switch (res.status) {
        case 413: text = "the request body is too large"; break;
        case 416: text = "only one byte range is served"; break;
        case 404: text = "no such address"; break;
        default: text = QString("HTTP status %1").arg(res.status);
        }
        res.set_content(ErrorAnswer(text).toStdString(), kJson);
    });
    m_http->set_exception_handler([](const httplib::Request&, httplib::Response& res, std::exception_ptr ep) {
        QString text = "internal error";
        try {
            std::rethrow_exception(ep);
        } catch (const std::exception& e) {
            text = QString::fromStdString(e.what());
        } catch (...) {
        }
        res.status = 500;
        res.set_content(ErrorAnswer(text).toStdString(), kJson);
    });
}

int AppServer::bind(const QString& host, int port)
{
    const std::string h = host.toStdString();
    const int bound = port == 0 ? m_http->bind_to_any_port(h) : (m_http->bind_to_port(h, port) ? port : -1);
    if (bound > 0)
        RaiseListenBacklog(bound);
    return bound;
}

bool AppServer::serve()
{
    return m_http->listen_after_bind();
}

void AppServer::stop()
{
    m_state->callbacks().shutdown();
    m_http->stop();
}

} // namespace appserver
