/*
 * Runs a REST long-poll callback channel on its own thread. run() loops over registrations, and
 * consume() carries out each one as a chain of POSTs: it feeds every message to the callback and
 * sends the callback's answer back on the next poll. The mutex guards m_stopping and m_running,
 * the client of the poll in flight, so the destructor can cancel that poll and wake a pause.
 * Between registrations the pause doubles up to a limit. registerCallback starts the thread and
 * can succeed only once.
 */
#include "platform/dsclient/callbackchannel.h"

#include "platform/dsclient/dsconnection.h"
#include "platform/dsclient/servercallerror.h"
#include "platform/dsclient/servercallresult.h"
#include "platform/dsclient/serversession.h"
#include "platform/http/httpclient.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QUrl>
#include <QUuid>

#include <optional>

namespace dsclient {

namespace {

QString Segment(const QString& text)
{
    // Each segment is percent-encoded as a whole, so a slash or space in a channel name, manager
    // id or token cannot split the path.
    return QString::fromLatin1(QUrl::toPercentEncoding(text));
}

} // namespace

std::optional<QJsonValue> ChannelMessageArgument(const QJsonValue& message)
{
    const QJsonObject object = message.toObject();
    if (object.contains(QStringLiteral("broadcast")))
        return object.value(QStringLiteral("broadcast")).toArray().at(0);
    if (object.contains(QStringLiteral("invoke")))
        return object.value(QStringLiteral("invoke")).toArray().at(1);
    return std::nullopt;
}

CallbackChannel::CallbackChannel(CallbackChannelSettings settings) : m_settings(std::move(settings)) {}

CallbackChannel::~CallbackChannel()
{
    {
        // Setting the stop flag and cancelling under the lock means run() cannot install a new
        // client between the check and the cancel.
        std::lock_guard lock(m_mutex);
        m_stopping = true;
        if (m_running)
            m_running->cancel();
    }
    // Wakes a pause in progress. The join comes afterwards, so the thread has finished before the
    // members it uses are destroyed.
    m_stopRequested.notify_all();
    if (m_thread.joinable())
        m_thread.join();
}

CallbackChannelSettings CallbackChannel::settingsFor(const DSConnection& connection, const QString& channelName,
                                                     const QString& managerId)
{
    CallbackChannelSettings settings;
    settings.encrypted = connection.encrypted();
    settings.hostName = connection.hostName();
    settings.port = connection.port();
    settings.datasnapContext = connection.parameter(DSConnection::kDatasnapContext);
    settings.connectTimeoutMs = connection.connectTimeoutMs();
    settings.channelName = channelName;
    settings.managerId = managerId;
    settings.serverSession = connection.serverSession();
    settings.pool = connection.pool();
    return settings;
}

void CallbackChannel::registerCallback(std::shared_ptr<NamedCallback> callback)
{
    // A joinable thread means a callback is already registered; a second one would start a second
    // thread over the same members.
    if (m_thread.joinable())
        throw std::logic_error("the channel already has its callback");
    m_callback = std::move(callback);
    // The thread captures this; the destructor's join keeps the object alive for as long as the
    // thread runs.
    m_thread = std::thread([this] { run(); });
}

bool CallbackChannel::pause(int ms)
{
    std::unique_lock lock(m_mutex);
    // wait_for with a predicate returns true when a stop was requested, so pause gives false to
    // end run(), and true once the full pause has passed.
    return !m_stopRequested.wait_for(lock, std::chrono::milliseconds(ms), [this] { return m_stopping; });
}

void CallbackChannel::run()
{
    int pauseMs = m_settings.firstPauseMs;
    for (;;) {
        // Each registration gets a fresh client, on the connection's pool when one is given and
        // otherwise on the process's pool.
        http::Client client(m_settings.pool ? m_settings.pool : http::ProcessPool());
        {
            std::lock_guard lock(m_mutex);
            if (m_stopping)
                return;
            // The stop check comes first, so no poll starts after a stop. Publishing the client
            // under the lock lets the destructor cancel exactly this poll.
            m_running = &client;
        }
        bool cancelled = false;
        bool answered = false;
        try {
            consume(client, answered);
        } catch (const ServerCallError& error) {
            // Only a cancellation ends the channel. Any other error leads to a new registration
            // after the pause.
            cancelled = error.kind() == ServerCallError::Kind::Cancelled;
        } catch (const std::exception&) {
            // a garbled poll answer: register again like after a drop
        }
        {
            std::lock_guard lock(m_mutex);
            // Cleared before the client goes out of scope, so the destructor never cancels a
            // destroyed client.
            m_running = nullptr;
            if (m_stopping)
                return;
        }
        if (cancelled)
            return;
        // A channel that stood for a while starts again with the short pause.
        if (answered)
            pauseMs = m_settings.firstPauseMs;
        if (!pause(pauseMs))
            return;
        // The pause doubles per registration that ended: 500, 1000, 2000 ms and so on, capped at
        // maxPauseMs (30000 with the defaults).
        pauseMs = std::min(pauseMs * 2, m_settings.maxPauseMs);
    }
}

// One registration: polls until the channel closes or breaks (by exception).
void CallbackChannel::consume(http::Client& client, bool& answered)
{
    QString context = m_settings.datasnapContext;
    // The context is made to end with a slash, so "datasnap" and "datasnap/" give the same path.
    // An empty context leaves the path starting at rest/.
    if (!context.isEmpty() && !context.endsWith(QLatin1Char('/')))
        context += QLatin1Char('/');
    const QString base = QStringLiteral("%1://%2:%3/%4rest/DSAdmin/ConsumeClientChannel/")
                             .arg(m_settings.encrypted ? QStringLiteral("https") : QStringLiteral("http"),
                                  m_settings.hostName, m_settings.port, context);
    // All polls of one registration share this token; the next registration makes a new one.
    const QString token = QUuid::createUuid().toString(QUuid::WithoutBraces);

    // Only the first poll carries the callback's name and "" as its response. The id is cleared
    // after each answer, so later polls go out with an empty id and carry answers.
    QString callbackId = m_callback->name();
    QJsonValue responseData = QStringLiteral("");
    for (;;) {
        const QString url = base + Segment(m_settings.channelName) + QLatin1Char('/') + Segment(m_settings.managerId)
                            + QLatin1Char('/') + Segment(callbackId) + QStringLiteral("//") + Segment(token);
        http::Request request;
        request.method = http::Request::Method::Post;
        request.url = url.toStdString();
        request.body = QJsonDocument(QJsonObject{{QStringLiteral("_parameters"), QJsonArray{responseData}}})
                           .toJson(QJsonDocument::Compact);
        request.protocols = m_settings.encrypted ? "https" : "http";
        request.connectTimeoutMs = m_settings.connectTimeoutMs;
        // The server holds a poll until a message comes: silence is expected.
        request.stallTimeoutMs = 0;
        // The whole poll is bounded by pollTimeoutMs, 120 s by default, which is longer than the
        // server holds a poll open.
        request.totalTimeoutMs = m_settings.pollTimeoutMs;
        request.maxBodySize = kMaxAnswerBodySize;
        request.bodyPadding = kAnswerPadding;
        // The session header is added only when the session yields one; before a login it is empty
        // and nothing is sent.
        if (m_settings.serverSession) {
            const std::string session = m_settings.serverSession->requestHeader();
            if (!session.empty())
                request.headers.push_back(session);
        }
        http::Answer answer;
        try {
            answer = client.perform(request);
        } catch (const http::Error& error) {
            throw TransportFailure(error);
        }
        // Any status other than 200, redirects included, ends the registration as a bad answer.
        if (answer.status != 200)
            throw ServerCallError(ServerCallError::Kind::BadAnswer,
                                  QStringLiteral("the channel poll was answered with HTTP status %1").arg(answer.status));
        const ServerCallResult result(std::move(answer.body), answer.bodySize);
        // Set as soon as one poll is answered, which makes run() restart the backoff from the
        // first pause.
        answered = true;
        // An empty result is handled like a null message, as a keep-alive.
        const QJsonValue message = result.count() > 0 ? result.value(0) : QJsonValue();
        callbackId.clear();

        // A close is thrown as ConnectionDropped rather than Cancelled, so run() registers again
        // after a pause instead of ending.
        if (message.toObject().value(QStringLiteral("close")).toBool())
            throw ServerCallError(ServerCallError::Kind::ConnectionDropped,
                                  QStringLiteral("the server closed the channel"));
        const std::optional<QJsonValue> arg = ChannelMessageArgument(message);
        if (!arg) {
            // A keep-alive is answered with null on the next poll.
            responseData = QJsonValue::Null;
            continue;
        }
        try {
            responseData = m_callback->Execute(*arg);
        } catch (const std::exception&) {
            responseData = false;  // a failing callback answers false and the channel goes on
        }
    }
}

} // namespace dsclient
