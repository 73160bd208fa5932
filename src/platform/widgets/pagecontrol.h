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

protected:
    void resizeEvent(QResizeEvent* event) override;
};
