#pragma once

#include "platform/os/keyring.h"

#include <QHash>
#include <QTimer>

namespace testsupport {

// A keyring in memory in place of the desktop's: it answers a moment later,
// as a real one does, and tells what it holds. Unavailable, it keeps nothing.
class MemoryKeyring : public keyring::Keyring {
public:
    void read(const QString& user, QObject* context, std::function<void(keyring::Read)> done) override
    {
        keyring::Read answer;
        answer.available = available;
        if (available && entries.contains(user))
            answer.password = entries.value(user);
        QTimer::singleShot(0, context, [done, answer] { done(answer); });
    }
    void write(const QString& user, const QString& password, QObject* context,
               std::function<void(bool)> done) override
    {
        if (available)
            entries.insert(user, password);
        QTimer::singleShot(0, context, [done, kept = available] { done(kept); });
    }
    void remove(const QString& user) override { entries.remove(user); }

    bool available = true;
    QHash<QString, QString> entries;
};

} // namespace testsupport
