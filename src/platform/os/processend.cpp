/*
 * Ends the process through one path that first runs the registered last words, then either hands
 * the exit code to a test handler or flushes C streams and calls _exit.
 */
#include "platform/os/processend.h"

#include "platform/os/seam.h"

#include <unistd.h>
#include <cstdio>

namespace processend {
namespace {
Seam<Handler> s_handler;
Seam<std::function<void()>> s_lastWords;
} // namespace

void EndProcessNow(int exitCode)
{
    if (const std::function<void()> lastWords = s_lastWords.get()) {
        // Cleared before the call, so an EndProcessNow from inside lastWords does not run it
        // again.
        s_lastWords.set({}); // said once
        lastWords();
    }
    if (const Handler h = s_handler.get()) {
        h(exitCode);
        return;
    }
    // _exit skips stdio cleanup, so buffered output is flushed here.
    std::fflush(nullptr);
    ::_exit(exitCode);
}

void SetHandler(Handler h)
{
    s_handler.set(std::move(h));
}

void SetLastWords(std::function<void()> lastWords)
{
    s_lastWords.set(std::move(lastWords));
}

} // namespace processend
