#pragma once

#include <QProcess>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

#include <memory>

namespace testsupport {

// The real reference application server, started as its own process on a free
// loopback port with a fresh copy of the demo database, serving HTTPS with
// the test run's certificate (which the test process trusts) and signing its
// set-up files' manifests with the test run's update key (support/updatekey.h). The demo data set is
// seeded once per test run and copied for every server.
class ReferenceServer {
public:
    enum class Transport { Tls, Plain };
    explicit ReferenceServer(Transport transport = Transport::Tls);
    ~ReferenceServer();
    ReferenceServer(const ReferenceServer&) = delete;
    ReferenceServer& operator=(const ReferenceServer&) = delete;

    int port() const { return m_port; }
    QString baseUrl() const; // https://127.0.0.1:PORT/ (the test authority vouches for it), or http://
    const QString& databaseFile() const { return m_dbFile; }

    // The server's own command line on this server's database.
    void registerMachine(const QString& machineId, const QString& user);
    void setVersion(int version);
    // Gives the account a new password; its sessions end.
    void setPassword(const QString& user, const QString& password);
    // Broadcasts a notification; answers the number of clients it reached.
    int notify(const QString& text = {});

    // The server methods called so far, in the order the server answered them.
    QStringList calledMethods() const;

    // Stops the server (a server that is down); start() brings it back on the same port.
    void stop();
    // Kills the server without warning, as a crash or power loss would.
    void kill();
    void start();
    bool isRunning() const;

    static QString binary();

private:
    QString run(const QStringList& arguments); // its standard output

    QTemporaryDir m_dir;
    Transport m_transport;
    QString m_dbFile;
    int m_port = 0;
    std::unique_ptr<QProcess> m_process;
};

} // namespace testsupport
