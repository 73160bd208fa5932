/*
 * Sends failure texts to the notifier the program installed in the seam, or, when none is
 * installed, prints them to standard error.
 */
#include "server/failurenotice.h"

#include "platform/os/seam.h"

#include <cstdio>

namespace failurenotice {
namespace {
Seam<Notifier> s_notifier;
} // namespace

void SetNotifier(Notifier notifier)
{
    s_notifier.set(std::move(notifier));
}

void Show(const QString& text)
{
    // The notifier is copied out of the seam, so it is called on this local copy.
    if (const Notifier notifier = s_notifier.get()) {
        notifier(text);
        return;
    }
    std::fprintf(stderr, "%s\n", text.toLocal8Bit().constData());
}

} // namespace failurenotice
