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
