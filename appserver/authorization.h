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

// Checks a call before its handler runs, and answers the account it acts as.
//
// A call that carries the login record acts as the account the record's
// machine is bound to, when the password matches and the account is active;
// the record's user type, salesperson and user number are then replaced by
// the database's. Every customer the call names, directly or through an
// order, order line, basket line, account movement or card receipt, must be
// one that account may act for.
//
// Most calls name only a customer number. They act as an account checked
// earlier from the same address (`peer`): a checked record, or BuyukGetir for
// an active account, grants the address for a day after its last use.
//
// Throws CallError when the call may not run; nothing has changed then.
Account AuthorizeCall(const catalogue::Method& method, QJsonArray& values, const QString& peer, Connection& db);

// Grants `peer` the account bound to `machineId`, when it is active.
void GrantMachineAccount(Connection& db, const QString& peer, const QString& machineId);

// The answers of a refused call.
inline const char* const kNotAuthenticated = "Kullanıcı doğrulanamadı.";
inline const char* const kNotAllowed = "Bu işlem için yetkiniz yok.";

} // namespace appserver
