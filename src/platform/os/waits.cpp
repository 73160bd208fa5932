/*
 * Blocks the calling thread for the given milliseconds, unless a test handler takes the request
 * instead.
 */
#include "platform/os/waits.h"

#include "platform/os/seam.h"

#include <QThread>

namespace waits {
namespace {
Seam<Handler> s_handler;
} // namespace

void Sleep(int ms)
{
    if (const Handler h = s_handler.get()) {
        h(ms);
        return;
    }
    // Zero or negative waits return at once.
    if (ms > 0)
        QThread::msleep(static_cast<unsigned long>(ms));
}

void SetHandler(Handler handler)
{
    s_handler.set(std::move(handler));
}

} // namespace waits
