#pragma once

#include <functional>

// Every end of the program is an immediate process termination with exit code 0:
// no callback is unregistered and no destructor runs; only the last words
// (the login's session ended on the server) are said first.
// Tests replace the real end with a recorder (one place for this seam).
namespace processend {

using Handler = std::function<void(int exitCode)>;

// Ends the process at once (the real behaviour). With a handler installed the
// handler is called instead and EndProcessNow returns, so every caller returns
// right after calling it and does nothing more.
void EndProcessNow(int exitCode = 0);

// Installs a handler instead of the real end; an empty handler restores it.
void SetHandler(Handler handler);

// What runs once before the process ends (with a handler installed, too):
// quick, bounded work such as telling the server the session is over.
void SetLastWords(std::function<void()> lastWords);

} // namespace processend
