/*
 * Opens URLs and files with the desktop's handler and starts detached programs. When a test
 * handler is installed, each request goes to it as a ShellRequest instead.
 */
#include "platform/os/shellopen.h"

#include "platform/os/seam.h"

#include <QDesktopServices>
#include <QProcess>

namespace shellopen {
namespace {
Seam<Handler> s_handler;

Handler currentHandler()
{
    return s_handler.get();
}
} // namespace

bool OpenUrl(const QUrl& url)
{
    if (const Handler h = currentHandler())
        return h({ShellRequest::Kind::OpenUrl, url.toString(QUrl::FullyEncoded), {}});
    return QDesktopServices::openUrl(url);
}

bool OpenFile(const QString& path)
{
    return OpenUrl(QUrl::fromLocalFile(path));
}

bool StartProgram(const QString& program, const QStringList& arguments)
{
    if (const Handler h = currentHandler())
        return h({ShellRequest::Kind::StartProgram, program, arguments});
    return QProcess::startDetached(program, arguments);
}

void SetHandler(Handler handler)
{
    s_handler.set(std::move(handler));
}

} // namespace shellopen
