#pragma once

#include <QList>
#include <QString>
#include <QStringList>
#include <QUrl>

#include <utility>

// Addresses of web pages the program opens, and which of them the embedded
// pages may go to.
namespace http {

using QueryItems = QList<std::pair<QString, QString>>;

// `address` (scheme, host and path, as written) with a query of these items
// in order; every key and value is encoded whole, so an "&", "=", "+", "#"
// or "%" in a value stays part of that value.
QUrl WebAddress(const QString& address, const QueryItems& query = {});

// Whether an embedded page may show `url`: over https, or plain http on this
// machine's loopback (the demo's server). A page itself (`mainFrame`) also
// stays on `hosts` when any are given; a frame inside it (a bank's
// card-verification page, say) may come from another https host.
bool PageAllowed(const QUrl& url, const QStringList& hosts, bool mainFrame = true);

// Whether the host is this machine (127.0.0.0/8, ::1, localhost).
bool IsLoopbackHost(const QString& host);

} // namespace http
