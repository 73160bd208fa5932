#pragma once

#include <QString>

#include <chrono>
#include <deque>
#include <map>
#include <mutex>

namespace appserver {

// Counts what one key (a caller's address) did within a sliding window and
// refuses what goes past the limit. Keys that fell silent are forgotten.
class RateLimiter {
public:
    RateLimiter(int limit, std::chrono::seconds window) : m_limit(limit), m_window(window) {}

    // True, and counted, while the key has done less than the limit within the window.
    bool allow(const QString& key);

    int limit() const { return m_limit; }
    std::chrono::seconds window() const { return m_window; }

private:
    using Clock = std::chrono::steady_clock;
    void forgetSilentKeys(Clock::time_point now);

    const int m_limit;
    const std::chrono::seconds m_window;
    std::mutex m_mutex;
    std::map<QString, std::deque<Clock::time_point>> m_events;
    Clock::time_point m_lastSweep;
};

// What callers without a login, and the callback channel's clients, may do;
// and how large the database may grow (0: as the disk allows).
struct CallerLimits {
    qint64 maxDatabaseBytes = 0;
    int mailRequestsPerHour = 10;       // MailGonserCari per address
    int channelClientsPerMinute = 30;   // new channel clients per address
    int channelClientsPerSession = 4;   // a session's registered channel clients (the oldest goes)
};

} // namespace appserver
