#pragma once

#include <QString>
#include <QStringList>

#include <functional>
#include <optional>

// Handing a downloaded (and verified) package of a new version to the
// system's installer: the desktop's software centre when there is one, else
// the package manager through pkexec (which asks for an administrator's
// password). The installers are taken from the system's own folders by
// absolute path, never looked up on PATH, where a user's folder could put
// another program in their place. Tests replace the hand-over with a recorder.
namespace packageinstaller {

struct Handover {
    QString program;
    QStringList arguments;
};

// The installers' places: /usr/bin/gnome-software, /usr/bin/plasma-discover,
// /usr/bin/pkexec with /usr/bin/apt-get.
// The installer this system has for `packageFile` (an absolute path); nothing
// when there is none. `root` is the system's root folder (tests give another).
std::optional<Handover> HandoverFor(const QString& packageFile, const QString& root = QStringLiteral("/"));

// Starts that installer detached. False when there is none or it could not be
// started.
bool Install(const QString& packageFile);

// Test seam: with a handler installed nothing is started; the handler gets the
// package file and its answer is the result. An empty handler restores the real one.
using Handler = std::function<bool(const QString& packageFile)>;
void SetHandler(Handler handler);

} // namespace packageinstaller
