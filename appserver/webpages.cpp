/*
 * Registers the server's routes: small web pages, set-up file downloads with their manifests and
 * signatures, the long-poll callback channel and two loopback-only endpoints. Handlers borrow a
 * database connection from the shared ServerState only for as long as they query. They answer
 * through the respond callback they are given, which lets the callback channel answer later. The
 * route lambdas keep references to state and server, so both must outlive the routes. In the
 * channel, a first poll registers the client with the CallbackHub, every poll waits for a message,
 * and a server timer expires the poll after the keep-alive interval.
 */
#include "webpages.h"

#include "authorization.h"
#include "callbackhub.h"
#include "database.h"
#include "debpackage.h"
#include "serverstate.h"

#include "httpserver.h"

#include "platform/release/releasemanifest.h"

#include <QCryptographicHash>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QUrl>

namespace appserver {
namespace {

// A poll is held this long before a keep-alive answer (the client waits longer).
constexpr std::chrono::seconds kKeepAlive(30);

QString escapedHtml(const std::string& s)
{
    // Reads the bytes as UTF-8 and escapes <, >, & and quotes, so query values show up as text in
    // the page.
    return QString::fromStdString(s).toHtmlEscaped();
}

// A page listing the query it was opened with.
std::string queryPage(const QString& title, const http::Request& req)
{
    QString rows;
    // Adds one table row per query item, with key and value each escaped.
    for (const auto& [key, value] : req.queryItems())
        rows += "<tr><th>" + escapedHtml(key) + "</th><td>" + escapedHtml(value) + "</td></tr>\n";
    return ("<!DOCTYPE html><html><head><meta charset=\"utf-8\"><title>" + title + "</title></head><body><h1>" +
            title + "</h1><table id=\"query\">\n" + rows + "</table></body></html>\n")
        .toStdString();
}

// The card-payment page of a customer: who pays, how much is open, and a
// card form (the reference server takes no payments).
std::string paymentPage(const http::Request& req)
{
    const auto items = req.queryItems();
    // A missing key gives an empty cell, not an error.
    auto param = [&](const char* key) {
        const auto it = items.find(key);
        return escapedHtml(it != items.end() ? it->second : std::string());
    };
    const QString style = QStringLiteral(
        "body{font-family:'DejaVu Sans',Arial,sans-serif;background:#f3f5f8;margin:0;color:#2f3a46}"
        "header{background:#c0262d;color:#fff;padding:14px 24px;font-size:22px;font-weight:bold}"
        "main{max-width:560px;margin:24px auto;background:#fff;border:1px solid #d5dae0;border-radius:6px;padding:24px}"
        "table{border-collapse:collapse;width:100%;margin-bottom:18px}th{text-align:left;width:40%;padding:6px;color:#5a6673}"
        "td{padding:6px;font-weight:bold}.bakiye{color:#c0262d;font-size:20px}"
        "label{display:block;margin:10px 0 4px}input{width:100%;padding:8px;border:1px solid #c9d0d7;border-radius:4px;box-sizing:border-box}"
        ".row{display:flex;gap:12px}.row div{flex:1}"
        "button{margin-top:18px;width:100%;padding:12px;background:#c0262d;color:#fff;border:none;border-radius:4px;font-size:16px}");
    // The bakiye value fills both the balance cell and the default of the amount field; the button
    // has type=button, so the form sends nothing.
    const QString html =
        "<!DOCTYPE html><html><head><meta charset=\"utf-8\"><title>Sanal POS Ödeme</title><style>" + style +
        "</style></head><body><header>Velkora Sanal POS</header><main><h2>Sanal POS Ödeme</h2>"
        "<table id=\"query\"><tr><th>Firma</th><td>" + param("firmasi") + "</td></tr>"
        "<tr><th>Cari No</th><td>" + param("carino") + "</td></tr>"
        "<tr><th>Şube</th><td>" + param("sube") + "</td></tr>"
        "<tr><th>Güncel Bakiye</th><td class=\"bakiye\">" + param("bakiye") + " TL</td></tr></table>"
        "<label>Ödenecek Tutar</label><input value=\"" + param("bakiye") + "\">"
        "<label>Kart Üzerindeki İsim</label><input>"
        "<label>Kart Numarası</label><input placeholder=\"0000 0000 0000 0000\">"
        "<div class=\"row\"><div><label>Son Kullanma</label><input placeholder=\"AA/YY\"></div>"
        "<div><label>CVV</label><input placeholder=\"000\"></div></div>"
        "<button type=\"button\">Ödemeyi Tamamla</button></main></body></html>\n";
    return html.toStdString();
}

http::Reply jsonReply(const QJsonObject& o, int status = 200)
{
    http::Reply reply;
    reply.status = status;
    // The body is compact JSON; the status is 200 unless the caller passes an error code.
    reply.body = QJsonDocument(o).toJson(QJsonDocument::Compact).toStdString();
    return reply;
}

http::Reply page(std::string body, const char* contentType, int status = 200)
{
    http::Reply reply;
    reply.status = status;
    reply.contentType = contentType;
    reply.body = std::move(body);
    return reply;
}

// The set-up program the update download fetches: fixed bytes made here.
std::string setupProgram()
{
    std::string bytes = "MZ Velkora set-up program (demo)\n";
    // The buffer is padded with zero bytes to 64 KiB, and then every byte from offset 40 on is set
    // from its index. Each call therefore returns identical bytes, and the manifest's digest
    // matches the download.
    bytes.resize(64 * 1024);
    for (size_t i = 40; i < bytes.size(); ++i)
        bytes[i] = char((i * 131) & 0xff);
    return bytes;
}

} // namespace

void InstallWebPages(http::Server& server, ServerState& state)
{
    constexpr const char* kHtml = "text/html; charset=utf-8";
    server.route("GET", "/ip.php", [](const http::Request& req, http::Respond respond) {
        // Echoes the caller's remote address as plain text.
        respond(page(req.remoteAddress, "text/plain"));
    });
    server.route("GET", "/resimgoster.ashx", [&state](const http::Request& req, http::Respond respond) {
        const auto items = req.queryItems();
        const auto id = items.find("id");
        auto lease = state.database().borrow();
        // A missing or non-numeric id looks up item 0; an item without a picture is answered with
        // 404 and an empty body.
        const QByteArray jpeg =
            lease->scalar("SELECT RESIM FROM stok WHERE STOKNO = ?",
                          {id == items.end() ? 0 : QString::fromStdString(id->second).toInt()})
                .toByteArray();
        if (jpeg.isEmpty())
            respond(page(std::string(), "text/plain", 404));
        else
            respond(page(jpeg.toStdString(), "image/jpeg"));
    });
    server.route("GET", "/dervano.html", [](const http::Request& req, http::Respond respond) {
        respond(page(paymentPage(req), kHtml));
    });
    server.route("GET", "/formmailgonder.aspx", [](const http::Request& req, http::Respond respond) {
        respond(page(queryPage("İstek Formu", req), kHtml));
    });
    // The new version, of the version the login reports: the set-up program
    // for Windows clients, the package for Linux clients; beside each its
    // manifest, signed with the server's update key when it has one.
    const auto setupFile = [&server, &state](const QString& path, const char* contentType,
                                             QByteArray (*bytesOf)(int version)) {
        // Reads Version from the ayar table on every call with a connection of its own, so a
        // changed version is served without a restart; a missing row reads as 0.
        const auto currentVersion = [&state] {
            auto lease = state.database().borrow();
            return lease->scalar("SELECT DEGER FROM ayar WHERE ANAHTAR = 'Version'").toInt();
        };
        // The route lambdas capture by value, copying path, contentType, bytesOf and
        // currentVersion, so they stay valid after this call and after the temporary path string
        // is gone.
        server.route("GET", path.toStdString(), [=](const http::Request&, http::Respond respond) {
            respond(page(bytesOf(currentVersion()).toStdString(), contentType));
        });
        // The manifest is rebuilt on every request. The current version's bytes give its size and
        // SHA-256, and the file name is the part after the last slash: /a/b.deb gives b.deb.
        const auto manifest = [=] {
            const QByteArray bytes = bytesOf(currentVersion());
            release::Manifest m;
            m.version = currentVersion();
            m.file = path.section(u'/', -1);
            m.size = bytes.size();
            m.sha256 = QCryptographicHash::hash(bytes, QCryptographicHash::Sha256);
            return m.toJson();
        };
        server.route("GET", release::ManifestNameOf(path).toStdString(), [=, &state](const http::Request&, http::Respond respond) {
            // Without a signing key neither the manifest nor its signature is offered; both are
            // answered with 404.
            if (state.updateSigningKey().isEmpty())
                return respond(page(std::string(), "text/plain", 404));
            respond(page(manifest().toStdString(), "application/json"));
        });
        server.route("GET", release::SignatureNameOf(path).toStdString(), [=, &state](const http::Request&, http::Respond respond) {
            if (state.updateSigningKey().isEmpty())
                return respond(page(std::string(), "text/plain", 404));
            // Signs a freshly built manifest, the same text the manifest route serves, and ends
            // the signature text with a newline.
            respond(page(release::ToText(release::Sign(manifest(), state.updateSigningKey())).toStdString() + "\n",
                         "text/plain"));
        });
    };
    // The Windows program ignores the version, while the Linux package is built for it.
    setupFile(QStringLiteral("/exe/VelkoraSetup.exe"), "application/octet-stream",
              [](int) { return QByteArray::fromStdString(setupProgram()); });
    setupFile(QStringLiteral("/deb/velkora_amd64.deb"), "application/vnd.debian.binary-package",
              [](int version) { return DemoDebianPackage(version); });

    // Callback channel: .../ConsumeClientChannel/<channel>/<manager id>/<callback id>/<channel names>/<token>.
    // The first poll names the callback and registers the client: it needs
    // a live login session, and each address registers only so many clients
    // a minute. Each client's token tells clients sharing one manager id
    // apart. Every poll is held, without a thread, until a message comes or
    // the keep-alive interval passes.
    server.route(
        "POST", R"(/datasnap/rest/DSAdmin/ConsumeClientChannel/([^/]*)/([^/]*)/([^/]*)/([^/]*)/?([^/]*)/?)",
        [&state, &server](const http::Request& req, http::Respond respond) {
            // Decodes one captured path segment. In the route pattern, 2 is the manager id, 3 the
            // callback id and 5 the token.
            const auto seg = [&](int i) { return QUrl::fromPercentEncoding(QByteArray::fromStdString(req.matches[size_t(i)])); };
            CallbackHub::ClientKey key{seg(2), seg(5), QString()};
            if (key.token.isEmpty()) // no token: the polling connection tells the client
                key.peer = QString::fromStdString(req.remoteAddress) + ':' + QString::number(req.remotePort);
            // Only a poll that names a callback id registers; later polls skip the rate limit and
            // the session check and go straight to waiting.
            if (!seg(3).isEmpty()) {
                // Counted per remote address before any database work; a poll over the limit gets
                // 429.
                if (!state.channelRegistrations().allow(QString::fromStdString(req.remoteAddress)))
                    return respond(jsonReply(QJsonObject{{"error", "Çok fazla bağlantı isteği. Lütfen biraz sonra tekrar deneyiniz."}}, 429));
                const QString session = SessionIdOfPragma(req.header("Pragma"));
                {
                    // The braces hand the connection back before registration and the held poll.
                    auto lease = state.database().borrow();
                    // A missing session id gives a not-authenticated error, and an ended session
                    // gives a SessionExpired entry; both are answered with 403.
                    if (!LiveSession(*lease, session))
                        return respond(session.isEmpty()
                                           ? jsonReply(QJsonObject{{"error", QString::fromUtf8(kNotAuthenticated)}}, 403)
                                           : jsonReply(QJsonObject{{"SessionExpired", QString::fromUtf8(kSessionEnded)}}, 403));
                }
                // The client is tied to a digest of the session, and the hub receives the
                // per-session client limit.
                state.callbacks().registerClient(key, SessionDigest(session), state.limits().channelClientsPerSession);
            }
            // The callback answers once: with the message when it gets one, or with null in the
            // result array when it is called without one.
            const quint64 ticket = state.callbacks().poll(key, [respond](std::optional<QJsonValue> message) {
                respond(jsonReply(QJsonObject{{"result", QJsonArray{message ? *message : QJsonValue(QJsonValue::Null)}}}));
            });
            // A zero ticket schedules nothing. Otherwise, after the keep-alive time the hub is
            // asked to expire this key together with this poll's ticket.
            if (ticket)
                server.after(kKeepAlive, [&state, key, ticket] { state.callbacks().expire(key, ticket); });
        });

    // Broadcast for `velkora-appserver notify`; loopback callers only.
    server.route("POST", "/velkora/notify", [&state](const http::Request& req, http::Respond respond) {
        // Only callers on this machine may broadcast; everyone else gets 403.
        if (!req.fromLoopback())
            return respond(jsonReply(QJsonObject{{"error", "notifications are accepted from this machine only"}}, 403));
        // A body that is not a JSON object, or that has no text, broadcasts an empty text.
        const QString text = QJsonDocument::fromJson(QByteArray::fromStdString(req.body)).object().value("text").toString();
        // Sends the text, with a fixed second element, to the registered clients and answers with
        // the count that broadcast returns.
        const int n = state.callbacks().broadcast(QJsonObject{{"broadcast", QJsonArray{text, "Morvilo"}}});
        respond(jsonReply(QJsonObject{{"clients", n}}));
    });
    // The channel's registered clients, for load tests and monitoring; loopback callers only.
    server.route("GET", "/velkora/clients", [&state](const http::Request& req, http::Respond respond) {
        if (!req.fromLoopback())
            return respond(jsonReply(QJsonObject{{"error", "this is answered to this machine only"}}, 403));
        // Answers with the hub's current client count.
        respond(jsonReply(QJsonObject{{"clients", state.callbacks().clientCount()}}));
    });
}

} // namespace appserver
