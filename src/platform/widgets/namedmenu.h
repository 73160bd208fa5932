#pragma once

#include <QMenu>

#include <functional>

class QAbstractScrollArea;

// A menu whose entries carry object names, so the program and its tests find
// them by name, and whose handlers are given as the entries are added.
class NamedMenu : public QMenu {
    Q_OBJECT
public:
    explicit NamedMenu(const QString& objectName, QWidget* parent = nullptr);

    // Adds an entry named `objectName`; `handler` runs when it is chosen.
    QAction* addEntry(const QString& objectName, const QString& text, std::function<void()> handler = {});

    // The entry of that name, or none.
    QAction* entry(const QString& objectName) const;

    // Opens this menu on a right click in `area` (at the click, over its viewport).
    void attachAsContextMenu(QAbstractScrollArea* area);
};
