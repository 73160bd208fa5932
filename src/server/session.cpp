#include "server/session.h"

#include "platform/dsclient/servercallerror.h"
#include "platform/dsclient/serversession.h"
#include "server/servermethodsclient.h"

#include <memory>

Session::Session(const DeploymentValues& deployment) : m_deployment(deployment) {}

Session::~Session()
{
    // The renewal holds a connection that shares the server session.
    m_bagc.serverSession()->setRenewal({});
}

void Session::ConfigureConnection()
{
    m_bagc.setHostName(m_deployment.serverHost);
    m_bagc.setPort(QString::number(m_deployment.serverPort));
    m_bagc.setEncrypted(m_deployment.serverEncrypted);
    m_bagc.setConnectTimeoutMs(m_deployment.connectTimeoutMs);
    m_bagc.setResponseTimeoutMs(m_deployment.responseTimeoutMs);
}

void Session::ResetLoginRecord()
{
    m_sbilgi.Kopyala(TSonucBilgisi());
}

void Session::ChooseCustomer(qint32 carino, const QString& carikod, const QString& cariAdi)
{
    m_sbilgi.setCARINO(carino);
    m_sbilgi.setcarikod(carikod);
    m_sbilgi.setCariAdi(cariAdi);
}

void Session::KeepLoginForRenewal(const QString& machineId, const QString& user, const QString& password)
{
    // A connection of its own (it shares the login's server session, which
    // it renews); renewals never overlap, so one thread at a time uses it.
    std::shared_ptr<dsclient::DSConnection> connection = m_bagc.clone();
    m_bagc.serverSession()->setRenewal([connection, machineId, user, password] {
        try {
            ServerMethodsClient proxy(*connection);
            return proxy.GirisDogrula(machineId, user, password).has_value();
        } catch (const std::exception&) {
            return false; // the password changed, the account went: the person logs in again
        }
    });
}

void Session::EndServerSession(int timeoutMs)
{
    m_bagc.serverSession()->setRenewal({});
    std::unique_ptr<dsclient::DSConnection> connection = m_bagc.clone();
    connection->closeServerSession(timeoutMs);
}
