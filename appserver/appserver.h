#pragma once

#include "httpserver.h"
#include "methodcall.h"
#include "ratelimiter.h"

#include <QString>

#include <memory>

namespace appserver {

class ServerState;

// The reference application server: server methods under
// /datasnap/rest/TServerMethods1/, the callback channel under
// /datasnap/rest/DSAdmin/, the notification endpoint and the small web pages,
// all on one port. The database file must exist (see OpenDatabaseFile).
class AppServer {
public:
    explicit AppServer(const QString& dbFile, const http::Limits& limits = {}, const CallerLimits& callers = {});
    ~AppServer();

    // Serves HTTPS with this PEM certificate chain and key instead of plain
    // HTTP (before serve()); throws with a clear message when they do not load.
    void enableTls(const QString& certificateChainFile, const QString& privateKeyFile);

    // Binds to host:port; port 0 picks a free port. Returns the bound port, or -1.
    int bind(const QString& host, int port);
    // Serves until stop() is called (blocking).
    bool serve();
    void stop();

    ServerState& state() { return *m_state; }

    // Logs one line per call to standard error unless switched off.
    void setLogging(bool on) { m_logging = on; }

private:
    void installRoutes();

    std::unique_ptr<ServerState> m_state;
    std::unique_ptr<http::Server> m_http;
    HandlerTable m_handlers;
    bool m_logging = true;
};

} // namespace appserver
