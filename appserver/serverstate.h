#pragma once

#include "database.h"
#include "ratelimiter.h"

#include <QString>

#include <memory>

namespace appserver {

class CallbackHub;

// What every call shares: the database, the callback channel's clients and
// the limits of callers without a login.
class ServerState {
public:
    ServerState(const QString& dbFile, const CallerLimits& limits);
    ~ServerState();

    Database& database() { return m_database; }
    CallbackHub& callbacks() { return *m_callbacks; }
    const CallerLimits& limits() const { return m_limits; }
    RateLimiter& mailRequests() { return m_mailRequests; }
    RateLimiter& channelRegistrations() { return m_channelRegistrations; }

    // The secret key that signs the manifests of the set-up files; empty:
    // no manifest is offered. Set before serving.
    void setUpdateSigningKey(const QByteArray& secretKey) { m_updateSigningKey = secretKey; }
    const QByteArray& updateSigningKey() const { return m_updateSigningKey; }

private:
    Database m_database;
    std::unique_ptr<CallbackHub> m_callbacks;
    CallerLimits m_limits;
    RateLimiter m_mailRequests;
    RateLimiter m_channelRegistrations;
    QByteArray m_updateSigningKey;
};

} // namespace appserver
