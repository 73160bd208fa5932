#include "platform/os/processend.h"

#include "platform/os/seam.h"

#include <unistd.h>
#include <cstdio>

namespace processend {
namespace {
Seam<Handler> s_handler;
} // namespace

void EndProcessNow(int exitCode)
{
    if (const Handler h = s_handler.get()) {
        h(exitCode);
        return;
    }
    std::fflush(nullptr);
    ::_exit(exitCode);
}

void SetHandler(Handler h)
{
    s_handler.set(std::move(h));
}

} // namespace processend
