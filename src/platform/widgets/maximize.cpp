/*
 * Maximizes a window after sizing it to its screen's available area and clearing any minimized
 * state.
 */
#include "platform/widgets/maximize.h"

#include <QScreen>
#include <QWidget>

void MaximizeWindow(QWidget* window)
{
    if (QScreen* screen = window->screen())
        window->setGeometry(screen->availableGeometry());
    window->setWindowState((window->windowState() & ~Qt::WindowMinimized) | Qt::WindowMaximized);
}
