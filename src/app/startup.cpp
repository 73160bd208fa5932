// The start-up sequence of the main window: login, user-type rules, home
// content and the server-notification channel, in this order.
#include "app/notificationcallback.h"
#include "app/loginfollowups.h"
#include "app/mainwindow.h"
#include "content/homecontent.h"
#include "frame/gridlayouts.h"
#include "login/logindialog.h"
#include "login/machineinfo.h"
#include "platform/dsclient/callbackchannel.h"
#include "platform/dsclient/dsconnection.h"
#include "platform/dsclient/serversession.h"
#include "platform/os/processend.h"
#include "server/records.h"
#include "server/background.h"
#include "server/deployment.h"

#include <QAction>
#include <QLabel>
#include <QLineEdit>
#include <QApplication>
#include <QFont>
#include <QMessageBox>
#include <QPointer>
#include <QUrl>

namespace {

const QString kProgramTitle = QStringLiteral("Velkora B2B Programı");
const QString kChannelName = QStringLiteral("Morvilo");
const QString kManagerId = QStringLiteral("MorviloId");
constexpr int kMessageFontPixels = 15;

} // namespace

void MainWindow::startUp()
{
    QApplication::setApplicationDisplayName(kProgramTitle);
    setWindowTitle(kProgramTitle);
    QFont messageFont = QApplication::font("QMessageBox");
    messageFont.setPixelSize(kMessageFontPixels);
    QApplication::setFont(messageFont, "QMessageBox");

    m_session.resetLoginRecord();
    TSonucBilgisi& loginRecord = m_session.loginRecord();
    loginRecord.setBilgiSayarAdi(GetComputerNameText());
    loginRecord.setBilgisayarKullanici(GetWindowsUserName());
    loginRecord.setIcip(GetLocalIpAddress());
    loginRecord.setBILGISAYARID(GetMachineId());

    m_session.configureConnection();
    unencryptedWarning->setVisible(!m_session.connection().encrypted());
    const DeploymentValues& deployment = m_session.deployment();
    webSiteEntry->setText(QUrl(deployment.distributorSite).host());

    if (!runLoginAndApplyUserType())
        return;

    // The home content loads in the background while the user can already
    // work; the opening advertisements follow on a window that is not minimised.
    m_home->load([this] {
        if (isMinimized()) {
            setWindowState((windowState() & ~Qt::WindowMinimized) | Qt::WindowMaximized);
            activateWindow();
        }
    });

    // Registered at once, without waiting for the home content.
    auto settings = dsclient::CallbackChannel::settingsFor(m_session.connection(), kChannelName, kManagerId);
    settings.connectTimeoutMs = deployment.connectTimeoutMs;
    m_channel = std::make_unique<dsclient::CallbackChannel>(settings);
    m_channel->registerCallback(
        std::make_shared<NotificationCallback>(m_channel->settings().channelName, this));
}

void MainWindow::logInAgain()
{
    if (m_loggingInAgain)
        return;
    m_loggingInAgain = true;
    LoginDialog login(m_session, StandardLoginFollowUps());
    const bool accepted = login.exec() == QDialog::Accepted;
    m_loggingInAgain = false;
    if (!accepted)
        processend::EndProcessNow(0);
}

bool MainWindow::runLoginAndApplyUserType()
{
    {
        LoginDialog login(m_session, StandardLoginFollowUps());
        if (login.exec() != QDialog::Accepted) {
            processend::EndProcessNow(0);
            return false;
        }
    }
    if (m_session.loginRecord().Disip().trimmed().isEmpty()) {
        processend::EndProcessNow(0);
        return false;
    }
    // However the program ends, the server hears that the session is over.
    processend::SetLastWords([this] { m_session.endServerSession(); });
    QPointer<MainWindow> self = this;
    m_session.connection().serverSession()->setLostHandler([self] {
        RunOnMainThreadQueued([self] {
            if (self)
                self->logInAgain();
        });
    });
    applyUserTypeRules(m_session.loginRecord().MusteriTipi());
    // The user is known: the grids on the screen get the user's arrangement.
    RestoreShownGridLayouts();
    // Typing and Enter search at once.
    searchBox->setFocus();
    return true;
}
