#pragma once

#include "server/methodcatalogue.h"

#include <QJsonArray>
#include <QString>
#include <QVariantList>

#include <optional>
#include <string>

namespace appserver {

class Connection;

// The account a call acts as, as the database knows it.
struct Account {
    int sirano = 0;
    int type = 0;      // MUSTERITIPI: 1 and 2 are salespersons
    int carino = 0;    // a dealer's own customer
    int saticiNo = 0;  // a salesperson's number
    QString machineId; // the machine its session was opened on

    bool isSalesperson() const { return type == 1 || type == 2; }
};

// SQL condition over "cari c" naming the customers an account may act for
// (type 2 all, type 1 those assigned to it, any other its own); its
// parameters are appended to `params`.
QString CustomerScope(const Account& account, QVariantList& params);

// True when `account` may act for customer `carino` (0: nobody, which only a
// salesperson may name).
bool MayActFor(Connection& db, const Account& account, int carino);

// The session a call came with and the one its answer hands out.
struct CallSession {
    QString sent;    // the id the call carried; empty when it carried none
    QString issued;  // set when the answer hands out a session
    QString address; // the caller's network address
    // Set when the call carried a session that has ended: it is answered as
    // the protocol answers that (HTTP 403, {"SessionExpired": text}).
    bool expired = false;
};

// A session ends after this long without a call, and this long after its login.
constexpr qint64 kSessionIdleSeconds = 2 * 3600;
constexpr qint64 kSessionLifetimeSeconds = 12 * 3600;

// Checks a call before its handler runs, and answers the account it acts as.
//
// Open methods (the login, public content, the lists every customer shares,
// the requests sent before a login) run for anybody. Every other call needs a
// live session, handed out by the login (GirisDogrula) and sent back with
// every call; a call never borrows one. A call that carries the login record
// must carry the record of its session's machine; the record's user type,
// salesperson and user number are then replaced by the database's. Every
// customer the call names, directly or through an order, order line, basket
// line, account movement or card receipt, must be one that account may act
// for.
//
// Throws CallError when the call may not run; nothing has changed then.
Account AuthorizeCall(const catalogue::Method& method, QJsonArray& values, CallSession& session, Connection& db);

// The session id of a Pragma header ("dssession=<id>,…"); empty without one.
QString SessionIdOfPragma(const std::string& pragma);

// The stored form of a session id (its SHA-256 as hex).
QString SessionDigest(const QString& id);

// The account of a live session: within its idle time and its lifetime, the
// account active and its machine still bound to it. None otherwise.
std::optional<Account> LiveSession(Connection& db, const QString& id);

// Opens a new session of `account` on `machineId` and hands its id out in
// `session.issued`. Only its SHA-256 is stored.
void OpenSession(Connection& db, CallSession& session, int account, const QString& machineId);

// Ends the session with this id; false when there was none.
bool CloseSession(Connection& db, const QString& id);

// Ends every session of the account, or of the machine.
void EndSessionsOfAccount(Connection& db, int account);
void EndSessionsOfMachine(Connection& db, const QString& machineId);

// The answers of a refused call.
inline const char* const kNotAuthenticated = "Kullanıcı doğrulanamadı.";
inline const char* const kNotAllowed = "Bu işlem için yetkiniz yok.";
inline const char* const kSessionEnded = "Oturumunuz sona erdi. Lütfen tekrar giriş yapınız.";

} // namespace appserver
