#include "callbackhub.h"

namespace appserver {
namespace {
// A client that has not polled for this long has gone away.
constexpr auto kStaleAfter = std::chrono::minutes(5);
} // namespace

std::optional<QJsonValue> CallbackHub::poll(const ClientKey& key, std::chrono::milliseconds wait)
{
    std::unique_lock lock(m_mutex);
    dropStale();
    Client& c = m_clients[key];
    c.lastSeen = std::chrono::steady_clock::now();
    m_wake.wait_for(lock, wait, [&] { return m_shutdown || !m_clients[key].queue.empty(); });
    Client& now = m_clients[key];
    now.lastSeen = std::chrono::steady_clock::now();
    if (now.queue.empty())
        return std::nullopt;
    QJsonValue msg = now.queue.front();
    now.queue.pop_front();
    return msg;
}

int CallbackHub::broadcast(const QJsonValue& message)
{
    int n = 0;
    {
        std::lock_guard lock(m_mutex);
        dropStale();
        for (auto& [key, client] : m_clients) {
            client.queue.push_back(message);
            ++n;
        }
    }
    m_wake.notify_all();
    return n;
}

void CallbackHub::unregister(const ClientKey& key)
{
    std::lock_guard lock(m_mutex);
    m_clients.erase(key);
}

int CallbackHub::clientCount() const
{
    std::lock_guard lock(m_mutex);
    return int(m_clients.size());
}

void CallbackHub::shutdown()
{
    {
        std::lock_guard lock(m_mutex);
        m_shutdown = true;
    }
    m_wake.notify_all();
}

void CallbackHub::dropStale()
{
    const auto now = std::chrono::steady_clock::now();
    for (auto it = m_clients.begin(); it != m_clients.end();) {
        if (now - it->second.lastSeen > kStaleAfter)
            it = m_clients.erase(it);
        else
            ++it;
    }
}

} // namespace appserver
