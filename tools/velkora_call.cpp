/*
 * Runs the call tool with the command-line arguments and the standard streams. With --user on a
 * terminal, the password is read first with echo turned off, the prompt going to stderr. The tool
 * then gets that single line as its input instead of stdin.
 */
#include "calltool.h"

#include <QCoreApplication>
#include <QIODevice>

#include <termios.h>
#include <unistd.h>

namespace {

// While it lives, what is typed on the terminal is not shown (a password).
class HiddenTyping {
public:
    HiddenTyping()
    {
        // Off a terminal, or if the settings cannot be read, nothing is changed and the destructor
        // restores nothing.
        if (!::isatty(STDIN_FILENO) || ::tcgetattr(STDIN_FILENO, &m_saved) != 0)
            return;
        termios hidden = m_saved;
        hidden.c_lflag &= ~tcflag_t(ECHO);
        m_active = ::tcsetattr(STDIN_FILENO, TCSAFLUSH, &hidden) == 0;
    }
    ~HiddenTyping()
    {
        if (m_active)
            ::tcsetattr(STDIN_FILENO, TCSAFLUSH, &m_saved);
    }

private:
    termios m_saved{};
    bool m_active = false;
};

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    QTextStream in(stdin);
    QTextStream out(stdout);
    QTextStream err(stderr);
    const QStringList arguments = app.arguments().mid(1);
    if (arguments.contains(QStringLiteral("--user")) && ::isatty(STDIN_FILENO)) {
        err << "Şifre: " << Qt::flush;
        HiddenTyping hidden;
        const QString password = in.readLine();
        err << "\n" << Qt::flush;
        QString text = password + QLatin1Char('\n');
        // The tool reads the password as one line from this in-memory stream.
        QTextStream typed(&text, QIODevice::ReadOnly);
        return RunCallTool(arguments, typed, out, err);
    }
    return RunCallTool(arguments, in, out, err);
}
