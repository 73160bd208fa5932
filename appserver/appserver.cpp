#include "appserver.h"

#include "callbackhub.h"
#include "handlers.h"
#include "serverstate.h"
#include "webpages.h"

#include <QDateTime>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QUrl>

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

// The simple parameters of a call given in its path ("/abc/12/"), decoded;
// a trailing slash adds none.
QStringList PathParameters(const std::string& rest)
{
    QStringList parts = QString::fromStdString(rest).split(QLatin1Char('/'));
    parts.removeFirst(); // before the first slash
    if (!parts.isEmpty() && parts.last().isEmpty())
        parts.removeLast();
    for (QString& part : parts)
        part = QUrl::fromPercentEncoding(part.toUtf8());
    return parts;
}

} // namespace

ServerState::ServerState(const QString& dbFile, const CallerLimits& limits)
    : m_database(dbFile, limits.maxDatabaseBytes),
      m_callbacks(std::make_unique<CallbackHub>()),
      m_limits(limits),
      m_mailRequests(limits.mailRequestsPerHour, std::chrono::hours(1)),
      m_channelRegistrations(limits.channelClientsPerMinute, std::chrono::minutes(1))
{
}

ServerState::~ServerState() = default;

AppServer::AppServer(const QString& dbFile, const http::Limits& limits, const CallerLimits& callers)
    : m_state(std::make_unique<ServerState>(dbFile, callers)),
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

void AppServer::enableTls(const QString& certificateChainFile, const QString& privateKeyFile)
{
    m_http->enableTls(certificateChainFile.toStdString(), privateKeyFile.toStdString());
}

void AppServer::installRoutes()
{
    // A method call in every form of the protocol: POST or GET, simple
    // parameters as path segments, the rest in the body as
    // {"_parameters":[...]} or, for a single one, as the whole body; a
    // trailing slash or none. Bodies may come chunked; they are read through
    // the limit.
    const std::string callPattern = R"(/datasnap/rest/TServerMethods1/([A-Za-z0-9_]+)((?:/[^/]*)*))";
    const auto call = [this](const http::Request& req, http::Respond respond) {
        CallSession session{SessionIdOfPragma(req.header("Pragma")), QString(), QString::fromStdString(req.remoteAddress)};
        QString line;
        const QByteArray answer =
            AnswerCall(QString::fromStdString(req.matches[1]), PathParameters(req.matches[2]),
                       QByteArray::fromStdString(req.body), m_handlers, *m_state, session, &line);
        if (m_logging) {
            const QByteArray text =
                (LogClock() + QString::fromStdString(req.remoteAddress) + ' ' + line + '\n').toUtf8();
            std::fwrite(text.constData(), 1, size_t(text.size()), stderr);
        }
        http::Reply reply;
        if (session.expired) {
            // The protocol's answer to a session that has ended.
            reply.status = 403;
            reply.body = QJsonDocument(QJsonObject{{"SessionExpired", QString::fromUtf8(kSessionEnded)}})
                             .toJson(QJsonDocument::Compact)
                             .toStdString();
            return respond(std::move(reply));
        }
        reply.body = answer.toStdString();
        if (!session.issued.isEmpty())
            reply.headers.emplace_back("Pragma", QString("dssession=%1,dssessionexpires=%2")
                                                     .arg(session.issued)
                                                     .arg(kSessionIdleSeconds * 1000)
                                                     .toStdString());
        respond(std::move(reply));
    };
    m_http->route("POST", callPattern, call, http::RunOn::Workers, /*takesChunked=*/true);
    m_http->route("GET", callPattern, call);

    // The protocol's end of a session: the one the request carries.
    m_http->route("GET", R"(/datasnap/rest/CloseSession/?)", [this](const http::Request& req, http::Respond respond) {
        auto lease = m_state->database().borrow();
        const bool closed = CloseSession(*lease, SessionIdOfPragma(req.header("Pragma")));
        http::Reply reply;
        reply.body = QJsonDocument(QJsonObject{{"result", QJsonArray{closed}}}).toJson(QJsonDocument::Compact).toStdString();
        respond(std::move(reply));
    });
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
