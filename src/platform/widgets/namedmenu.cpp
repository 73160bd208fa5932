/*
 * Builds menus whose actions are found by object name. addEntry names each action and connects an
 * optional handler to triggered. entry returns the first action with that name.
 * attachAsContextMenu pops the menu up on a right click in a scroll area.
 */
#include "platform/widgets/namedmenu.h"

#include <QAbstractScrollArea>

NamedMenu::NamedMenu(const QString& objectName, QWidget* parent) : QMenu(parent)
{
    setObjectName(objectName);
    // A popup does not inherit the font of the window it belongs to.
    if (parent)
        setFont(parent->font());
}

QAction* NamedMenu::addEntry(const QString& objectName, const QString& text, std::function<void()> handler)
{
    QAction* action = addAction(text);
    action->setObjectName(objectName);
    if (handler)
        connect(action, &QAction::triggered, this, [handler = std::move(handler)] { handler(); });
    return action;
}

QAction* NamedMenu::entry(const QString& objectName) const
{
    for (QAction* action : actions())
        if (action->objectName() == objectName)
            return action;
    return nullptr;
}

void NamedMenu::attachAsContextMenu(QAbstractScrollArea* area)
{
    area->setContextMenuPolicy(Qt::CustomContextMenu);
    // The requested position is relative to the viewport, so it is mapped to global coordinates
    // from the viewport.
    connect(area, &QWidget::customContextMenuRequested, this,
            [this, area](const QPoint& at) { popup(area->viewport()->mapToGlobal(at)); });
}
