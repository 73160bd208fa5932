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

private:
    Database m_database;
    std::unique_ptr<CallbackHub> m_callbacks;
    CallerLimits m_limits;
    RateLimiter m_mailRequests;
    RateLimiter m_channelRegistrations;
};

} // namespace appserver
