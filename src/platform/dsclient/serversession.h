#pragma once

#include <QString>

#include <functional>
#include <mutex>
#include <string_view>

namespace dsclient {

// The server's session of one login: handed out in the answer header
// "Pragma: dssession=<id>,dssessionexpires=<ms>" of a checked login and sent
// back as "Pragma: dssession=<id>" on every call of that login. The
// connection, its clones (on other threads) and the callback channel share
// one.
class ServerSession {
public:
    // Empty until the server has handed one out.
    QString id() const;
    // The header line to send; empty without a session.
    std::string requestHeader() const;
    // Takes the session out of an answer's Pragma value, when it names one.
    void takeFrom(std::string_view pragma);
    // Forgets the session (it ended, or was closed).
    void clear();

    // How a new session is had when the server has ended one: the login
    // made again with what the person gave (on the calling thread); true
    // when the server handed out a new session. None: the person has to log
    // in again.
    using Renewal = std::function<bool()>;
    void setRenewal(Renewal renewal);

    // Called by a connection whose call was refused for session `ended`. The
    // first thread to come renews; the others find the new session and go on.
    // True when a session stands now. When none could be had, `lost` is told
    // (on the calling thread), once for each session that ended.
    bool renewAfter(const QString& ended);
    void setLostHandler(std::function<void()> lost);

private:
    mutable std::mutex m_mutex;
    QString m_id;
    std::mutex m_renewing;
    Renewal m_renewal;
    std::function<void()> m_lost;
    QString m_lostAfter; // the session whose loss was told
};

} // namespace dsclient
