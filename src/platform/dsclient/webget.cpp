/*
 * Performs one blocking GET with a client kept per thread. Protocols are chosen from the URL, at
 * most five redirects are followed, and the limits' time-outs and byte cap are applied. Any
 * http::Error, an error status included, gives nullopt.
 */
#include "platform/dsclient/webget.h"

#include "platform/http/httpclient.h"

std::optional<QByteArray> WebGet(const QString& url, const WebGetLimits& limits)
{
    http::Request request;
    request.url = url.toStdString();
    request.protocols = http::ProtocolsFor(request.url);
    request.maxRedirects = 5;
    request.connectTimeoutMs = limits.connectTimeoutMs;
    request.totalTimeoutMs = limits.totalTimeoutMs;
    request.maxBodySize = std::size_t(limits.maxBytes);
    request.failOnErrorStatus = true;
    try {
        thread_local http::Client client; // each worker keeps its own, the connections are the pool's
        http::Answer answer = client.perform(request);
        return QByteArray(answer.body.data(), qsizetype(answer.bodySize));
    } catch (const http::Error&) {
        return std::nullopt;
    }
}
