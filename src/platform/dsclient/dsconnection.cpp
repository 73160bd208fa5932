/*
 * Sends server method calls as JSON POSTs over a pooled HTTP client and turns the answers into
 * results or ServerCallError. call checks the names and then loops over post. A session the server
 * ended is renewed once through the shared ServerSession and the call is sent again without using
 * up a try. A refused connection is tried again up to the set number of tries, with a pause.
 * Clones share the pool and the session, but each keeps its own client.
 */
#include "platform/dsclient/dsconnection.h"

#include "platform/dsclient/servercallerror.h"
#include "platform/dsclient/serversession.h"
#include "platform/http/httpclient.h"
#include "platform/os/waits.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QRegularExpression>

namespace dsclient {

namespace {

using Kind = ServerCallError::Kind;

// Class and method names become path segments: only plain identifiers pass.
void CheckName(const QString& name)
{
    // Anchored at both ends: "GetData" and "_x1" pass, while "Get/Data", "1abc" or an empty name
    // throw std::invalid_argument (not ServerCallError) before anything is sent.
    static const QRegularExpression identifier(QStringLiteral("^[A-Za-z_][A-Za-z0-9_]*$"));
    if (!identifier.match(name).hasMatch())
        throw std::invalid_argument("not a server class or method name: " + name.toStdString());
}

// {"SessionExpired": …}
bool SaysSessionExpired(const std::string& body, std::size_t size)
{
    // Reads only the first size bytes and leaves out the zero padding; a body that is not a JSON
    // object parses to an empty object, so it counts as not expired.
    const QJsonObject object =
        QJsonDocument::fromJson(QByteArray::fromRawData(body.data(), qsizetype(size))).object();
    return object.contains(QStringLiteral("SessionExpired"));
}

} // namespace

DSConnection::DSConnection()
    : m_pool(std::make_shared<http::Pool>()), m_serverSession(std::make_shared<ServerSession>())
{
    m_parameters = {
        {kDriverName, QStringLiteral("DataSnap")},
        {kDriverUnit, QStringLiteral("Data.DBXDataSnap")},
        {kCommunicationProtocol, QStringLiteral("tcp/ip")},
        {kHostName, QStringLiteral("localhost")},
        {kPort, QStringLiteral("9090")},
        {kDatasnapContext, QStringLiteral("datasnap/")},
        {kDSProxyPort, QStringLiteral("8090")},
    };
}

DSConnection::~DSConnection() = default;

std::unique_ptr<DSConnection> DSConnection::clone() const
{
    // The client is not copied, so the copy starts closed; the session and the pool are shared
    // pointers, so both connections work on the same objects.
    auto copy = std::make_unique<DSConnection>();
    copy->m_parameters = m_parameters;
    copy->m_connectTimeoutMs = m_connectTimeoutMs;
    copy->m_responseTimeoutMs = m_responseTimeoutMs;
    copy->m_triesWhileUnsent = m_triesWhileUnsent;
    copy->m_pauseWhileUnsentMs = m_pauseWhileUnsentMs;
    copy->m_serverSession = m_serverSession;
    copy->m_pool = m_pool;
    return copy;
}

void DSConnection::setTriesWhileUnsent(int tries, int pauseMs)
{
    // Clamped: tries of 0 or less become one try, and a negative pause becomes no pause.
    m_triesWhileUnsent = std::max(1, tries);
    m_pauseWhileUnsentMs = std::max(0, pauseMs);
}

QString DSConnection::restBaseUrl() const
{
    // The context ends with no leading slash and one trailing slash: "/ds" becomes "ds/", and an
    // empty one stays empty, giving <scheme>://host:port/rest/.
    QString context = parameter(kDatasnapContext);
    if (!context.isEmpty() && !context.endsWith(QLatin1Char('/')))
        context += QLatin1Char('/');
    if (context.startsWith(QLatin1Char('/')))
        context.remove(0, 1);
    return QStringLiteral("%1://%2:%3/%4rest/")
        .arg(encrypted() ? QStringLiteral("https") : QStringLiteral("http"), hostName(), port(), context);
}

void DSConnection::open()
{
    if (!isOpen())
        m_client = std::make_unique<http::Client>(m_pool);
}

void DSConnection::close()
{
    m_client.reset();
}

ServerCallResult DSConnection::call(const QString& method, const QJsonArray& inputs)
{
    return call(QString::fromLatin1(kServerClass), method, inputs);
}

ServerCallResult DSConnection::call(const QString& className, const QString& method,
                                    const QJsonArray& inputs)
{
    CheckName(className);
    CheckName(method);
    bool renewed = false;
    for (int attempt = 1;; ++attempt) {
        open();
        // The id this pass sends with, kept so that renewAfter is told which session failed.
        const QString session = m_serverSession->id();
        try {
            return post(className, method, inputs);
        } catch (const ServerCallError& error) {
            // The server ended the session before it ran the call: with a
            // new one (a login made again) the call goes once more.
            if (error.kind() == Kind::SessionExpired && !renewed) {
                renewed = true;
                if (m_serverSession->renewAfter(session)) {
                    // The renewed send does not use up a try. Because renewed is now set, a second
                    // expiry skips this branch, closes the client and is thrown.
                    --attempt;
                    continue;
                }
                throw;
            }
            // A ServerError comes from a complete {"error"} answer, so only that kind keeps the
            // client; after a close, open() at the top of the next pass builds a new one.
            if (error.kind() != Kind::ServerError)
                close();
            // Only a call that never left may go again, and only for a
            // connection that could not be made (a certificate stays wrong).
            if (error.kind() != Kind::ConnectionRefused || attempt >= m_triesWhileUnsent)
                throw;
        }
        // Reached only after a refused connection with tries left: with three tries, refusals on
        // the first and second tries each sleep here, and the third refusal is thrown.
        waits::Sleep(m_pauseWhileUnsentMs);
    }
}

ServerCallResult DSConnection::post(const QString& className, const QString& method, const QJsonArray& inputs)
{
    const QString url = restBaseUrl() + className + QLatin1Char('/') + method;
    http::Request request;
    request.method = http::Request::Method::Post;
    request.url = url.toStdString();
    // The inputs go as {"_parameters":[in0,...]} in compact form.
    request.body = QJsonDocument(QJsonObject{{QStringLiteral("_parameters"), inputs}}).toJson(QJsonDocument::Compact);
    request.protocols = encrypted() ? "https" : "http";
    request.connectTimeoutMs = m_connectTimeoutMs;
    request.stallTimeoutMs = m_responseTimeoutMs;
    request.maxBodySize = kMaxAnswerBodySize;
    request.bodyPadding = kAnswerPadding;
    const std::string session = m_serverSession->requestHeader();
    if (!session.empty())
        request.headers.push_back(session);

    http::Answer answer;
    try {
        answer = m_client->perform(request);
    } catch (const http::Error& error) {
        throw TransportFailure(error);
    }
    m_serverSession->takeFrom(answer.pragma);
    if (answer.status == 200)
        return ServerCallResult(std::move(answer.body), answer.bodySize);

    // The protocol's answer to a session that has ended: the call did not run.
    if (answer.status == 403 && SaysSessionExpired(answer.body, answer.bodySize))
        throw ServerCallError(Kind::SessionExpired, QStringLiteral("the server ended the session (%1)").arg(url));
    // Failures come as {"error": text} with an error status; anything else is no protocol answer.
    const QString shown =
        QString::fromUtf8(answer.body.data(), qsizetype(std::min<std::size_t>(answer.bodySize, 80)));
    // Parsing the body through ServerCallResult turns {"error": text} into Kind::ServerError with
    // the server's text. Any other outcome, a parse failure or even a valid result, is dropped,
    // and the status is reported as BadAnswer.
    try {
        ServerCallResult unexpected(std::move(answer.body), answer.bodySize);
    } catch (const ServerCallError& error) {
        if (error.kind() == Kind::ServerError)
            throw;
    }
    throw ServerCallError(Kind::BadAnswer, QStringLiteral("HTTP status %1 from %2: %3")
                                               .arg(answer.status)
                                               .arg(url, shown));
}

bool DSConnection::closeServerSession(int timeoutMs)
{
    const std::string session = m_serverSession->requestHeader();
    if (session.empty())
        return false;
    // Cleared before the request, so the session is forgotten even when the server cannot be told
    // and false is returned.
    m_serverSession->clear();
    http::Request request;
    request.url = (restBaseUrl() + QStringLiteral("CloseSession/")).toStdString();
    request.protocols = encrypted() ? "https" : "http";
    // The connect limit never passes the whole limit: with timeoutMs 500 and a connect time-out of
    // 5000, it is 500.
    request.connectTimeoutMs = std::min(m_connectTimeoutMs, timeoutMs);
    request.totalTimeoutMs = timeoutMs;
    request.headers.push_back(session);
    try {
        open();
        return m_client->perform(request).status == 200;
    } catch (const http::Error&) {
        return false;
    }
}

} // namespace dsclient
