#pragma once

#include "platform/dsclient/connectiondefaults.h"
#include "platform/dsclient/servercallresult.h"

#include <QJsonArray>
#include <QMap>
#include <QString>

#include <memory>

namespace http {
class Client;
class Pool;
}

namespace dsclient {

class ServerSession;

// The connection to the application server: a parameter table as the DataSnap
// driver knows it, and an HTTP client while open, whose connections are kept
// alive in the process's shared pool. Calls are
// POST <scheme>://HostName:Port/<DatasnapContext>rest/<Class>/<Method> with
// {"_parameters":[in0, ...]}, answered {"result":[out0, ..., return]} or
// {"error": text}; the scheme is "https" unless CommunicationProtocol says
// "http". One thread at a time uses a connection; workers use clones.
class DSConnection {
public:
    // Names of the parameter table.
    static constexpr const char* kDriverName = "DriverName";
    static constexpr const char* kDriverUnit = "DriverUnit";
    static constexpr const char* kCommunicationProtocol = "CommunicationProtocol";
    static constexpr const char* kHostName = "HostName";
    static constexpr const char* kPort = "Port";
    static constexpr const char* kDatasnapContext = "DatasnapContext";
    static constexpr const char* kDSProxyPort = "DSProxyPort";

    // The published server class every catalogue method belongs to.
    static constexpr const char* kServerClass = "TServerMethods1";

    DSConnection();
    ~DSConnection();
    DSConnection(const DSConnection&) = delete;
    DSConnection& operator=(const DSConnection&) = delete;

    QString parameter(const QString& name) const { return m_parameters.value(name); }
    void setParameter(const QString& name, const QString& value) { m_parameters.insert(name, value); }
    const QMap<QString, QString>& parameters() const { return m_parameters; }

    QString hostName() const { return parameter(kHostName); }
    void setHostName(const QString& host) { setParameter(kHostName, host); }
    QString port() const { return parameter(kPort); }
    void setPort(const QString& port) { setParameter(kPort, port); }
    // No login prompt and no DBX user name or password: the login is the program's own.
    bool loginPrompt() const { return false; }

    // "https" or "http" (CommunicationProtocol); anything else counts as https.
    bool encrypted() const { return parameter(kCommunicationProtocol) != QLatin1String("http"); }
    void setEncrypted(bool on) { setParameter(kCommunicationProtocol, on ? QStringLiteral("https") : QStringLiteral("http")); }

    int connectTimeoutMs() const { return m_connectTimeoutMs; }
    void setConnectTimeoutMs(int ms) { m_connectTimeoutMs = ms; }
    // How long an answer may go without a byte arriving.
    int responseTimeoutMs() const { return m_responseTimeoutMs; }
    void setResponseTimeoutMs(int ms) { m_responseTimeoutMs = ms; }

    // How often a call is tried while it certainly has not reached the server
    // (no connection could be made), with a pause between the tries; a call
    // that went out is never sent again. One try unless set.
    void setTriesWhileUnsent(int tries, int pauseMs);
    int triesWhileUnsent() const { return m_triesWhileUnsent; }

    // A new, closed connection with the same parameters, time-outs and tries,
    // the same server session (the login's) and the same pool of kept-alive
    // connections.
    std::unique_ptr<DSConnection> clone() const;

    // The kept-alive connections this connection and its clones share.
    const std::shared_ptr<http::Pool>& pool() const { return m_pool; }

    // The server's session of this connection's login, shared with its clones:
    // taken from the answers, sent with every call.
    const std::shared_ptr<ServerSession>& serverSession() const { return m_serverSession; }

    // Makes the connection ready for calls. Opening costs no round trip: the
    // first call connects, or reuses a kept-alive connection of the pool.
    // Open already: nothing.
    void open();
    // Drops the client; its idle connections stay in the pool for the clones.
    void close();
    bool isOpen() const { return m_client != nullptr; }

    // Calls <kServerClass>.<method>, opening first when closed. A sent call is
    // never repeated. Throws ServerCallError; after a transport failure or a
    // garbled answer the connection is closed.
    ServerCallResult call(const QString& method, const QJsonArray& inputs = {});
    ServerCallResult call(const QString& className, const QString& method, const QJsonArray& inputs);

    // Ends the login's session on the server (the protocol's CloseSession) and
    // forgets it; false when there was none or the server could not be told.
    bool closeServerSession(int timeoutMs);

    // <scheme>://HostName:Port/<DatasnapContext>rest/
    QString restBaseUrl() const;

private:
    ServerCallResult post(const QString& className, const QString& method, const QJsonArray& inputs);

    QMap<QString, QString> m_parameters;
    int m_connectTimeoutMs = kDefaultConnectTimeoutMs;
    int m_responseTimeoutMs = kDefaultResponseTimeoutMs;
    int m_triesWhileUnsent = 1;
    int m_pauseWhileUnsentMs = 0;
    std::shared_ptr<http::Pool> m_pool;
    std::unique_ptr<http::Client> m_client;
    std::shared_ptr<ServerSession> m_serverSession;
};

} // namespace dsclient
