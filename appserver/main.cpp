/*
 * Runs one command from the command line: ParseCommand turns the arguments into a Command, and the
 * switch either serves until stopped or does one task on the database file and exits. Serving
 * raises the open-file limit, prepares the database file, applies TLS and the update signing key,
 * binds, prints the port and blocks in serve(). Exit code 2 means bad arguments; 1 means a failed
 * bind, notify or serve, or any thrown std::exception.
 */
#include "appserver.h"
#include "certificates.h"
#include "commands.h"
#include "demodata.h"
#include "serverstate.h"

#include <QGuiApplication>
#include <QTextStream>

#include <cstdio>
#include <exception>

#include <sys/resource.h>

using namespace appserver;

int main(int argc, char** argv)
{
    // Pictures and PDF documents of the demo data are drawn without a display.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    // QT_QPA_PLATFORM has to be set before this line, because the platform plugin is chosen when
    // the application object is built.
    QGuiApplication app(argc, argv);
    QStringList args = app.arguments();
    // Drops the program's own name, so ParseCommand sees only the arguments.
    args.removeFirst();

    QString error;
    const auto cmd = ParseCommand(args, &error);
    if (!cmd) {
        std::fprintf(stderr, "%s\n%s", qPrintable(error), qPrintable(Usage()));
        return 2;
    }
    try {
        switch (cmd->kind) {
        case Command::Kind::Serve: {
            // Every client of the callback channel holds a connection: as
            // many open files as the system lets this process have.
            rlimit files{};
            // Only the soft limit is raised, and only up to the hard one; if either call fails,
            // serving goes on with the limit as it was.
            if (::getrlimit(RLIMIT_NOFILE, &files) == 0 && files.rlim_cur < files.rlim_max) {
                files.rlim_cur = files.rlim_max;
                ::setrlimit(RLIMIT_NOFILE, &files);
            }
            PrepareDatabaseFile(cmd->db);
            AppServer server(cmd->db, {}, cmd->callers);
            if (!cmd->tlsCertificate.isEmpty())
                server.enableTls(cmd->tlsCertificate, cmd->tlsKey);
            if (!cmd->updateSigningKey.isEmpty())
                server.state().setUpdateSigningKey(ReadSigningKey(cmd->updateSigningKey));
            const int port = server.bind(cmd->bind, cmd->port);
            if (port < 0) {
                std::fprintf(stderr, "cannot listen on %s:%d\n", qPrintable(cmd->bind), cmd->port);
                return 1;
            }
            // The first line on standard output is the port, for scripts and tests.
            std::printf("%d\n", port);
            // Flushed at once because serve() blocks and a piped standard output is buffered, so a
            // script would otherwise wait for the port.
            std::fflush(stdout);
            return server.serve() ? 0 : 1;
        }
        case Command::Kind::RegisterMachine:
            RegisterMachine(cmd->db, cmd->machineId, cmd->user);
            return 0;
        case Command::Kind::UnregisterMachine:
            UnregisterMachine(cmd->db, cmd->machineId);
            return 0;
        case Command::Kind::SetPassword: {
            // From standard input, so that it never stands in a process list or a shell's history.
            QTextStream in(stdin);
            // Only the first line is read, without its newline.
            SetPassword(cmd->db, cmd->user, in.readLine());
            return 0;
        }
        case Command::Kind::SetActive:
            SetActive(cmd->db, cmd->user, cmd->active);
            return 0;
        case Command::Kind::MakeCertificates: {
            const CertificateFiles files = MakeCertificates(cmd->folder, cmd->hosts);
            std::printf("%s\n%s\n%s\n", qPrintable(files.authority), qPrintable(files.chain),
                        qPrintable(files.privateKey));
            return 0;
        }
        case Command::Kind::SetVersion:
            SetVersion(cmd->db, cmd->version);
            return 0;
        case Command::Kind::Notify: {
            const int n = SendNotify(cmd->port, cmd->text, cmd->authority);
            // A negative count means no server answered; otherwise the count is printed alone on
            // standard output.
            if (n < 0) {
                std::fprintf(stderr, "no server answered on port %d\n", cmd->port);
                return 1;
            }
            std::printf("%d\n", n);
            return 0;
        }
        }
    } catch (const std::exception& e) {
        std::fprintf(stderr, "%s\n", e.what());
        return 1;
    }
    return 0;
}
