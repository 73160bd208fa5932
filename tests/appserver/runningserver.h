#pragma once

// A reference server with a fresh copy of the demo database, serving on a free
// loopback port in this process, and a small client for its methods.

#include "appserver.h"
#include "certificates.h"
#include "commands.h"
#include "database.h"
#include "demodata.h"
#include "passwords.h"

#include "platform/dataset/datatable.h"
#include "platform/dsclient/tablecodec.h"
#include "server/records.h"

#include <httplib.h>

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <memory>
#include <thread>

namespace testkit {

// The demo database is seeded once per test run and copied for each server.
inline QString SeededTemplate()
{
    static QTemporaryDir dir;
    static const QString file = [] {
        const QString f = dir.path() + "/template.db";
        appserver::PrepareDatabaseFile(f);
        return f;
    }();
    return file;
}

class RunningServer {
public:
    struct Options {
        appserver::http::Limits limits;
        appserver::CallerLimits callers;
        bool tls = false; // HTTPS with a certificate authority of the server's own (authority())
    };

    RunningServer() : RunningServer(Options{}) {}
    explicit RunningServer(const appserver::http::Limits& limits) : RunningServer(Options{limits, {}, false}) {}
    explicit RunningServer(const Options& options)
    {
        m_file = m_dir.path() + "/demo.db";
        QFile::copy(SeededTemplate(), m_file);
        m_server = std::make_unique<appserver::AppServer>(m_file, options.limits, options.callers);
        m_server->setLogging(false);
        if (options.tls) {
            m_certificates = appserver::MakeCertificates(m_dir.path() + "/tls");
            m_server->enableTls(m_certificates.chain, m_certificates.privateKey);
        }
        m_port = m_server->bind("127.0.0.1", 0);
        m_thread = std::thread([this] { m_server->serve(); });
    }
    ~RunningServer()
    {
        m_server->stop();
        m_thread.join();
    }

    int port() const { return m_port; }
    const QString& file() const { return m_file; }
    appserver::AppServer& server() { return *m_server; }
    // The authority that vouches for a TLS server's certificate.
    const QString& authority() const { return m_certificates.authority; }

private:
    QTemporaryDir m_dir;
    QString m_file;
    appserver::CertificateFiles m_certificates;
    std::unique_ptr<appserver::AppServer> m_server;
    int m_port = -1;
    std::thread m_thread;
};

// Calls server methods over one keep-alive connection, from `from` (another
// loopback address) when one is given; over HTTPS verified against
// `authority` when one is given.
class Caller {
public:
    explicit Caller(int port, const char* from = nullptr, const QString& authority = {})
        : m_http((authority.isEmpty() ? "http://127.0.0.1:" : "https://127.0.0.1:") + std::to_string(port))
    {
        if (!authority.isEmpty()) {
            m_http.set_ca_cert_path(authority.toStdString().c_str());
            m_http.enable_server_certificate_verification(true);
        }
        if (from)
            m_http.set_interface(from);
        m_http.set_keep_alive(true);
        m_http.set_connection_timeout(10);
        m_http.set_read_timeout(60);
    }

    // The raw answer body of a call with the given body text. The call carries
    // this caller's session, and a session the answer hands out becomes it.
    std::string raw(const std::string& method, const std::string& body)
    {
        auto res = m_http.Post(("/datasnap/rest/TServerMethods1/" + method).c_str(), sessionHeader(), body,
                               "application/json");
        return take(res);
    }

    // The raw answer body of a GET of `path` (under /datasnap/rest/).
    std::string get(const std::string& path)
    {
        return take(m_http.Get(("/datasnap/rest/" + path).c_str(), sessionHeader()));
    }

    // The status of the last answer.
    int lastStatus() const { return m_lastStatus; }

private:
    httplib::Headers sessionHeader() const
    {
        httplib::Headers headers;
        if (!m_session.empty())
            headers.emplace("Pragma", "dssession=" + m_session);
        return headers;
    }

