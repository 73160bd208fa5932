#pragma once

#include <QHeaderView>

// The column header of a grid: a filter button at the right of each section when
// filters are on. The button shows while the mouse is over its section, and
// stays (drawn filled) while the column is filtered, so it never hides the
// caption of a narrow column. Clicking the button's place asks for the
// column's filter list instead of sorting. Captions wrap onto a second line.
class GridHeader : public QHeaderView {
    Q_OBJECT
public:
    explicit GridHeader(QWidget* parent = nullptr);

    void setFilterButtons(bool shown);
    bool filterButtons() const { return m_filterButtons; }
    void setFilteredColumns(QList<int> columns);
    // How much of the header's left edge another control covers (the column
    // customisation button); captions keep clear of it.
    void setLeftCover(int pixels);
    // Captions in bold (the default) or in the header's plain font.
    void setCaptionBold(bool bold);

    // The filter button of a section, in header coordinates (empty when none).
    QRect filterButtonRect(int logicalIndex) const;
    // How a caption is drawn: the header's font (bold unless set otherwise), made smaller when one of
    // its words is wider than the section, and the caption cut with an
    // ellipsis only when even the smallest size does not fit.
    struct CaptionLayout {
        QFont font;
        QString text;
    };
    CaptionLayout layoutCaption(int logicalIndex) const;
    // The narrowest section whose caption words all fit at the smallest
    // legible size (0 for an empty caption).
    int legibleWidth(int logicalIndex) const;
    // Whether the button of the section is drawn now.
    bool isFilterButtonShown(int logicalIndex) const;

signals:
    void filterButtonClicked(int logicalIndex);

protected:
    void paintSection(QPainter* painter, const QRect& rect, int logicalIndex) const override;
    void initStyleOptionForIndex(QStyleOptionHeader* option, int logicalIndex) const override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void leaveEvent(QEvent* event) override;

private:
    int buttonAt(const QPoint& pos) const;
    QRect buttonInSection(const QRect& section) const;

    bool m_filterButtons = true;
    QList<int> m_filtered;
    int m_pressedButton = -1;
    int m_hoverSection = -1;
    int m_leftCover = 0;
    bool m_captionBold = true;
};
