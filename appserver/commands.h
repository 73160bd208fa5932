#pragma once

#include "ratelimiter.h"

#include <QString>
#include <QStringList>

#include <optional>

namespace appserver {

// One parsed command line of velkora-appserver.
struct Command {
    enum class Kind {
        Serve,
        RegisterMachine,
        UnregisterMachine,
        SetPassword,
        SetActive,
        SetVersion,
        Notify,
        MakeCertificates,
    } kind = Kind::Serve;
    QString db;
    QString bind = QStringLiteral("127.0.0.1");
    int port = 9090;
    QString tlsCertificate; // serve: PEM chain; with tlsKey the server speaks HTTPS
    QString tlsKey;
    QString updateSigningKey; // serve: the secret key file that signs the set-up files' manifests
    CallerLimits callers;
    QString machineId;
    QString user;
    bool active = true;
    int version = 1;
    QString text;
    QString authority; // notify: the certificate authority of a server that speaks HTTPS
    QString folder;    // make-certificates
    QStringList hosts; // make-certificates: further names or addresses of the server
};

// The secret key of velkora-sign in FILE; throws with the reason.
QByteArray ReadSigningKey(const QString& file);

// Parses the arguments after the program name; on a mistake returns nothing
// and sets `error`.
std::optional<Command> ParseCommand(const QStringList& args, QString* error);

QString Usage();

// Binds a machine to an account (moving it if it was bound elsewhere, which
// ends the machine's sessions). Throws with a clear message for an unknown user.
void RegisterMachine(const QString& dbFile, const QString& machineId, const QString& user);

// Unbinds a machine; its sessions end. Throws for an unknown machine.
void UnregisterMachine(const QString& dbFile, const QString& machineId);

// Gives an account a new password (kept as its hash); its sessions end.
void SetPassword(const QString& dbFile, const QString& user, const QString& password);

// Switches an account on or off; switching it off ends its sessions.
void SetActive(const QString& dbFile, const QString& user, bool active);

// The program version the login record reports.
void SetVersion(const QString& dbFile, int version);

// Asks the server on the loopback port to broadcast `text`; returns the
// number of clients reached, or -1 when the server could not be reached.
// With `authority` (a PEM file) the server is reached over HTTPS and
// verified against it.
int SendNotify(int port, const QString& text, const QString& authority = {});

} // namespace appserver
