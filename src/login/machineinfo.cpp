/*
 * Gathers the machine facts the login screens need: computer and user names, local address,
 * adapter address, disk serial and a machine identifier built from them, plus user folders and a
 * browser lookup. Most identity readers go through orEmpty, so a std::exception from the current
 * identity sources becomes an empty text. GetDiskSerial alone lets its error through, and
 * GetMachineId catches that error itself before falling back to the adapter address.
 */
#include "login/machineinfo.h"

#include "platform/widgets/webbrowser.h"

#include "platform/os/folders.h"
#include "server/deployment.h"

#include <QFileInfo>
#include <QStringList>
#include <QUrl>

#include <exception>

namespace {
// The identity functions never raise: a failing source gives empty.
template <typename Read>
QString orEmpty(Read read)
{
    try {
        return read(*machineidentity::CurrentSources());
    } catch (const std::exception&) {
        return {};
    }
}

constexpr qsizetype kComputerNameLength = 15;
} // namespace

QString GetComputerNameText()
{
    return orEmpty([](const auto& s) { return s.computerName(); }).left(kComputerNameLength);
}

QString GetWindowsUserName()
{
    return orEmpty([](const auto& s) { return s.userName(); });
}

QString GetLocalIpAddress()
{
    const QString address = orEmpty([](const auto& s) { return s.localIpAddress(); });
    // An unreadable or empty address falls back to loopback, so callers get a dotted address
    // either way.
    return address.isEmpty() ? QStringLiteral("127.0.0.1") : address;
}

QString GetMacAddress()
{
    return orEmpty([](const auto& s) { return s.macAddress(); });
}

QString GetDiskSerial()
{
    return machineidentity::CurrentSources()->diskSerial();
}

QString GetMachineId()
{
    QString id;
    try {
        id = GetDiskSerial().trimmed();
    } catch (const std::exception&) {
        id.clear();
    }
    // A missing or blank serial falls back to the adapter address. Spaces inside are removed
    // afterwards, so " AB 12 " becomes "AB12".
    if (id.isEmpty())
        id = GetMacAddress().trimmed();
    id.remove(u' ');

    const DeploymentValues& deployment = Deployment();
    // The lookup uses the space-free id, whichever source it came from, so each listed serial maps
    // to the same fixed identifier.
    if (!id.isEmpty() && deployment.knownDiskSerials.contains(id))
        id = deployment.knownSerialMachineId;
    return id;
}

QString GetDocumentsFolder()
{
    return folders::DocumentsFolder();
}

QString GetAppDataFolder()
{
    return folders::AppDataFolder();
}

QString GetLocalDataFolder()
{
    return folders::LocalDataFolder();
}

QString FindChromePath()
{
#ifdef Q_OS_WIN
    const QStringList candidates = {
        QStringLiteral("C:/Program Files (x86)/Google/Chrome/Application/chrome.exe"),
        QStringLiteral("C:/Program Files (x86)/Google/Application/chrome.exe"),
        QStringLiteral("C:/Program Files/Google/Chrome/Application/chrome.exe"),
        QStringLiteral("C:/Program Files/Google/Chrome/chrome.exe"),
        QStringLiteral("C:/Users/") + GetWindowsUserName() + QStringLiteral("/AppData/Local/Google/Chrome/Application/chrome.exe"),
    };
#else
    const QStringList candidates = {
        QStringLiteral("/usr/bin/chromium"),
        QStringLiteral("/usr/bin/chromium-browser"),
        QStringLiteral("/usr/bin/google-chrome"),
        QStringLiteral("/usr/bin/google-chrome-stable"),
        QStringLiteral("/snap/bin/chromium"),
    };
#endif
    // Candidates are tried in order and the first that exists as a regular file wins; a directory
    // of that name is skipped.
    for (const QString& path : candidates) {
        if (QFileInfo(path).isFile())
            return path;
    }
    return {};
}

int GetInternetExplorerVersion()
{
    return WebBrowser::isEmbedded() ? 11 : 0;
}
