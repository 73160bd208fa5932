#pragma once

#include "server/baglantiu.h"

#include <QString>

#include <atomic>
#include <optional>

class CallTarget;

// What the second stage of the login brings back to the window.
struct LoginFetch {
    // The account bound to the machine, stamped with this machine's own
    // identity and a fresh external address; none when it could not be had.
    std::optional<TSonucBilgisi> record;
    // Why the call failed, in a plain box before the login's own message;
    // empty when the server could not be reached at all.
    QString failure;
};

// The second stage of the login, run by a worker: asks the server for the
// account bound to machine `idsi` (BuyukGetir) on the target's clone, with
// nothing told; the window tells the result.
LoginFetch FetchLoginRecordFor(const CallTarget& target, const QString& idsi, const std::atomic_bool& cancelled);
