/*
 * Places top-level windows, either centred over an owner's window or filling the screen's working
 * area while asking for the maximised state.
 */
#include "platform/widgets/windowplacement.h"

#include <QScreen>
#include <QWidget>

void CentreOverOwner(QWidget* window, const QWidget* owner)
{
    if (owner)
        window->move(owner->window()->geometry().center() - window->rect().center());
}

void MaximizeWindow(QWidget* window)
{
    if (QScreen* screen = window->screen())
        window->setGeometry(screen->availableGeometry());
    // Clearing the minimised flag keeps a minimised window from staying hidden under the maximise
    // request.
    window->setWindowState((window->windowState() & ~Qt::WindowMinimized) | Qt::WindowMaximized);
}
