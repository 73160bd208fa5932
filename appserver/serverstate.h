#pragma once

#include "database.h"

#include <QString>

#include <memory>

namespace appserver {

class CallbackHub;

// What every call shares: the database and the callback channel's clients.
class ServerState {
public:
    explicit ServerState(const QString& dbFile);
    ~ServerState();

    Database& database() { return m_database; }
    CallbackHub& callbacks() { return *m_callbacks; }

private:
    Database m_database;
    std::unique_ptr<CallbackHub> m_callbacks;
};

} // namespace appserver
