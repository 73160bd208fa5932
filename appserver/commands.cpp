/*
 * Turns the command line into a Command and carries out the administrative commands that act on
 * the database file or on a running server. ParseCommand reads the verb, then the options that
 * verb accepts, then checks the positional arguments it needs; the caller dispatches on
 * Command::kind. Each database command calls PrepareDatabaseFile, opens a Connection and makes all
 * its changes in one Transaction committed as its last step, so a throw skips the commit. Commands
 * that change an account or a machine's binding also end the sessions that change affects.
 */
#include "commands.h"

#include "authorization.h"
#include "database.h"
#include "demodata.h"
#include "passwords.h"

#include "platform/release/releasemanifest.h"

#include <httplib.h>

#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>

#include <map>
#include <memory>
#include <stdexcept>

namespace appserver {
namespace {

// Accepts 0 to 65535 as a port; notify rejects 0 later, serve does not.
bool takePort(const QString& v, int* port)
{
    bool ok = false;
    const int p = v.toInt(&ok);
    if (!ok || p < 0 || p > 65535)
        return false;
    *port = p;
    return true;
}

} // namespace

QString Usage()
{
    return QStringLiteral(
        "usage:\n"
        "  velkora-appserver serve --db FILE [--bind 127.0.0.1] [--port 9090]\n"
        "                          [--tls-cert CHAIN.pem --tls-key KEY.pem]\n"
        "                          [--mail-requests-per-hour N] [--channel-clients-per-minute N]\n"
        "                          [--channel-clients-per-session N] [--max-db-mb N]\n"
        "                          [--update-signing-key SECRET_KEY_FILE]\n"
        "  velkora-appserver register-machine --db FILE MACHINE_ID USER\n"
        "  velkora-appserver unregister-machine --db FILE MACHINE_ID\n"
        "  velkora-appserver set-password --db FILE USER      (the password on standard input)\n"
        "  velkora-appserver set-active --db FILE USER 0|1\n"
        "  velkora-appserver set-version --db FILE N\n"
        "  velkora-appserver notify --port N [--ca CA.pem] [TEXT]\n"
        "  velkora-appserver make-certificates --dir FOLDER [HOST ...]\n");
}

std::optional<Command> ParseCommand(const QStringList& args, QString* error)
{
    using K = Command::Kind;
    auto bad = [&](const QString& why) -> std::optional<Command> {
        *error = why;
        return std::nullopt;
    };
    if (args.isEmpty())
        return bad("no command given");
    static const std::map<QString, K> verbs = {
        {"serve", K::Serve},           {"register-machine", K::RegisterMachine}, {"unregister-machine", K::UnregisterMachine},
        {"set-password", K::SetPassword}, {"set-active", K::SetActive},        {"set-version", K::SetVersion},
        {"notify", K::Notify},         {"make-certificates", K::MakeCertificates}};
    const auto verb = verbs.find(args.first());
    if (verb == verbs.end())
        return bad("unknown command " + args.first());
    Command c;
    c.kind = verb->second;

    QStringList positional;
    bool portGiven = false;
    // --db is accepted, and later required, for every verb except notify and make-certificates.
    const bool usesDb = c.kind != K::Notify && c.kind != K::MakeCertificates;
    for (int i = 1; i < args.size(); ++i) {
        const QString& a = args[i];
        // An option is taken only when a value follows it and the verb accepts it; otherwise it
        // falls through to the unknown-or-incomplete error, so "notify --db x" and a trailing
        // "--port" are both rejected. Repeating an option keeps its last value.
        const bool hasValue = i + 1 < args.size();
        // Reads the value after the option, moving i onto it so the error message shows that
        // value; zero, negatives and non-numbers are refused.
        auto takeCount = [&](int* target) {
            bool ok = false;
            const int n = args[++i].toInt(&ok);
            if (!ok || n < 1)
                return false;
            *target = n;
            return true;
        };
        if (a == "--db" && hasValue && usesDb) {
            c.db = args[++i];
        } else if (a == "--bind" && hasValue && c.kind == K::Serve) {
            c.bind = args[++i];
        } else if (a == "--port" && hasValue && (c.kind == K::Serve || c.kind == K::Notify)) {
            if (!takePort(args[++i], &c.port))
                return bad("invalid port " + args[i]);
            // Recorded separately because the default port 9090 would otherwise satisfy notify's
            // need for an explicit --port.
            portGiven = true;
        } else if (a == "--tls-cert" && hasValue && c.kind == K::Serve) {
            c.tlsCertificate = args[++i];
        } else if (a == "--tls-key" && hasValue && c.kind == K::Serve) {
            c.tlsKey = args[++i];
        } else if (a == "--update-signing-key" && hasValue && c.kind == K::Serve) {
            c.updateSigningKey = args[++i];
        } else if (a == "--mail-requests-per-hour" && hasValue && c.kind == K::Serve) {
            if (!takeCount(&c.callers.mailRequestsPerHour))
                return bad("invalid count " + args[i]);
        } else if (a == "--channel-clients-per-minute" && hasValue && c.kind == K::Serve) {
            if (!takeCount(&c.callers.channelClientsPerMinute))
                return bad("invalid count " + args[i]);
        } else if (a == "--channel-clients-per-session" && hasValue && c.kind == K::Serve) {
            if (!takeCount(&c.callers.channelClientsPerSession))
                return bad("invalid count " + args[i]);
        } else if (a == "--max-db-mb" && hasValue && c.kind == K::Serve) {
            int mb = 0;
            if (!takeCount(&mb))
                return bad("invalid size " + args[i]);
            // Megabytes become bytes by a 20-bit shift, widened first: 4096 gives 4294967296,
            // which would overflow an int.
            c.callers.maxDatabaseBytes = qint64(mb) << 20;
        } else if (a == "--ca" && hasValue && c.kind == K::Notify) {
            c.authority = args[++i];
        } else if (a == "--dir" && hasValue && c.kind == K::MakeCertificates) {
            c.folder = args[++i];
        } else if (a.startsWith("--")) {
            return bad("unknown or incomplete option " + a);
        } else {
            positional << a;
        }
    }
    // Checked after the loop, so --db may appear anywhere among the arguments.
    if (usesDb && c.db.isEmpty())
        return bad(args.first() + " needs --db FILE");
    switch (c.kind) {
    case K::Serve:
        if (!positional.isEmpty())
            return bad("serve takes no further arguments");
        // Either both TLS files are given or neither.
        if (c.tlsCertificate.isEmpty() != c.tlsKey.isEmpty())
            return bad("--tls-cert and --tls-key go together");
        break;
    case K::RegisterMachine:
        if (positional.size() != 2)
            return bad("register-machine needs --db FILE MACHINE_ID USER");
        c.machineId = positional[0];
        c.user = positional[1];
        break;
    case K::UnregisterMachine:
        if (positional.size() != 1)
            return bad("unregister-machine needs --db FILE MACHINE_ID");
        c.machineId = positional[0];
        break;
    case K::SetPassword:
        if (positional.size() != 1)
            return bad("set-password needs --db FILE USER");
        c.user = positional[0];
        break;
    case K::SetActive:
        if (positional.size() != 2 || (positional[1] != "0" && positional[1] != "1"))
            return bad("set-active needs --db FILE USER 0|1");
        c.user = positional[0];
        c.active = positional[1] == "1";
        break;
    case K::SetVersion: {
        bool ok = false;
        if (positional.size() != 1)
            return bad("set-version needs --db FILE N");
        // Any integer is accepted, zero and negatives included.
        c.version = positional[0].toInt(&ok);
        if (!ok)
            return bad("invalid version " + positional[0]);
        break;
    }
    case K::Notify:
        if (!portGiven || c.port == 0 || positional.size() > 1)
            return bad("notify needs --port N and at most one TEXT");
        // With no TEXT, value(0) gives an empty string rather than failing.
        c.text = positional.value(0);
        break;
    case K::MakeCertificates:
        if (c.folder.isEmpty())
            return bad("make-certificates needs --dir FOLDER");
        // The list may be empty; the certificate then names only the default local names.
        c.hosts = positional;
        break;
    }
    return c;
}

QByteArray ReadSigningKey(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        throw std::runtime_error((path + ": " + file.errorString()).toStdString());
    // FromText is asked for a key of kSecretKeyBytes; an empty result is taken as a file that
    // holds no such key.
    const QByteArray key = release::FromText(file.readAll(), release::kSecretKeyBytes);
    if (key.isEmpty())
        throw std::runtime_error((path + ": not a secret key of velkora-sign").toStdString());
    return key;
}

namespace {

QVariant accountOf(Connection& db, const QString& user)
{
    // The account is looked up by ADI and identified from then on by its SIRANO; an invalid result
    // is reported as an unknown user.
    const QVariant sirano = db.scalar("SELECT SIRANO FROM kullanici WHERE ADI = ?", {user});
    if (!sirano.isValid())
        throw std::runtime_error(("unknown user " + user).toStdString());
    return sirano;
}

} // namespace

void RegisterMachine(const QString& dbFile, const QString& machineId, const QString& user)
{
    PrepareDatabaseFile(dbFile);
    Connection db(dbFile);
    Transaction t(db);
    const QVariant sirano = accountOf(db, user);
    // A machine that moves to another account takes none of its sessions along.
    const QVariant bound = db.scalar("SELECT KULLANICI FROM makine WHERE BILGISAYARID = ?", {machineId});
    if (bound.isValid() && bound.toInt() != sirano.toInt())
        EndSessionsOfMachine(db, machineId);
    // Inserts the machine or, when its BILGISAYARID exists, rebinds it to the account.
    db.run("INSERT INTO makine (BILGISAYARID, KULLANICI) VALUES (?, ?) "
           "ON CONFLICT(BILGISAYARID) DO UPDATE SET KULLANICI = excluded.KULLANICI",
           {machineId, sirano});
    t.commit();
}

void UnregisterMachine(const QString& dbFile, const QString& machineId)
{
    PrepareDatabaseFile(dbFile);
    Connection db(dbFile);
    Transaction t(db);
    // run returns the rows affected; none deleted means the machine was unknown, and the throw
    // leaves the transaction uncommitted.
    if (db.run("DELETE FROM makine WHERE BILGISAYARID = ?", {machineId}) == 0)
        throw std::runtime_error(("unknown machine " + machineId).toStdString());
    EndSessionsOfMachine(db, machineId);
    t.commit();
}

void SetPassword(const QString& dbFile, const QString& user, const QString& password)
{
    // Rejected before the database file is touched.
    if (password.isEmpty())
        throw std::runtime_error("the new password is empty");
    PrepareDatabaseFile(dbFile);
    // The hash is made before the connection opens, so the transaction does not span the hashing.
    const QString hash = HashPassword(password);
    Connection db(dbFile);
    Transaction t(db);
    const QVariant sirano = accountOf(db, user);
    db.run("UPDATE kullanici SET SIFRE = ? WHERE SIRANO = ?", {hash, sirano});
    EndSessionsOfAccount(db, sirano.toInt());
    t.commit();
}

void SetActive(const QString& dbFile, const QString& user, bool active)
{
    PrepareDatabaseFile(dbFile);
    Connection db(dbFile);
    Transaction t(db);
    const QVariant sirano = accountOf(db, user);
    db.run("UPDATE kullanici SET AKTIF = ? WHERE SIRANO = ?", {active ? 1 : 0, sirano});
    if (!active)
        EndSessionsOfAccount(db, sirano.toInt());
    t.commit();
}

void SetVersion(const QString& dbFile, int version)
{
    PrepareDatabaseFile(dbFile);
    Connection db(dbFile);
    Transaction t(db);
    // Stored as text under the key 'Version' in ayar, inserted the first time and replaced after
    // that.
    db.run("INSERT INTO ayar (ANAHTAR, DEGER) VALUES ('Version', ?) "
           "ON CONFLICT(ANAHTAR) DO UPDATE SET DEGER = excluded.DEGER",
           {QString::number(version)});
    t.commit();
}

int SendNotify(int port, const QString& text, const QString& authority)
{
    std::unique_ptr<httplib::Client> client;
    if (authority.isEmpty()) {
        client = std::make_unique<httplib::Client>("127.0.0.1", port);
    } else {
        client = std::make_unique<httplib::Client>("https://127.0.0.1:" + std::to_string(port));
        client->set_ca_cert_path(authority.toStdString().c_str());
        client->enable_server_certificate_verification(true);
    }
    httplib::Client& cli = *client;
    // At most 5 seconds to connect and 10 to read the reply, so a hung server gives -1 rather than
    // blocking.
    cli.set_connection_timeout(5);
    cli.set_read_timeout(10);
    const QByteArray body = QJsonDocument(QJsonObject{{"text", text}}).toJson(QJsonDocument::Compact);
    auto res = cli.Post("/velkora/notify", body.toStdString(), "application/json");
    if (!res || res->status != 200)
        return -1;
    // A reply without a numeric "clients" field also gives -1.
    return QJsonDocument::fromJson(QByteArray::fromStdString(res->body)).object().value("clients").toInt(-1);
}

} // namespace appserver
