/*
 * Hashes and checks passwords with libsodium, which is initialised once, before first use. A
 * shared counting semaphore lets at most two hash or verify calls run at a time.
 */
#include "passwords.h"

#include <sodium.h>

#include <mutex>
#include <semaphore>
#include <stdexcept>

namespace appserver {
namespace {

void InitSodiumOnce()
{
    static std::once_flag once;
    // A throw from inside call_once leaves the flag unset, so a later call tries sodium_init
    // again.
    std::call_once(once, [] {
        if (sodium_init() < 0)
            throw std::runtime_error("libsodium could not be initialised");
    });
}

std::counting_semaphore<2>& Checks()
{
    static std::counting_semaphore<2> checks(2);
    return checks;
}

struct CheckSlot {
    // Blocks until one of the two slots is free; the destructor gives it back, also when hashing
    // throws.
    CheckSlot() { Checks().acquire(); }
    ~CheckSlot() { Checks().release(); }
};

} // namespace

QString HashPassword(const QString& password)
{
    InitSodiumOnce();
    const QByteArray plain = password.toUtf8();
    char stored[crypto_pwhash_STRBYTES];
    CheckSlot slot;
    if (crypto_pwhash_str(stored, plain.constData(), quint64(plain.size()), crypto_pwhash_OPSLIMIT_INTERACTIVE,
                          crypto_pwhash_MEMLIMIT_INTERACTIVE) != 0)
        throw std::runtime_error("out of memory while hashing a password");
    return QString::fromLatin1(stored);
}

bool VerifyPassword(const QString& stored, const QString& password)
{
    InitSodiumOnce();
    // A value that is not a hash is refused at once, without taking a slot.
    if (!IsPasswordHash(stored))
        return false;
    const QByteArray hash = stored.toLatin1();
    const QByteArray plain = password.toUtf8();
    CheckSlot slot;
    return crypto_pwhash_str_verify(hash.constData(), plain.constData(), quint64(plain.size())) == 0;
}

void SpendOnePasswordCheck(const QString& password)
{
    // The dummy hash is made once, on the first call, at the cost of one hash; the verify result
    // is thrown away.
    static const QString dummy = HashPassword(QStringLiteral("velkora-no-such-account"));
    VerifyPassword(dummy, password);
}

bool IsPasswordHash(const QString& stored)
{
    return stored.startsWith(QLatin1String("$argon2id$"));
}

} // namespace appserver
