/*
 * Builds page addresses with an encoded query and decides whether the embedded browser may show an
 * address, by its scheme, a loopback host and the list of allowed hosts.
 */
#include "platform/http/webaddress.h"

#include <QRegularExpression>
#include <QUrlQuery>

namespace http {

// An empty query returns the parsed address unchanged. Otherwise setQuery replaces any query
// written in `address`; for example, value "x&y=1" for key "a" gives "a=x%26y%3D1".
QUrl WebAddress(const QString& address, const QueryItems& query)
{
    QUrl url(address, QUrl::TolerantMode);
    if (query.isEmpty())
        return url;
    QUrlQuery items;
    // QUrlQuery takes its items in encoded form: encoded here whole, nothing
    // in a value can be read as a delimiter or an escape.
    for (const auto& [key, value] : query)
        items.addQueryItem(QString::fromLatin1(QUrl::toPercentEncoding(key)),
                           QString::fromLatin1(QUrl::toPercentEncoding(value)));
    url.setQuery(items);
    return url;
}

bool IsLoopbackHost(const QString& host)
{
    static const QRegularExpression v4(QStringLiteral("^127(\\.(25[0-5]|2[0-4]\\d|1?\\d?\\d)){3}$"));
    return host.compare(QLatin1String("localhost"), Qt::CaseInsensitive) == 0 || host == QLatin1String("::1")
           || v4.match(host).hasMatch();
}

bool PageAllowed(const QUrl& url, const QStringList& hosts, bool mainFrame)
{
    const QString scheme = url.scheme().toLower();
    // Of the about: pages, only about:blank is allowed.
    if (scheme == QLatin1String("about"))
        return url.path() == QLatin1String("blank");
    const bool secure = scheme == QLatin1String("https");
    const bool local = scheme == QLatin1String("http") && IsLoopbackHost(url.host());
    if (!secure && !local)
        return false;
    if (!mainFrame || hosts.isEmpty())
        return true;
    // Hosts must match exactly, ignoring case; a subdomain of a listed host is refused.
    for (const QString& host : hosts)
        if (url.host().compare(host, Qt::CaseInsensitive) == 0)
            return true;
    return false;
}

} // namespace http
