#pragma once

#include <QString>

namespace appserver {

// Account passwords are kept as Argon2id hashes (libsodium's
// crypto_pwhash_str with its interactive limits): a stolen database gives
// no password away, and each guess costs the guesser as much as a login.

// The stored form of `password`: "$argon2id$…".
QString HashPassword(const QString& password);

// True when `password` is the one `stored` was made from. At most two
// checks run at once, so that a burst of logins cannot take the server's
// memory (each check takes 64 MiB for a moment).
bool VerifyPassword(const QString& stored, const QString& password);

// Costs what a real check costs, for a login whose account does not exist:
// its answer comes no sooner than a wrong password's.
void SpendOnePasswordCheck(const QString& password);

// True when `stored` is a hash of this kind rather than a plain password
// from an older database.
bool IsPasswordHash(const QString& stored);

} // namespace appserver
