#include "app/client.h"

#include "app/options.h"
#include "app/programmark.h"
#include "app/startupreport.h"
#include "app/mainwindow.h"
#include "app/visualstyle.h"
#include "frame/messagenotices.h"
#include "platform/format/formatfloat.h"
#include "platform/widgets/webbrowser.h"
#include "server/deployment.h"

#include <QApplication>

int RunClient(int argc, char** argv,
              const std::function<void(MainWindow& window, const QStringList& arguments)>& beforeStartUp)
{
    // The options come first: --machine-id needs no display.
    QStringList arguments;
    for (int i = 0; i < argc; ++i)
        arguments << QString::fromLocal8Bit(argv[i]);
    if (const std::optional<int> exitCode = HandleCommandLine(arguments))
        return *exitCode;

    WebBrowser::prepareApplication();
    QApplication app(argc, argv);
    // The desktop matches the windows to the installed entry and its icon.
    QGuiApplication::setDesktopFileName(QString::fromLatin1(kDesktopId));
    QApplication::setWindowIcon(ProgramIcon());
    ReportFirstWindowShown();
    // Numbers follow the user's locale unless an option or the environment names one.
    if (const QString locale = Deployment().locale; !locale.isEmpty())
        SetCurrentLocale(QLocale(locale));
    ShowFailuresInMessageBoxes();
    ApplyVisualStyle(QStringLiteral("velkora"));
    MainWindow form;
    if (beforeStartUp)
        beforeStartUp(form, arguments);
    form.startUp(); // the login; returns only when it succeeded
    form.showMaximized();
    return app.exec();
}
