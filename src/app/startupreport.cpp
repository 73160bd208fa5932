/*
 * Only when VELKORA_REPORT_SHOWN is set, an application-wide event filter prints "shown" at the
 * first window expose.
 */
#include "app/startupreport.h"

#include <QApplication>
#include <QEvent>
#include <QWidget>

#include <cstdio>

namespace {

class FirstShown : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Expose && watched->isWindowType()) {
            std::fputs("shown\n", stdout);
            std::fflush(stdout);
            // The filter is removed at its first hit, so the line prints once; deleteLater puts
            // off the deletion until after this call.
            qApp->removeEventFilter(this);
            deleteLater();
        }
        return false;
    }
};

} // namespace

void ReportFirstWindowShown()
{
    if (qEnvironmentVariableIsSet("VELKORA_REPORT_SHOWN"))
        qApp->installEventFilter(new FirstShown(qApp));
}
