#pragma once

class QWidget;

// Centres a window over its owner's window (nothing without an owner).
void CentreOverOwner(QWidget* window, const QWidget* owner);

// Asks for a maximised window and gives it the screen's working area as its
// normal size too, so it fills the screen also where no window manager
// honours the request (a bare X server, some kiosk desktops).
void MaximizeWindow(QWidget* window);
