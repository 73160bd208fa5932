#pragma once

#include <QString>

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

private:
    mutable std::mutex m_mutex;
    QString m_id;
};

} // namespace dsclient