    std::string take(const httplib::Result& res)
    {
        m_lastStatus = res ? res->status : 0;
        if (!res)
            return "<no answer>";
        const std::string pragma = res->get_header_value("Pragma");
        const size_t at = pragma.find("dssession=");
        if (at != std::string::npos)
            m_session = pragma.substr(at + 10, pragma.find(',', at) - at - 10);
        return res->body;
    }

public:
    const std::string& session() const { return m_session; }
    void setSession(const std::string& id) { m_session = id; }

    QJsonObject answer(const std::string& method, const QJsonArray& params)
    {
        const QByteArray body = QJsonDocument(QJsonObject{{"_parameters", params}}).toJson(QJsonDocument::Compact);
        return QJsonDocument::fromJson(QByteArray::fromStdString(raw(method, body.toStdString()))).object();
    }

    // The "result" array; a test fails when the server answered an error.
    QJsonArray result(const std::string& method, const QJsonArray& params)
    {
        const QJsonObject a = answer(method, params);
        EXPECT_FALSE(a.contains("error")) << method << ": " << a.value("error").toString().toStdString();
        return a.value("result").toArray();
    }

    // The table the method returns as its result (last element).
    DataTable table(const std::string& method, const QJsonArray& params)
    {
        const QJsonArray r = result(method, params);
        const QByteArray text = QJsonDocument(r.last().toObject()).toJson(QJsonDocument::Compact);
        return dsclient::decodeTable(std::string_view(text.constData(), size_t(text.size())));
    }

private:
    httplib::Client m_http;
    std::string m_session;
    int m_lastStatus = 0;
};

// Every demo account's password, and that of the dealers the tests add.
inline const QString kPassword = QStringLiteral("1234");

// The login record of `user`, as the client gets it: a machine of the test's
// own is registered to the account and the password checked through `call`,
// which keeps the session the login hands out (as the client does).
inline QJsonObject LoginAs(const RunningServer& s, const QString& user, Caller& call)
{
    const QString machine = "TEST-" + user;
    appserver::RegisterMachine(s.file(), machine, user);
    return call.result("GirisDogrula", {machine, user, kPassword}).at(0).toObject();
}

// The login record alone: its session is dropped (a call that carries the
// record needs the session as well).
inline QJsonObject LoginAs(const RunningServer& s, const QString& user, const char* from = nullptr)
{
    Caller call(s.port(), from);
    return LoginAs(s, user, call);
}

// The account of a dealer of its own for customer `carino`.
inline QString DealerOf(const RunningServer& s, int carino)
{
    const QString user = QString("TEST%1").arg(carino);
    appserver::Connection db(s.file());
    if (!db.scalar("SELECT 1 FROM kullanici WHERE ADI = ?", {user}).isValid())
        db.run("INSERT INTO kullanici (ADI, SIFRE, MUSTERITIPI, AKTIF, CARINO) VALUES (?, ?, 0, 1, ?)",
               {user, appserver::HashPassword(kPassword), carino});
    return user;
}

// That dealer logged in through `call`, which keeps the session.
inline QJsonObject LoginOf(const RunningServer& s, int carino, Caller& call)
{
    return LoginAs(s, DealerOf(s, carino), call);
}

// That dealer's login record alone.
inline QJsonObject LoginOf(const RunningServer& s, int carino, const char* from = nullptr)
{
    return LoginAs(s, DealerOf(s, carino), from);
}

// Gives item `stokno` a list price, two rates and a VAT rate of the test's own,
// off campaign.
inline void SetItemTerms(const RunningServer& s, int stokno, double fiyat, double ind1, double ind2, double kdv)
{
    appserver::Connection db(s.file());
    db.run("UPDATE stok SET FIYAT = ?, ESKIFIYAT = ?, KAMPFIYAT = 0, K = 0, IND1 = ?, IND2 = ?, IND3 = 0, IND4 = 0, "
           "KDV = ? WHERE STOKNO = ?",
           {fiyat, fiyat, ind1, ind2, kdv, stokno});
}

inline QVariant Cell(const DataTable& t, const char* field, int row)
{
    const int c = t.indexOf(field);
    EXPECT_GE(c, 0) << "missing field " << field;
    return c < 0 ? QVariant() : t.column(c).value(row);
}

} // namespace testkit
