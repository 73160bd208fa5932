#pragma once

#include <QByteArray>
#include <QString>

#include <optional>

// One GET of a web page or picture, blocking the calling thread (workers
// only). None when the address cannot be reached or verified, answers an
// error status, runs past the time-outs or sends more than maxBytes. An https
// address is never followed to a plain one.
struct WebGetLimits {
    int connectTimeoutMs = 5000;
    int totalTimeoutMs = 20000;
    qint64 maxBytes = 32LL * 1024 * 1024;
};

std::optional<QByteArray> WebGet(const QString& url, const WebGetLimits& limits = {});
