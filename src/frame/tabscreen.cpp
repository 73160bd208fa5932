/*
 * Owns one main-window tab page and tracks whether it is the current tab, turning the tab
 * control's currentChanged into shown and hidden calls. The page is created without a parent and
 * goes into the tab control only through addToTabs. Captions are read and written through the tab
 * control by the page's index.
 */
#include "frame/tabscreen.h"

#include "platform/widgets/pagecontrol.h"

#include <QLineEdit>
#include <QTabWidget>

TabScreen::TabScreen(const ScreenContext& context, const TabInfo& info, QObject* parent)
    : QObject(parent),
      m_context(context),
      m_page(new QWidget),
      m_layoutCaption(info.layoutCaption),
      m_countName(info.layoutCaption),
      m_busyPicture(info.busyPicture)
{
    setObjectName(info.objectName + QStringLiteral("Screen"));
    m_page->setObjectName(info.objectName);
}

TabScreen::~TabScreen()
{
    // A page never added to a tab control is still ours to free.
    if (m_page && !m_page->parent())
        delete m_page;
}

void TabScreen::addToTabs()
{
    QTabWidget* tabs = m_context.tabs;
    // The index check makes a second call do nothing, so the page is never added or connected
    // twice.
    if (!tabs || tabs->indexOf(m_page) >= 0)
        return;
    tabs->addTab(m_page, m_layoutCaption);
    // Records whether the page is already current (the first tab added to an empty control becomes
    // current), so the first switch away can call hidden.
    m_current = tabs->currentWidget() == m_page;
    connect(tabs, &QTabWidget::currentChanged, this, [this, tabs](int index) {
        // hidden runs only when leaving this page, never for switches between two other tabs.
        const bool current = m_page && tabs->widget(index) == m_page;
        const bool was = m_current;
        m_current = current;
        if (current)
            shown();
        else if (was)
            hidden();
    });
}

bool TabScreen::isActive() const
{
    return m_context.tabs && m_page && m_context.tabs->currentWidget() == m_page;
}

void TabScreen::activate()
{
    if (m_context.tabs && m_page)
        m_context.tabs->setCurrentWidget(m_page);
}

QString TabScreen::caption() const
{
    const int index = m_context.tabs ? m_context.tabs->indexOf(m_page) : -1;
    return index >= 0 ? m_context.tabs->tabText(index) : QString();
}

void TabScreen::setCaption(const QString& caption)
{
    if (m_context.tabs)
        SetTabCaption(m_context.tabs, m_context.tabs->indexOf(m_page), caption);
}

void TabScreen::setCountCaption(int count)
{
    // A count of 12 with the count name Orders gives "12=Orders".
    setCaption(QStringLiteral("%1=%2").arg(count).arg(m_countName));
}

void TabScreen::applyUserType(int) {}

void TabScreen::focusSearchBox() const
{
    QLineEdit* box = m_context.searchBox;
    if (!box || !box->isEnabled())
        return;
    box->selectAll();
    box->setFocus();
}
