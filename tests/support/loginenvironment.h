#pragma once

#include "platform/os/folders.h"
#include "platform/os/identitysources.h"
#include "platform/os/keyring.h"
#include "platform/os/processend.h"
#include "platform/os/shellopen.h"
#include "platform/os/waits.h"
#include "server/deployment.h"
#include "support/memorykeyring.h"
#include "support/modalwatcher.h"
#include "support/referenceserver.h"
#include "support/scriptedmessages.h"
#include "support/workers.h"

#include <QApplication>
#include <QDialog>
#include <QList>
#include <QPointer>
#include <QTemporaryDir>
#include <QThreadPool>
#include <QTimer>

#include <functional>
#include <memory>

namespace testsupport {

// A machine whose identity is fixed: the disk serial is the identifier.
class FixedIdentity : public machineidentity::IdentitySources {
public:
    explicit FixedIdentity(QString serial) : m_serial(std::move(serial)) {}
    QString diskSerial() const override { return m_serial; }
    QString macAddress() const override { return QStringLiteral("02-00-00-00-00-01"); }
    QString computerName() const override { return QStringLiteral("TESTPC"); }
    QString userName() const override { return QStringLiteral("tester"); }
    QString localIpAddress() const override { return QStringLiteral("127.0.0.1"); }

private:
    QString m_serial;
};

// Everything a login or start-up test needs around the real windows: the
// reference server, this machine's fixed identity registered or not, the
// folders in a temporary directory, the deployment values pointing at the
// server, message boxes answered, shell requests and process ends recorded
// (an end also closes the modal window that is open, as the real end would),
// the reconnect waits shortened and a keyring in memory.
class LoginEnvironment {
public:
    static constexpr const char* kMachineId = "TESTDISK0001";

    LoginEnvironment() : m_saved(Deployment())
    {
        folders::SetBaseFolder(m_base.path());
        machineidentity::SetSources(std::make_shared<FixedIdentity>(QString::fromLatin1(kMachineId)));
        DeploymentValues& values = Deployment();
        values.serverHost = QStringLiteral("127.0.0.1");
        values.serverPort = server.port();
        values.webSite = server.baseUrl();
        values.distributorSite = server.baseUrl();
        values.makerWebServer = server.baseUrl();
        processend::SetHandler([this](int code) {
            ends.append(code);
            QTimer::singleShot(0, [] {
                if (auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget()))
                    dialog->done(QDialog::Rejected);
            });
        });
        shellopen::SetHandler([this](const shellopen::ShellRequest& request) {
            shellRequests.append(request);
            return true;
        });
        waits::SetHandler([](int) {});
        keyring::SetKeyring(keys);
    }
    ~LoginEnvironment()
    {
        keyring::SetKeyring(nullptr);
        // Workers may still hold the connection and the record of the test.
        WaitForWorkers();
        waits::SetHandler({});
        shellopen::SetHandler({});
        processend::SetHandler({});
        machineidentity::SetSources(nullptr);
        folders::SetBaseFolder({});
        Deployment() = m_saved;
    }
    LoginEnvironment(const LoginEnvironment&) = delete;
    LoginEnvironment& operator=(const LoginEnvironment&) = delete;

    void registerThisMachine(const QString& user) { server.registerMachine(QString::fromLatin1(kMachineId), user); }
    QString basePath() const { return m_base.path(); }

    // The opening advertisements that end every home-content load (the demo
    // data has some): answered by this when set, otherwise closed at once as
    // "Kapat" would close them.
    std::function<void(QDialog* window)> onAdvertisements;
    int advertisementWindows = 0;

    std::shared_ptr<MemoryKeyring> keys = std::make_shared<MemoryKeyring>();
    QList<int> ends;
    QList<shellopen::ShellRequest> shellRequests;
    ScriptedMessages messages;
    ReferenceServer server;

private:
    DeploymentValues m_saved;
    QTemporaryDir m_base;
    ModalWatcher m_advertisements{[this](QWidget* modal) {
        auto* window = qobject_cast<QDialog*>(modal);
        if (!window || modal->objectName() != QLatin1String("openingAdvertisementDialog"))
            return;
        ++advertisementWindows;
        if (onAdvertisements)
            onAdvertisements(window);
        else
            window->reject();
    }};
};

} // namespace testsupport
