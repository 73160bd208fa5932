#pragma once

class Navigator;
class QAbstractButton;
class QLineEdit;
class QTabWidget;
class QWidget;
class Session;

// What the main window gives every screen: the session, the window itself
// (the parent of the screen's dialogs; its width picks column layouts), the
// tab control the screen's page lives in, and the search strip along the top
// that several screens use (the stock search, screens that hand the focus
// back to the search box), and the navigator by which a screen shows another,
// starts a search or writes another tab's caption.
struct ScreenContext {
    Session& session;
    QWidget* window = nullptr;
    QTabWidget* tabs = nullptr;
    QLineEdit* searchBox = nullptr;
    QAbstractButton* clearButton = nullptr; // "Temizle"
    QAbstractButton* searchButton = nullptr; // "Ara"
    Navigator* navigator = nullptr;
};
