/*
 * Keeps a deque of event times for each key under one mutex. allow drops a key's times older than
 * the window and refuses at the limit; at most once per window, whole keys that have fallen silent
 * are removed.
 */
#include "ratelimiter.h"

namespace appserver {

bool RateLimiter::allow(const QString& key)
{
    const Clock::time_point now = Clock::now();
    std::lock_guard lock(m_mutex);
    forgetSilentKeys(now);
    std::deque<Clock::time_point>& events = m_events[key];
    while (!events.empty() && now - events.front() >= m_window)
        events.pop_front();
    // A refused attempt is not recorded.
    if (int(events.size()) >= m_limit)
        return false;
    events.push_back(now);
    return true;
}

void RateLimiter::forgetSilentKeys(Clock::time_point now)
{
    if (now - m_lastSweep < m_window)
        return;
    m_lastSweep = now;
    for (auto it = m_events.begin(); it != m_events.end();) {
        if (it->second.empty() || now - it->second.back() >= m_window)
            it = m_events.erase(it);
        else
            ++it;
    }
}

} // namespace appserver
