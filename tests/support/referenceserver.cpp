/*
 * Starts the reference server binary as a child process for each ReferenceServer, serving a
 * private copy of a database seeded once by a first serve run. startServing builds the command
 * line and reads the bound port from the first line the server prints to standard output;
 * stopServing terminates it and kills it if needed. Administrative commands run the same binary to
 * completion against the server's database file. calledMethods reads back the call log the server
 * writes to standard error.
 */
#include "support/referenceserver.h"

#include "support/testcertificates.h"
#include "support/updatekey.h"

#include <QDir>
#include <QFile>

#include <stdexcept>

namespace testsupport {
namespace {

constexpr int kStartLimitMs = 120000; // seeding a fresh database may take a while

// Starts `serve` and reads the port it prints as its first line. The server's
// log of calls goes to `logFile` (appended), or nowhere.
std::unique_ptr<QProcess> startServing(const QString& dbFile, int port, int* boundPort, const QString& logFile = {},
                                       bool tls = true)
{
    // Separate channels keep the port line on standard output apart from the log on standard
    // error.
    auto process = std::make_unique<QProcess>();
    process->setProcessChannelMode(QProcess::SeparateChannels);
    if (logFile.isEmpty())
        process->setStandardErrorFile(QProcess::nullDevice());
    else
        process->setStandardErrorFile(logFile, QIODevice::Append);
    // Port 0 lets the server pick; a restart passes the port it had, so the URL stays the same.
    QStringList arguments{"serve", "--db", dbFile, "--bind", "127.0.0.1", "--port", QString::number(port)};
    if (tls)
        arguments << "--tls-cert" << Certificates().chain << "--tls-key" << Certificates().privateKey;
    arguments << "--update-signing-key" << UpdateKey().secretKeyFile;
    process->start(ReferenceServer::binary(), arguments);
    if (!process->waitForStarted(kStartLimitMs))
        throw std::runtime_error("the reference server did not start: " + ReferenceServer::binary().toStdString());
    // Waits until a whole line has arrived, since the port may come in pieces.
    while (!process->canReadLine()) {
        if (!process->waitForReadyRead(kStartLimitMs))
            throw std::runtime_error("the reference server printed no port");
    }
    bool ok = false;
    *boundPort = QString::fromLatin1(process->readLine()).trimmed().toInt(&ok);
    if (!ok || *boundPort <= 0)
        throw std::runtime_error("the reference server printed no valid port");
    return process;
}

void stopServing(QProcess& process)
{
    // Asks the server to stop; if it has not ended after 20 seconds it is killed.
    process.terminate();
    if (!process.waitForFinished(20000)) {
        process.kill();
        process.waitForFinished(20000);
    }
}

// A seeded demo database, made once per test run.
QString seededTemplate()
{
    // The statics are set up once, on the first call. The directory lives until the process exits,
    // so every server copies from the same seeded file.
    static QTemporaryDir dir;
    static const QString file = [] {
        const QString f = dir.path() + "/template.db";
        int port = 0;
        auto process = startServing(f, 0, &port);
        stopServing(*process);
        return f;
    }();
    return file;
}

} // namespace

QString ReferenceServer::binary()
{
    return QStringLiteral(VELKORA_APPSERVER_BINARY);
}

ReferenceServer::ReferenceServer(Transport transport) : m_transport(transport)
{
    m_dbFile = m_dir.path() + "/demo.db";
    const QString source = seededTemplate();
    // Companion files with these suffixes are copied too when present, so the copy holds the same
    // data as the template.
    for (const QString suffix : {"", "-wal", "-shm"})
        if (QFile::exists(source + suffix))
            QFile::copy(source + suffix, m_dbFile + suffix);
    start();
}

ReferenceServer::~ReferenceServer()
{
    stop();
}

QString ReferenceServer::baseUrl() const
{
    return QStringLiteral("%1://127.0.0.1:%2/")
        .arg(m_transport == Transport::Tls ? QStringLiteral("https") : QStringLiteral("http"))
        .arg(m_port);
}

void ReferenceServer::start()
{
    // Does nothing while running. The first start passes port 0, and later starts pass the port
    // bound before.
    if (isRunning())
        return;
    m_process = startServing(m_dbFile, m_port, &m_port, m_dir.path() + "/server.log", m_transport == Transport::Tls);
}

QStringList ReferenceServer::calledMethods() const
{
    // A line per call: "HH:mm:ss.zzz ADDRESS Method(parameters)".
    QFile log(m_dir.path() + "/server.log");
    QStringList methods;
    if (!log.open(QIODevice::ReadOnly))
        return methods;
    for (const QByteArray& line : log.readAll().split('\n')) {
        const QList<QByteArray> parts = line.split(' ');
        if (parts.size() >= 3)
            methods << QString::fromUtf8(parts[2].left(parts[2].indexOf('(') < 0 ? parts[2].size() : parts[2].indexOf('(')));
    }
    return methods;
}

void ReferenceServer::stop()
{
    if (m_process)
        stopServing(*m_process);
    m_process.reset();
}

void ReferenceServer::kill()
{
    // Kill skips the terminate request, so the server gets no chance to shut down cleanly.
    if (m_process) {
        m_process->kill();
        m_process->waitForFinished(20000);
    }
    m_process.reset();
}

bool ReferenceServer::isRunning() const
{
    return m_process && m_process->state() == QProcess::Running;
}

QString ReferenceServer::run(const QStringList& arguments)
{
    QProcess process;
    process.start(binary(), arguments);
    // Throws with the command's standard error if it runs over 60 seconds, crashes or exits
    // non-zero.
    if (!process.waitForFinished(60000) || process.exitStatus() != QProcess::NormalExit || process.exitCode() != 0)
        throw std::runtime_error("velkora-appserver " + arguments.join(' ').toStdString() + " failed: "
                                 + process.readAllStandardError().toStdString());
    return QString::fromUtf8(process.readAllStandardOutput());
}

void ReferenceServer::registerMachine(const QString& machineId, const QString& user)
{
    run({"register-machine", "--db", m_dbFile, machineId, user});
}

void ReferenceServer::setPassword(const QString& user, const QString& password)
{
    QProcess process;
    process.start(binary(), {"set-password", "--db", m_dbFile, user});
    // The password goes to standard input followed by a newline, and closing the write channel
    // ends the input.
    process.write((password + QLatin1Char('\n')).toUtf8());
    process.closeWriteChannel();
    if (!process.waitForFinished(60000) || process.exitCode() != 0)
        throw std::runtime_error("set-password failed: " + process.readAllStandardError().toStdString());
}

void ReferenceServer::setVersion(int version)
{
    run({"set-version", "--db", m_dbFile, QString::number(version)});
}

int ReferenceServer::notify(const QString& text)
{
    QStringList arguments{"notify", "--port", QString::number(m_port)};
    if (m_transport == Transport::Tls)
        arguments << "--ca" << Certificates().authority;
    if (!text.isEmpty())
        arguments << text;
    // Output that is not a number becomes 0.
    return run(arguments).trimmed().toInt();
}

} // namespace testsupport
