#pragma once

#include <QJsonValue>
#include <QString>

#include <chrono>
#include <deque>
#include <functional>
#include <map>
#include <mutex>
#include <optional>
#include <tuple>

namespace appserver {

// The clients registered on the callback channel and the messages waiting for
// them. A client is known by its manager id and the security token it polls
// with (without a token, by its connection), so clients that all use the same
// manager id still each get every broadcast. A held poll is a stored answer,
// not a waiting thread.
class CallbackHub {
public:
    struct ClientKey {
        QString managerId;
        QString token; // the security token the client polls with
        QString peer;  // address:port of the polling connection
        bool operator<(const ClientKey& o) const
        {
            return std::tie(managerId, token, peer) < std::tie(o.managerId, o.token, o.peer);
        }
    };

    // Answers one poll: with a message, or nothing when its wait ran out.
    // Called once, on whichever thread delivers.
    using Answer = std::function<void(std::optional<QJsonValue>)>;

    // Registers a client for the login session `session` (its digest); a
    // client registered already keeps what waits for it. A session keeps at
    // most `perSession` clients: registering one more drops the one that
    // polled least recently, whose held poll is told to close.
    void registerClient(const ClientKey& key, const QString& session, int perSession);

    // True when the client is registered (and has not gone stale).
    bool isRegistered(const ClientKey& key) const;

    // Answers a registered client's poll at once when a message waits.
    // Otherwise the poll is held until a message comes or expire() is called
    // with the ticket returned (0: answered already). A newer poll of the
    // same client answers the one it replaces with nothing. An unknown
    // client is told to close (it registers again).
    quint64 poll(const ClientKey& key, Answer answer);

    // Answers the held poll of that ticket with nothing; nothing happens
    // when it was answered already.
    void expire(const ClientKey& key, quint64 ticket);

    // Queues `message` for every registered client and answers their held
    // polls. Returns the number of clients reached.
    int broadcast(const QJsonValue& message);

    // Forgets a client (it closed its channel).
    void unregister(const ClientKey& key);

    int clientCount() const;

    // Answers every held poll with nothing, and every later one at once, so
    // the server can stop.
    void shutdown();

private:
    struct Client {
        QString session;
        std::deque<QJsonValue> queue;
        std::chrono::steady_clock::time_point lastSeen;
        Answer held;
        quint64 ticket = 0;
    };
    void dropStale();
    void erase(std::map<ClientKey, Client>::iterator it);

    mutable std::mutex m_mutex;
    std::map<ClientKey, Client> m_clients;
    std::map<QString, int> m_perSession; // registered clients of each session
    quint64 m_lastTicket = 0;
    std::chrono::steady_clock::time_point m_lastSweep;
    bool m_shutdown = false;
};

} // namespace appserver
