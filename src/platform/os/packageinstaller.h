#pragma once

#include <QString>
#include <QStringList>

#include <functional>
#include <optional>

// Handing a downloaded package of a new version to the system's installer:
// the desktop's software centre when there is one, else the package manager
// through pkexec (which asks for an administrator's password). Tests replace
// the hand-over with a recorder.
namespace packageinstaller {

struct Handover {
    QString program;
    QStringList arguments;
};

// The installer this system has for `packageFile` (an absolute path), found on
// PATH; nothing when there is none.
std::optional<Handover> HandoverFor(const QString& packageFile);

// Starts that installer detached. False when there is none or it could not be
// started.
bool Install(const QString& packageFile);

// Test seam: with a handler installed nothing is started; the handler gets the
// package file and its answer is the result. An empty handler restores the real one.
using Handler = std::function<bool(const QString& packageFile)>;
void SetHandler(Handler handler);

} // namespace packageinstaller
