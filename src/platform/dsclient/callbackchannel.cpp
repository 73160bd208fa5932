#include "platform/dsclient/callbackchannel.h"

#include "platform/dsclient/dsconnection.h"
#include "platform/dsclient/httpsession.h"
#include "platform/dsclient/servercallerror.h"
#include "platform/dsclient/servercallresult.h"
#include "platform/dsclient/serversession.h"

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
        std::lock_guard lock(m_mutex);
        m_stopping = true;
        if (m_running)
            m_running->cancel();
    }
    m_stopRequested.notify_all();
    if (m_thread.joinable())
        m_thread.join();
}

CallbackChannelSettings CallbackChannel::settingsFor(const DSConnection& connection, const QString& channelName,
                                                     const QString& managerId)
{
    CallbackChannelSettings settings;
    settings.hostName = connection.hostName();
    settings.port = connection.port();
    settings.datasnapContext = connection.parameter(DSConnection::kDatasnapContext);
    settings.connectTimeoutMs = connection.connectTimeoutMs();
    settings.channelName = channelName;
    settings.managerId = managerId;
    settings.serverSession = connection.serverSession();
    return settings;
}

void CallbackChannel::registerCallback(std::shared_ptr<NamedCallback> callback)
{
    if (m_thread.joinable())
        throw std::logic_error("the channel already has its callback");
    m_callback = std::move(callback);
    m_thread = std::thread([this] { run(); });
}

bool CallbackChannel::pause(int ms)
{
    std::unique_lock lock(m_mutex);
    return !m_stopRequested.wait_for(lock, std::chrono::milliseconds(ms), [this] { return m_stopping; });
}

void CallbackChannel::run()
{
    int pauseMs = m_settings.firstPauseMs;
    for (;;) {
        HttpSession session;
        {
            std::lock_guard lock(m_mutex);
            if (m_stopping)
                return;
            m_running = &session;
        }
        bool cancelled = false;
        bool answered = false;
        try {
            consume(session, answered);
        } catch (const ServerCallError& error) {
            cancelled = error.kind() == ServerCallError::Kind::Cancelled;
        } catch (const std::exception&) {
            // a garbled poll answer: register again like after a drop
        }
        {
            std::lock_guard lock(m_mutex);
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
        pauseMs = std::min(pauseMs * 2, m_settings.maxPauseMs);
    }
}

// One registration: polls until the channel closes or breaks (by exception).
void CallbackChannel::consume(HttpSession& session, bool& answered)
{
    QString context = m_settings.datasnapContext;
    if (!context.isEmpty() && !context.endsWith(QLatin1Char('/')))
        context += QLatin1Char('/');
    const QString base = QStringLiteral("http://%1:%2/%3rest/DSAdmin/ConsumeClientChannel/")
                             .arg(m_settings.hostName, m_settings.port, context);
    const QString token = QUuid::createUuid().toString(QUuid::WithoutBraces);

    QString callbackId = m_callback->name();
    QJsonValue responseData = QStringLiteral("");
    for (;;) {
        const QString url = base + Segment(m_settings.channelName) + QLatin1Char('/') + Segment(m_settings.managerId)
                            + QLatin1Char('/') + Segment(callbackId) + QStringLiteral("//") + Segment(token);
        const QByteArray body = QJsonDocument(QJsonObject{{QStringLiteral("_parameters"), QJsonArray{responseData}}})
                                    .toJson(QJsonDocument::Compact);
        HttpSession::Answer answer =
            session.post(url.toStdString(), body, m_settings.connectTimeoutMs, m_settings.pollTimeoutMs,
                         m_settings.serverSession ? m_settings.serverSession->requestHeader() : std::string());
        if (answer.status != 200)
            throw ServerCallError(ServerCallError::Kind::BadAnswer,
                                  QStringLiteral("the channel poll was answered with HTTP status %1").arg(answer.status));
        const ServerCallResult result(std::move(answer.paddedBody), answer.bodySize);
        answered = true;
        const QJsonValue message = result.count() > 0 ? result.value(0) : QJsonValue();
        callbackId.clear();

        if (message.toObject().value(QStringLiteral("close")).toBool())
            throw ServerCallError(ServerCallError::Kind::ConnectionDropped,
                                  QStringLiteral("the server closed the channel"));
        const std::optional<QJsonValue> arg = ChannelMessageArgument(message);
        if (!arg) {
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
