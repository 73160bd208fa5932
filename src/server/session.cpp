#include "server/session.h"

#include "platform/dsclient/servercallerror.h"
#include "platform/dsclient/serversession.h"
#include "server/servermethodsclient.h"

#include <memory>

Session::Session(const DeploymentValues& deployment) : m_deployment(deployment) {}

Session::~Session()
{
    // The renewal holds a connection that shares the server session.
    m_connection.serverSession()->setRenewal({});
}

void Session::configureConnection()
{
    m_connection.setHostName(m_deployment.serverHost);
    m_connection.setPort(QString::number(m_deployment.serverPort));
    m_connection.setEncrypted(m_deployment.serverEncrypted);
    m_connection.setConnectTimeoutMs(m_deployment.connectTimeoutMs);
    m_connection.setResponseTimeoutMs(m_deployment.responseTimeoutMs);
}

void Session::resetLoginRecord()
{
    m_loginRecord.copyFrom(TSonucBilgisi());
}

void Session::chooseCustomer(qint32 carino, const QString& carikod, const QString& cariAdi)
{
    m_loginRecord.setCARINO(carino);
    m_loginRecord.setcarikod(carikod);
    m_loginRecord.setCariAdi(cariAdi);
}

void Session::keepLoginForRenewal(const QString& machineId, const QString& user, const QString& password)
{
    // A connection of its own (it shares the login's server session, which
    // it renews); renewals never overlap, so one thread at a time uses it.
    std::shared_ptr<dsclient::DSConnection> connection = m_connection.clone();
    m_connection.serverSession()->setRenewal([connection, machineId, user, password] {
        try {
            ServerMethodsClient proxy(*connection);
            return proxy.GirisDogrula(machineId, user, password).has_value();
        } catch (const std::exception&) {
            return false; // the password changed, the account went: the person logs in again
        }
    });
}

void Session::endServerSession(int timeoutMs)
{
    m_connection.serverSession()->setRenewal({});
    std::unique_ptr<dsclient::DSConnection> connection = m_connection.clone();
    connection->closeServerSession(timeoutMs);
}
