#pragma once

#include <QColor>
#include <QTabBar>

// A tab bar of fixed-size tabs that wraps onto further rows instead of
// scrolling, so every tab stays in sight on a narrow window.
//
// With `drawBadges` on (the program's visual style switches it on), a caption
// written as count, "=", name is drawn as the name with the count in
// parentheses at the tab's top right in the badge colour; a count of 0, or a
// caption without "=", shows the title alone. With it off the captions are
// drawn as they are, count and "=" included.
class WrappingTabBar : public QTabBar {
    Q_OBJECT
    Q_PROPERTY(bool drawBadges READ drawBadges WRITE setDrawBadges)
    Q_PROPERTY(QColor textColor READ textColor WRITE setTextColor)
    Q_PROPERTY(QColor selectedTextColor READ selectedTextColor WRITE setSelectedTextColor)
    Q_PROPERTY(QColor badgeColor READ badgeColor WRITE setBadgeColor)
public:
    static constexpr int kTabWidth = 120;
    static constexpr int kTabHeight = 45;

    explicit WrappingTabBar(QWidget* parent = nullptr);

    bool drawBadges() const { return m_drawBadges; }
    void setDrawBadges(bool on);
    QColor textColor() const { return m_textColor; }
    void setTextColor(const QColor& color);
    QColor selectedTextColor() const { return m_selectedTextColor; }
    void setSelectedTextColor(const QColor& color);
    QColor badgeColor() const { return m_badgeColor; }
    void setBadgeColor(const QColor& color);

    // Where the tab is drawn (empty for a hidden tab), and how many rows the
    // tabs take at the bar's present width.
    QRect tabRectAt(int index) const;
    int rowCount() const;
    // The title and the badge text ("(12)", or empty) the tab shows now.
    QString shownTitle(int index) const;
    QString shownBadge(int index) const;

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    QSize tabSizeHint(int index) const override;
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    bool event(QEvent* event) override;

private:
    int availableWidth() const;
    int tabsPerRow(int width) const;
    QList<int> visibleTabs() const;
    int tabAtPoint(const QPoint& pos) const;

    bool m_drawBadges = false;
    QColor m_textColor;
    QColor m_selectedTextColor;
    QColor m_badgeColor = QColor(30, 180, 223);
    int m_hover = -1;
};
