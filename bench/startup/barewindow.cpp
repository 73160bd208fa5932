// The yardstick of the start-up benchmark: a bare Qt window, made and shown
// the way the program makes its first window, reporting when it is shown.
#include "app/startupreport.h"

#include <QApplication>
#include <QWidget>

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    ReportFirstWindowShown();
    QWidget window;
    window.resize(400, 300);
    window.show();
    return app.exec();
}
