/*
 * Keeps the session id of one login behind a mutex, so that connections on several threads can
 * read it, take a new one from an answer and send it back. Renewal and the lost handler run under
 * a second mutex, m_renewing; while it is held, id() and clear() take m_mutex for a moment, and no
 * code holds m_mutex while waiting for m_renewing.
 */
#include "platform/dsclient/serversession.h"

#include <QStringList>

#include <algorithm>

namespace dsclient {

QString ServerSession::id() const
{
    std::lock_guard lock(m_mutex);
    return m_id;
}

std::string ServerSession::requestHeader() const
{
    const QString current = id();
    return current.isEmpty() ? std::string() : "Pragma: dssession=" + current.toStdString();
}

void ServerSession::takeFrom(std::string_view pragma)
{
    const QString value = QString::fromLatin1(pragma.data(), qsizetype(pragma.size()));
    for (const QString& part : value.split(QLatin1Char(','))) {
        const QString item = part.trimmed();
        if (!item.startsWith(QLatin1String("dssession=")))
            continue;
        // mid(10) drops the ten characters of "dssession=", so "dssession=ab12" gives "ab12".
        const QString id = item.mid(10);
        // An id is a plain token; anything that could break a header line is no session.
        if (id.isEmpty() || id.size() > 256 ||
            !std::all_of(id.begin(), id.end(), [](QChar c) { return c.unicode() > 0x20 && c.unicode() < 0x7f; }))
            return;
        std::lock_guard lock(m_mutex);
        m_id = id;
        return;
    }
}

void ServerSession::clear()
{
    std::lock_guard lock(m_mutex);
    m_id.clear();
}

void ServerSession::setRenewal(Renewal renewal)
{
    std::lock_guard lock(m_renewing);
    m_renewal = std::move(renewal);
}

bool ServerSession::renewAfter(const QString& ended)
{
    std::lock_guard lock(m_renewing);
    const QString current = id();
    if (!current.isEmpty() && current != ended)
        return true; // another call has renewed it meanwhile
    clear();
    // The renewal runs with m_renewing held, so threads refused for the same session wait here and
    // then find the new id at the check above.
    if (m_renewal && m_renewal() && !id().isEmpty())
        return true;
    // m_lostAfter keeps the lost handler from being told twice when several threads fail one after
    // another on the same ended session.
    if (m_lost && m_lostAfter != ended) {
        m_lostAfter = ended;
        m_lost();
    }
    return false;
}

void ServerSession::setLostHandler(std::function<void()> lost)
{
    std::lock_guard lock(m_renewing);
    m_lost = std::move(lost);
}

} // namespace dsclient
