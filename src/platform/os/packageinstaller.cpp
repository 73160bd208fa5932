#include "platform/os/packageinstaller.h"

#include "platform/os/seam.h"

#include <QProcess>
#include <QStandardPaths>

namespace packageinstaller {
namespace {
Seam<Handler> s_handler;

QString found(const char* program)
{
    return QStandardPaths::findExecutable(QString::fromLatin1(program));
}
} // namespace

std::optional<Handover> HandoverFor(const QString& packageFile)
{
    // Software centres open a local package on their page for it, with its
    // own install button and the desktop's authorisation.
    if (const QString gnome = found("gnome-software"); !gnome.isEmpty())
        return Handover{gnome, {QStringLiteral("--local-filename"), packageFile}};
    if (const QString discover = found("plasma-discover"); !discover.isEmpty())
        return Handover{discover, {packageFile}};
    // The package manager, as root after the administrator's password.
    const QString pkexec = found("pkexec");
    const QString apt = found("apt-get");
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
