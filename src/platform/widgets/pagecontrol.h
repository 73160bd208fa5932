#pragma once

#include <QTabWidget>

class WrappingTabBar;

// A tab control whose tabs wrap onto several rows (WrappingTabBar) instead
// of scrolling.
class PageControl : public QTabWidget {
    Q_OBJECT
public:
    explicit PageControl(QWidget* parent = nullptr);

    WrappingTabBar* wrappingTabBar() const;

    // The next (1) or previous (-1) visible tab, its first control focused;
    // Ctrl+Tab, Ctrl+Shift+Tab, Ctrl+PgDown and Ctrl+PgUp anywhere in the window.
    void step(int direction);

protected:
    void resizeEvent(QResizeEvent* event) override;
};

// Writes a tab's caption when it is a new one. On a page control only its
// tab bar is drawn again: its tabs keep their size whatever the caption, so
// the pages need no new layout (a plain tab widget lays itself out anew).
// The tab's accessible name follows: "Stok Listesi, 232 kalem" for "232=Stok Listesi".
void SetTabCaption(QTabWidget* tabs, int index, const QString& caption);

// What a screen reader says for a tab caption in the "N=Name" form.
QString AccessibleTabName(const QString& caption);
