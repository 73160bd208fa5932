#pragma once

#include "server/methodcatalogue.h"

#include <QJsonArray>
#include <QString>
#include <QVariantList>

namespace appserver {

class Connection;

// The account a call acts as, as the database knows it.
struct Account {
    int sirano = 0;
    int type = 0;      // MUSTERITIPI: 1 and 2 are salespersons
    int carino = 0;    // a dealer's own customer
    int saticiNo = 0;  // a salesperson's number

    bool isSalesperson() const { return type == 1 || type == 2; }
};

// SQL condition over "cari c" naming the customers an account may act for
// (type 2 all, type 1 those assigned to it, any other its own); its
// parameters are appended to `params`.
QString CustomerScope(const Account& account, QVariantList& params);

// The session a call came with and the one its answer hands out.
struct CallSession {
    QString sent;   // the id the call carried; empty when it carried none
    QString issued; // set when the answer hands out a session
};

// How long a session lives without a call.
constexpr qint64 kSessionSeconds = 24 * 3600;

// Checks a call before its handler runs, and answers the account it acts as.
//
// A call that carries the login record acts as the account the record's
// machine is bound to, when the password matches and the account is active;
// the record's user type, salesperson and user number are then replaced by
// the database's. Every customer the call names, directly or through an
// order, order line, basket line, account movement or card receipt, must be
// one that account may act for. Such a checked call is answered with the
// account's session: the one it came with, else the account's latest (a new
// one when there is none).
//
// Most calls name only a customer number. They act as the account of the
// session they came with; without a live session they are refused.
//
// Throws CallError when the call may not run; nothing has changed then.
Account AuthorizeCall(const catalogue::Method& method, QJsonArray& values, CallSession& session, Connection& db);

// Hands out a session for the account bound to `machineId`, when it is
// active: the one the call came with when it is that account's, else a new one.
void OpenMachineSession(Connection& db, CallSession& session, const QString& machineId);

// The answers of a refused call.
inline const char* const kNotAuthenticated = "Kullanıcı doğrulanamadı.";
inline const char* const kNotAllowed = "Bu işlem için yetkiniz yok.";

} // namespace appserver
