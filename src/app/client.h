#pragma once

#include <QStringList>

#include <functional>

class MainWindow;

// The whole program: the options, the application with the "velkora" look,
// the main window and its start-up sequence, the message loop. `beforeStartUp`
// sees the main window before the login runs (the demo driver hooks in there).
int RunClient(int argc, char** argv,
              const std::function<void(MainWindow& window, const QStringList& arguments)>& beforeStartUp = {});
