#include "server/session.h"

Session::Session(const DeploymentValues& deployment) : m_deployment(deployment) {}

void Session::ConfigureConnection()
{
    m_bagc.setHostName(m_deployment.serverHost);
    m_bagc.setPort(QString::number(m_deployment.serverPort));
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
