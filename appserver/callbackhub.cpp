/*
 * Keeps the callback channel's registered clients, keyed by ClientKey; each has its session, when
 * it was last seen, a queue of messages not yet delivered and at most one held long-poll answer.
 * poll hands out a queued message at once or holds the answer under a new ticket; broadcast
 * answers held polls and queues the message for every other client. expire, unregister and
 * shutdown release held answers with no message. One mutex guards all state, and answers are
 * invoked only after it is released.
 */
#include "callbackhub.h"

#include <QJsonObject>

#include <utility>
#include <vector>

namespace appserver {
namespace {
// A client that has not polled for this long has gone away.
constexpr auto kStaleAfter = std::chrono::minutes(5);
// Looking for them walks every client: done now and then, not on every poll.
constexpr auto kSweepEvery = std::chrono::seconds(10);
// What tells a client that it is no longer registered.
const QJsonValue& CloseMessage()
{
    static const QJsonValue close = QJsonObject{{QStringLiteral("close"), true}};
    return close;
}

} // namespace

void CallbackHub::registerClient(const ClientKey& key, const QString& session, int perSession)
{
    Answer dropped;
    {
        std::lock_guard lock(m_mutex);
        // Stale clients are swept here, at most once every ten seconds.
        dropStale();
        const auto existing = m_clients.find(key);
        if (existing != m_clients.end() && existing->second.session == session) {
            // Registered already: what waits for it stays.
            existing->second.lastSeen = std::chrono::steady_clock::now();
            return;
        }
        if (existing != m_clients.end())
            erase(existing);
        // A session already at its limit loses its least recently seen client, whose held poll
        // gets the close message; with a limit of 2 and clients last seen 10 s and 40 s ago, the
        // one seen 40 s ago goes.
        if (m_perSession[session] >= perSession) {
            auto oldest = m_clients.end();
            for (auto it = m_clients.begin(); it != m_clients.end(); ++it) {
                if (it->second.session == session &&
                    (oldest == m_clients.end() || it->second.lastSeen < oldest->second.lastSeen))
                    oldest = it;
            }
            if (oldest != m_clients.end()) {
                dropped = std::move(oldest->second.held);
                erase(oldest);
            }
        }
        Client& c = m_clients[key];
        c.session = session;
        c.lastSeen = std::chrono::steady_clock::now();
        // m_perSession counts the clients of each session; erase decrements it and removes the
        // entry when it reaches zero.
        ++m_perSession[session];
    }
    if (dropped)
        dropped(CloseMessage());
}

bool CallbackHub::isRegistered(const ClientKey& key) const
{
    std::lock_guard lock(m_mutex);
    return m_clients.count(key) > 0;
}

void CallbackHub::erase(std::map<ClientKey, Client>::iterator it)
{
    const auto count = m_perSession.find(it->second.session);
    if (count != m_perSession.end() && --count->second <= 0)
        m_perSession.erase(count);
    m_clients.erase(it);
}

quint64 CallbackHub::poll(const ClientKey& key, Answer answer)
{
    Answer replaced;
    std::optional<QJsonValue> message;
    quint64 ticket = 0;
    {
        std::lock_guard lock(m_mutex);
        dropStale();
        const auto found = m_clients.find(key);
        if (found == m_clients.end()) {
            message = CloseMessage();
        } else {
            Client& c = found->second;
            c.lastSeen = std::chrono::steady_clock::now();
            // A client holds one poll at most: a newer poll releases the older one with no
            // message.
            replaced = std::exchange(c.held, nullptr);
            if (!c.queue.empty()) {
                message = c.queue.front();
                c.queue.pop_front();
            } else if (!m_shutdown) {
                c.held = std::move(answer);
                c.ticket = ticket = ++m_lastTicket;
            }
        }
    }
    // Answers leave outside the lock: they post writes to the network threads.
    if (replaced)
        replaced(std::nullopt);
    // A ticket of 0 means the answer was not held: it gets the queued message, the close message,
    // or nothing after shutdown.
    if (!ticket)
        answer(std::move(message));
    return ticket;
}

void CallbackHub::expire(const ClientKey& key, quint64 ticket)
{
    Answer held;
    {
        std::lock_guard lock(m_mutex);
        const auto it = m_clients.find(key);
        // A ticket from an earlier poll no longer matches once a newer poll is held, so a late
        // timeout cannot release the newer one.
        if (it == m_clients.end() || it->second.ticket != ticket || !it->second.held)
            return;
        held = std::exchange(it->second.held, nullptr);
        it->second.lastSeen = std::chrono::steady_clock::now();
    }
    held(std::nullopt);
}

int CallbackHub::broadcast(const QJsonValue& message)
{
    std::vector<Answer> answers;
    int n = 0;
    {
        std::lock_guard lock(m_mutex);
        dropStale();
        for (auto& [key, client] : m_clients) {
            // The count includes every client, whether its poll was answered now or the message
            // was queued.
            ++n;
            if (client.held) {
                answers.push_back(std::exchange(client.held, nullptr));
                client.lastSeen = std::chrono::steady_clock::now();
            } else {
                client.queue.push_back(message);
            }
        }
    }
    for (Answer& answer : answers)
        answer(message);
    return n;
}

void CallbackHub::unregister(const ClientKey& key)
{
    Answer held;
    {
        std::lock_guard lock(m_mutex);
        const auto it = m_clients.find(key);
        if (it == m_clients.end())
            return;
        held = std::move(it->second.held);
        erase(it);
    }
    if (held)
        held(std::nullopt);
}

int CallbackHub::clientCount() const
{
    std::lock_guard lock(m_mutex);
    return int(m_clients.size());
}

void CallbackHub::shutdown()
{
    std::vector<Answer> answers;
    {
        std::lock_guard lock(m_mutex);
        // Later polls are answered at once instead of held; queued messages are still handed out.
        m_shutdown = true;
        for (auto& [key, client] : m_clients) {
            if (client.held)
                answers.push_back(std::exchange(client.held, nullptr));
        }
    }
    for (Answer& answer : answers)
        answer(std::nullopt);
}

// Clients with a held poll are present, however long they have held it.
void CallbackHub::dropStale()
{
    const auto now = std::chrono::steady_clock::now();
    if (now - m_lastSweep < kSweepEvery)
        return;
    m_lastSweep = now;
    for (auto it = m_clients.begin(); it != m_clients.end();) {
        // erase(it++) moves the iterator past the node before it is removed, so the loop stays
        // valid.
        if (!it->second.held && now - it->second.lastSeen > kStaleAfter)
            erase(it++);
        else
            ++it;
    }
}

} // namespace appserver
