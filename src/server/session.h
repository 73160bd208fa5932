#pragma once

#include "platform/dsclient/dsconnection.h"
#include "server/records.h"
#include "server/deployment.h"

// What every screen and window of one running program shares: the main
// connection `connection()` to the application server, the login record `loginRecord()` and
// the deployment values. The application owns one session for the life of
// the process and hands it to every screen by reference.
//
// Workers never touch the session: what a background call needs (a copy of
// the login record, a clone of the connection) is taken on the main thread.
class Session {
public:
    explicit Session(const DeploymentValues& deployment = Deployment());
    ~Session();
    Session(const Session&) = delete;
    Session& operator=(const Session&) = delete;

    dsclient::DSConnection& connection() { return m_connection; }
    const dsclient::DSConnection& connection() const { return m_connection; }
    TSonucBilgisi& loginRecord() { return m_loginRecord; }
    const TSonucBilgisi& loginRecord() const { return m_loginRecord; }
    const DeploymentValues& deployment() const { return m_deployment; }

    // Points `connection()` at the deployment's application server and its time-outs.
    void configureConnection();
    // A fresh login record with every field at its default.
    void resetLoginRecord();
    // A salesperson acts for another customer: only its number, code and name
    // change; the salesperson's own fields, the kind and the machine stay.
    void chooseCustomer(qint32 carino, const QString& carikod, const QString& cariAdi);

    // After a login the server checked: when the server ends the session
    // (idle, its lifetime over) a call logs in again with these, without
    // troubling the person; and the session is ended on the server when the
    // program ends. The password stays in memory only.
    void keepLoginForRenewal(const QString& machineId, const QString& user, const QString& password);

    // Tells the server the login's session is over (CloseSession); bounded
    // by `timeoutMs`. Nothing without a session.
    void endServerSession(int timeoutMs = 1500);

private:
    const DeploymentValues& m_deployment;
    dsclient::DSConnection m_connection;
    TSonucBilgisi m_loginRecord;
};
