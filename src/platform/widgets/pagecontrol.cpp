#include "platform/widgets/pagecontrol.h"

#include "platform/widgets/wrappingtabbar.h"

#include <QResizeEvent>

PageControl::PageControl(QWidget* parent) : QTabWidget(parent)
{
    setTabBar(new WrappingTabBar(this));
}

WrappingTabBar* PageControl::wrappingTabBar() const
{
    return static_cast<WrappingTabBar*>(tabBar());
}

void PageControl::resizeEvent(QResizeEvent* event)
{
    // The number of tab rows follows the width: the bar asks for its height anew.
    tabBar()->updateGeometry();
    QTabWidget::resizeEvent(event);
}

void SetTabCaption(QTabWidget* tabs, int index, const QString& caption)
{
    if (!tabs || index < 0 || index >= tabs->count() || tabs->tabText(index) == caption)
        return;
    if (qobject_cast<PageControl*>(tabs))
        tabs->tabBar()->setTabText(index, caption);
    else
        tabs->setTabText(index, caption);
}
