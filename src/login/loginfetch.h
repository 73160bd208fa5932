#pragma once

#include "server/records.h"

#include <QString>

#include <optional>

class CallTarget;

// What the second stage of the login brings back to the window.
struct LoginFetch {
    // What the server says of this machine before the password (BuyukGetir),
    // stamped with this machine's own identity and a fresh external address;
    // none when it could not be had.
    std::optional<TSonucBilgisi> record;
    // Why the call failed, in a plain box before the login's own message;
    // empty when the server could not be reached at all.
    QString failure;

    // The server's own check of the typed name and password (GirisDogrula),
    // asked for a registered machine.
    enum class Check {
        NotAsked,   // the machine is unknown, or the lookup failed
        Passed,     // `account` is the whole login record, without a password
        Refused,    // the server's words are in `refusal` (wrong password, too many tries)
        NotOffered, // a server of the first kind: the client compares as it always did
        Failed,     // the check could not be made (no connection, a lost answer)
    };
    Check check = Check::NotAsked;
    std::optional<TSonucBilgisi> account;
    QString refusal;
};

// The login's calls, run by workers on the target's clone with nothing told;
// the window tells the result. What the server knows of machine `idsi`
// (BuyukGetir), stamped with this machine's own identity; it goes out
// together with the lookup of the external address.
LoginFetch FetchMachineRecordFor(const CallTarget& target, const QString& idsi);
// Then, for a registered machine, the server checks the typed name and
// password (GirisDogrula); the account gets the record's external address.
void CheckCredentialsFor(LoginFetch& fetched, const CallTarget& target, const QString& idsi, const QString& user,
                         const QString& password);
