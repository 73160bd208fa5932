#pragma once

#include "platform/grid/columnspec.h"
#include "platform/grid/gridstyle.h"

#include <QStyledItemDelegate>

#include <functional>

class GridColumnsModel;

// Paints a grid's cells by the display kind of their column: texts with their
// alignment, icons without text, read-only check boxes, and cells the program
// draws itself. Row colours come from the grid style.
class GridDelegate : public QStyledItemDelegate {
    Q_OBJECT
public:
    // dataSetRow gives the dataset row of a shown row (-1 for a group's own rows).
    GridDelegate(const GridColumnsModel* columns, std::function<int(int viewRow)> dataSetRow,
                 QObject* parent = nullptr);

    void setGridStyle(const GridStyle& style) { m_style = style; }
    const GridStyle& gridStyle() const { return m_style; }
    void setFocusRectangle(bool shown) { m_focusRectangle = shown; }

    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;

protected:
    void initStyleOption(QStyleOptionViewItem* option, const QModelIndex& index) const override;

private:
    const ColumnSpec* specOf(const QModelIndex& index) const;
    void paintBackground(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const;
    void paintGroupRow(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index,
                       bool title) const;

    const GridColumnsModel* m_columns;
    std::function<int(int)> m_dataSetRow;
    GridStyle m_style;
    bool m_focusRectangle = true;
};

// The marks the grid draws for yes/no and picture columns, sharp at any scale.
void PaintYesNoMark(QPainter& painter, const QRectF& rect, bool yes);
void PaintPictureMark(QPainter& painter, const QRectF& rect);
