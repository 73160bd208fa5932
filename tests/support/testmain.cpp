#include "frame/messagenotices.h"
#include "platform/widgets/webbrowser.h"
#include "support/workers.h"

#include <QApplication>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <csignal>

#include <unistd.h>

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    // The embedded browser's sandbox cannot start as root, as tests often run.
    if (geteuid() == 0 && qEnvironmentVariableIsEmpty("QTWEBENGINE_DISABLE_SANDBOX"))
        qputenv("QTWEBENGINE_DISABLE_SANDBOX", "1");
    // Settings, layouts and downloads of the tests never reach the user's own folders.
    QTemporaryDir home;
    qputenv("XDG_CONFIG_HOME", (home.path() + "/config").toUtf8());
    qputenv("XDG_DATA_HOME", (home.path() + "/data").toUtf8());
    // A test's client that writes to a connection the server has closed gets
    // an error, as the program's own connections do, not a signal.
    std::signal(SIGPIPE, SIG_IGN);
#ifdef VELKORA_TEST_BROWSER_MODULE
    // The browser module of this build (a test program is no installation of its own).
    if (qEnvironmentVariableIsEmpty("VELKORA_BROWSER_MODULE"))
        qputenv("VELKORA_BROWSER_MODULE", VELKORA_TEST_BROWSER_MODULE);
#endif
    WebBrowser::prepareApplication();
    QApplication app(argc, argv);
    ShowFailuresInMessageBoxes();
    ::testing::InitGoogleTest(&argc, argv);
    const int result = RUN_ALL_TESTS();
    // No worker may still be on the network while the process ends.
    testsupport::WaitForWorkers();
    return result;
}
