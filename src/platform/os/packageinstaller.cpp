#include "platform/os/packageinstaller.h"

#include "platform/os/seam.h"

#include <QDir>
#include <QFileInfo>
#include <QProcess>

namespace packageinstaller {
namespace {
Seam<Handler> s_handler;

// The program at its installed place under `root`, when it is there and executable.
QString installed(const QString& root, const char* path)
{
    const QString file = QDir(root).filePath(QString::fromLatin1(path));
    const QFileInfo info(file);
    return info.isFile() && info.isExecutable() ? QDir::cleanPath(file) : QString();
}
} // namespace

std::optional<Handover> HandoverFor(const QString& packageFile, const QString& root)
{
    const auto found = [&root](const char* path) { return installed(root, path); };
    // Software centres open a local package on their page for it, with its
    // own install button and the desktop's authorisation.
    if (const QString gnome = found("usr/bin/gnome-software"); !gnome.isEmpty())
        return Handover{gnome, {QStringLiteral("--local-filename"), packageFile}};
    if (const QString discover = found("usr/bin/plasma-discover"); !discover.isEmpty())
        return Handover{discover, {packageFile}};
    // The package manager, as root after the administrator's password.
    const QString pkexec = found("usr/bin/pkexec");
    const QString apt = found("usr/bin/apt-get");
    if (!pkexec.isEmpty() && !apt.isEmpty())
        return Handover{pkexec, {apt, QStringLiteral("install"), QStringLiteral("--yes"), packageFile}};
    return std::nullopt;
}

bool Install(const QString& packageFile)
{
    if (const Handler h = s_handler.get())
        return h(packageFile);
    const auto handover = HandoverFor(packageFile);
    return handover && QProcess::startDetached(handover->program, handover->arguments);
}

void SetHandler(Handler handler)
{
    s_handler.set(std::move(handler));
}

} // namespace packageinstaller
