#pragma once

#include <QObject>
#include <QString>

#include <functional>
#include <memory>
#include <optional>

// The desktop's keyring, where a remembered password is kept (never in a
// file of the program's): the Secret Service or KWallet on Linux, the
// Credential Manager on Windows, through QtKeychain. Its answers come later,
// on the thread that asked (the main thread), and are dropped when `context`
// is gone by then.
namespace keyring {

struct Read {
    bool available = true;           // false: this machine has no keyring to ask
    std::optional<QString> password; // none when nothing is kept for the user
};

class Keyring {
public:
    virtual ~Keyring() = default;
    virtual void read(const QString& user, QObject* context, std::function<void(Read)> done) = 0;
    // `done` gets false when the password could not be kept (no keyring, refused).
    virtual void write(const QString& user, const QString& password, QObject* context,
                       std::function<void(bool kept)> done) = 0;
    virtual void remove(const QString& user) = 0;
};

// The keyring in use: the desktop's, unless a test put another in its place.
Keyring& Current();
// Tests: a keyring of their own; nullptr goes back to the desktop's.
void SetKeyring(std::shared_ptr<Keyring> replacement);

} // namespace keyring
