#include "login/externalip.h"

#include "platform/http/httpclient.h"
#include "server/deployment.h"

#include <QElapsedTimer>
#include <QThread>


std::optional<QString> RequestExternalIpOnce(const QString& url, const std::atomic_bool& cancelled)
{
    http::Request request;
    request.url = url.toStdString();
    request.protocols = http::ProtocolsFor(request.url);
    request.connectTimeoutMs = kExternalIpConnectTimeoutMs;
    // Once connected, the answer may pause this long between arrivals of data.
    request.stallTimeoutMs = kExternalIpReadTimeoutMs;
    request.failOnErrorStatus = true; // an error page is no address
    request.maxBodySize = 4096;
    request.progress = [&cancelled](qint64, qint64) { return !cancelled.load(); };
    try {
        thread_local http::Client client;
        const http::Answer answer = client.perform(request);
        return QString::fromUtf8(answer.body.data(), qsizetype(answer.bodySize));
    } catch (const http::Error&) {
        return std::nullopt;
    }
}

QString GetExternalIp(const std::atomic_bool& cancelled)
{
    const QString url = Deployment().addressEchoUrl();
    while (!cancelled.load()) {
        if (const std::optional<QString> body = RequestExternalIpOnce(url, cancelled))
            return body->trimmed();
        // Pause in short steps so a cancel is noticed at once.
        QElapsedTimer paused;
        paused.start();
        while (!cancelled.load() && paused.elapsed() < kExternalIpRetryPauseMs)
            QThread::msleep(20);
    }
    return {};
}
