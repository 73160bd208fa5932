#include "appserver.h"

#include "callbackhub.h"
#include "handlers.h"
#include "serverstate.h"
#include "webpages.h"

#include <QDateTime>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <limits>
#include <thread>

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

// Workers run the method handlers and pages, which wait on the database;
// the connections themselves, held long polls included, need no thread.
// Enough of them that a quick call is not queued behind a few long searches.
int WorkerCount()
{
    return int(std::max(32u, 8 * std::thread::hardware_concurrency()));
}

// "dssession=<id>" of a Pragma header (other directives may stand beside it).
QString SessionIdOf(const std::string& pragma)
{
    for (const QString& part : QString::fromStdString(pragma).split(',')) {
        const QString item = part.trimmed();
        if (item.startsWith(QLatin1String("dssession=")))
            return item.mid(10);
    }
    return {};
}

} // namespace

ServerState::ServerState(const QString& dbFile) : m_database(dbFile), m_callbacks(std::make_unique<CallbackHub>()) {}

ServerState::~ServerState() = default;

AppServer::AppServer(const QString& dbFile, const http::Limits& limits)
    : m_state(std::make_unique<ServerState>(dbFile)),
      m_http(std::make_unique<http::Server>(limits, WorkerCount(),
                                            [](std::string_view text) {
                                                return ErrorAnswer(QString::fromUtf8(text.data(), qsizetype(text.size())))
                                                    .toStdString();
                                            })),
      m_handlers(AllHandlers())
{
    installRoutes();
}

AppServer::~AppServer()
{
    stop();
}

void AppServer::installRoutes()
{
    // Method calls may come with chunked bodies; they are read through the limit.
    m_http->route(
        "POST", R"(/datasnap/rest/TServerMethods1/([A-Za-z0-9_]+))",
        [this](const http::Request& req, http::Respond respond) {
            CallSession session{SessionIdOf(req.header("Pragma")), QString()};
            QString line;
            const QByteArray answer = AnswerCall(QString::fromStdString(req.matches[1]),
                                                 QByteArray::fromStdString(req.body), m_handlers, *m_state, session, &line);
            if (m_logging) {
                const QByteArray text =
                    (LogClock() + QString::fromStdString(req.remoteAddress) + ' ' + line + '\n').toUtf8();
                std::fwrite(text.constData(), 1, size_t(text.size()), stderr);
            }
            http::Reply reply;
            reply.body = answer.toStdString();
            if (!session.issued.isEmpty())
                reply.headers.emplace_back("Pragma", QString("dssession=%1,dssessionexpires=%2")
                                                         .arg(session.issued)
                                                         .arg(kSessionSeconds * 1000)
                                                         .toStdString());
            respond(std::move(reply));
        },
        http::RunOn::Workers, /*takesChunked=*/true);
    InstallWebPages(*m_http, *m_state);
}

int AppServer::bind(const QString& host, int port)
{
    return m_http->bind(host.toStdString(), port);
}

bool AppServer::serve()
{
    return m_http->serve();
}

void AppServer::stop()
{
    m_state->callbacks().shutdown();
    m_http->stop();
}

} // namespace appserver
