#pragma once

class QAbstractButton;
class QLineEdit;
class QTabWidget;
class QWidget;
class Session;

// What the main window gives every screen: the session, the window itself
// (the parent of the screen's dialogs; its width picks column layouts), the
// tab control the screen's page lives in, and the search strip along the top
// that several screens use (the stock search, announcements that start a
// search, screens that hand the focus back to the search box).
struct ScreenContext {
    Session& session;
    QWidget* window = nullptr;
    QTabWidget* tabs = nullptr;
    QLineEdit* araedit = nullptr;
    QAbstractButton* SpeedButton1 = nullptr; // "Temizle"
    QAbstractButton* SpeedButton2 = nullptr; // "Ara"
};
