#pragma once

#include "frame/navigator.h"

#include <map>

class QAbstractButton;
class QLineEdit;
class QTabWidget;
class TabScreen;

// The main window's navigator: each screen by its id, the tab control they
// live in, and the search strip.
class TabNavigator : public Navigator {
public:
    TabNavigator(QTabWidget* tabs, QLineEdit* searchBox, QAbstractButton* searchButton);

    void add(ScreenId id, TabScreen* screen);

    void show(ScreenId screen) override;
    void setCaption(ScreenId screen, const QString& caption) override;
    void search(const QString& text) override;

private:
    // The tab index of a screen; -1 before it is added.
    int indexOf(ScreenId screen) const;

    QTabWidget* m_tabs;
    QLineEdit* m_searchBox;
    QAbstractButton* m_searchButton;
    std::map<ScreenId, TabScreen*> m_screens;
};
