/*
 * Keeps screen ids mapped to the TabScreen whose page sits in one QTabWidget, and turns show,
 * caption and search requests into calls on that widget and the search strip; ids never added are
 * ignored.
 */
#include "app/tabnavigator.h"

#include "frame/tabscreen.h"
#include "platform/widgets/pagecontrol.h"

#include <QAbstractButton>
#include <QLineEdit>
#include <QTabWidget>

TabNavigator::TabNavigator(QTabWidget* tabs, QLineEdit* searchBox, QAbstractButton* searchButton)
    : m_tabs(tabs), m_searchBox(searchBox), m_searchButton(searchButton)
{
}

void TabNavigator::add(ScreenId id, TabScreen* screen)
{
    m_screens[id] = screen;
}

int TabNavigator::indexOf(ScreenId screen) const
{
    const auto found = m_screens.find(screen);
    // The page's position is looked up anew on each call, so a moved tab still resolves.
    return found == m_screens.end() ? -1 : m_tabs->indexOf(found->second->page());
}

void TabNavigator::show(ScreenId screen)
{
    // A tab this kind of user does not see is not opened.
    const int index = indexOf(screen);
    if (index >= 0 && m_tabs->isTabVisible(index))
        m_tabs->setCurrentIndex(index);
}

void TabNavigator::setCaption(ScreenId screen, const QString& caption)
{
    const int index = indexOf(screen);
    if (index >= 0)
        SetTabCaption(m_tabs, index, caption);
}

void TabNavigator::search(const QString& text)
{
    m_searchBox->setText(text);
    // The click runs the search as a user's click would, with the new text already in the box.
    m_searchButton->click();
}
