/*
 * Paints each cell according to its column spec's display kind, taking row colours and fonts from
 * the grid style it holds. Group title and summary rows are recognised by the row-kind role; they
 * skip the specs and are drawn as bold text bands. For text kinds the delegate fills the
 * background itself and then lets the widget style draw the text. Mark kinds draw vector marks
 * centred in the cell. Custom cells get a GridCell whose dataset row comes from the dataSetRow
 * callback, and they draw themselves.
 */
#include "platform/grid/griddelegate.h"

#include "platform/dataset/clientdataset.h"
#include "platform/grid/gridcolumnsmodel.h"
#include "platform/grid/gridgrouping.h"

#include <QApplication>
#include <QPainter>
#include <QPainterPath>

namespace {

constexpr int kIconSize = 16;

QRectF CentredSquare(const QRect& cell, int size)
{
    // The side is the requested size, shrunk so a small cell keeps a pixel free on each side. A
    // 100 by 20 cell gives min(16, 98, 18) = 16, centred on the cell's middle.
    const int s = std::min({size, cell.width() - 2, cell.height() - 2});
    return QRectF(cell.center().x() - s / 2.0 + 0.5, cell.center().y() - s / 2.0 + 0.5, s, s);
}

bool IsNonZero(const QVariant& value)
{
    // A null value counts as no. A value that does not convert to a number reads as 0, so it also
    // counts as no.
    return value.isValid() && value.toDouble() != 0.0;
}

} // namespace

void PaintYesNoMark(QPainter& painter, const QRectF& r, bool yes)
{
    // Draws a coloured disc with a white tick for yes or a white cross for no. Every point is a
    // fraction of the width, so the mark scales with its square.
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    const QColor colour = yes ? QColor(32, 150, 60) : QColor(200, 40, 40);
    painter.setPen(Qt::NoPen);
    painter.setBrush(colour);
    painter.drawEllipse(r.adjusted(0.5, 0.5, -0.5, -0.5));
    // A 16-pixel square gives a pen of 16 / 8 = 2, and smaller squares never go below 1.5.
    QPen pen(Qt::white, std::max(1.5, r.width() / 8.0), Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
    painter.setPen(pen);
    painter.setBrush(Qt::NoBrush);
    const qreal w = r.width();
    if (yes) {
        QPainterPath tick;
        tick.moveTo(r.left() + w * 0.27, r.top() + w * 0.52);
        tick.lineTo(r.left() + w * 0.44, r.top() + w * 0.69);
        tick.lineTo(r.left() + w * 0.74, r.top() + w * 0.33);
        painter.drawPath(tick);
    } else {
        const QRectF x = r.adjusted(w * 0.32, w * 0.32, -w * 0.32, -w * 0.32);
        painter.drawLine(x.topLeft(), x.bottomRight());
        painter.drawLine(x.topRight(), x.bottomLeft());
    }
    painter.restore();
}

void PaintPictureMark(QPainter& painter, const QRectF& r)
{
    // Draws a framed picture with a sun and hills, built from fractions of the width like the
    // yes/no mark. The painter's state is restored on return.
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    const qreal w = r.width();
    const QRectF frame = r.adjusted(w * 0.05, w * 0.15, -w * 0.05, -w * 0.15);
    painter.setPen(QPen(QColor(60, 90, 140), std::max(1.0, w / 14.0)));
    painter.setBrush(QColor(220, 235, 250));
    painter.drawRoundedRect(frame, w * 0.08, w * 0.08);
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor(240, 180, 40));
    painter.drawEllipse(QPointF(frame.left() + frame.width() * 0.72, frame.top() + frame.height() * 0.3), w * 0.09, w * 0.09);
    QPainterPath hills;
    hills.moveTo(frame.left() + 1, frame.bottom() - 1);
    hills.lineTo(frame.left() + frame.width() * 0.35, frame.top() + frame.height() * 0.45);
    hills.lineTo(frame.left() + frame.width() * 0.6, frame.top() + frame.height() * 0.72);
    hills.lineTo(frame.left() + frame.width() * 0.75, frame.top() + frame.height() * 0.58);
    hills.lineTo(frame.right() - 1, frame.bottom() - 1);
    hills.closeSubpath();
    painter.setBrush(QColor(70, 140, 80));
    painter.drawPath(hills);
    painter.restore();
}

GridDelegate::GridDelegate(const GridColumnsModel* columns, std::function<int(int)> dataSetRow, QObject* parent)
    : QStyledItemDelegate(parent), m_columns(columns), m_dataSetRow(std::move(dataSetRow))
{
}

const ColumnSpec* GridDelegate::specOf(const QModelIndex& index) const
{
    const int c = index.column();
    // Returns null for a column outside the spec table, and callers then fall back to a plain
    // styled cell.
    return c >= 0 && c < int(m_columns->columns().size()) ? &m_columns->columns()[size_t(c)] : nullptr;
}

void GridDelegate::initStyleOption(QStyleOptionViewItem* option, const QModelIndex& index) const
{
    QStyledItemDelegate::initStyleOption(option, index);
    // When the focus rectangle is switched off, the focus state is cleared so the style draws no
    // focus frame.
    if (!m_focusRectangle)
        option->state &= ~QStyle::State_HasFocus;
    option->font = m_style.font();
    option->backgroundBrush = m_style.rowBackground(index.row(), option->state & QStyle::State_Selected);
    const ColumnSpec* spec = specOf(index);
    if (!spec)
        return;
    switch (spec->display) {
    case DisplayKind::CentredText:
        option->displayAlignment = Qt::AlignCenter;
        break;
    case DisplayKind::WrappedText:
        option->features |= QStyleOptionViewItem::WrapText;
        // Keeps the model's horizontal alignment and only forces vertical centring.
        option->displayAlignment = (option->displayAlignment & Qt::AlignHorizontal_Mask) | Qt::AlignVCenter;
        break;
    case DisplayKind::Text:
        option->features &= ~QStyleOptionViewItem::WrapText;
        option->textElideMode = Qt::ElideRight;
        break;
    default:
        option->text.clear(); // marks and check boxes show no text
        break;
    }
}

void GridDelegate::paintBackground(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    const bool selected = option.state & QStyle::State_Selected;
    painter->fillRect(option.rect, m_style.rowBackground(index.row(), selected));
}

void GridDelegate::paintGroupRow(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index,
                                 bool title) const
{
    // A title band is a darker shade of the even-row colour. Other group rows use the footer
    // colours and put their text on the right.
    painter->fillRect(option.rect, title ? m_style.evenRow.darker(110) : m_style.footerBackground);
    QFont font = m_style.font();
    font.setBold(true);
    painter->save();
    painter->setFont(font);
    painter->setPen(title ? m_style.text : m_style.footerText);
    const Qt::Alignment align = title ? Qt::AlignLeft | Qt::AlignVCenter : Qt::AlignRight | Qt::AlignVCenter;
    painter->drawText(option.rect.adjusted(4, 0, -4, 0), int(align), index.data(Qt::DisplayRole).toString());
    painter->restore();
}

void GridDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    // Every row that is not a data row is drawn as a group band and never reaches the spec switch.
    const int kind = index.data(GridGrouping::RowKindRole).toInt();
    if (kind != GridGrouping::DataRow) {
        paintGroupRow(painter, option, index, kind == GridGrouping::GroupTitleRow);
        return;
    }
    const ColumnSpec* spec = specOf(index);
    if (!spec) {
        QStyledItemDelegate::paint(painter, option, index);
        return;
    }
    const QVariant value = index.data(Qt::UserRole);
    const bool selected = option.state & QStyle::State_Selected;
    switch (spec->display) {
    case DisplayKind::Text:
    case DisplayKind::CentredText:
    case DisplayKind::WrappedText: {
        QStyleOptionViewItem opt = option;
        initStyleOption(&opt, index);
        paintBackground(painter, option, index);
        // The brush is cleared so the style does not paint a second background over the row colour
        // just filled.
        opt.backgroundBrush = Qt::NoBrush;
        if (selected) {
            // The row colour is painted above; the style must not paint its own highlight.
            opt.state &= ~QStyle::State_Selected;
            opt.palette.setColor(QPalette::Text, m_style.selectedText);
        } else {
            opt.palette.setColor(QPalette::Text, m_style.text);
        }
        const QWidget* widget = option.widget;
        // Falls back to the application style when the option carries no widget.
        QStyle* style = widget ? widget->style() : QApplication::style();
        style->drawControl(QStyle::CE_ItemViewItem, &opt, painter, widget);
        return;
    }
    case DisplayKind::Icon:
        paintBackground(painter, option, index);
        // The spec's icon function maps the cell's raw value. A null icon leaves only the
        // background.
        if (spec->icon) {
            const QIcon icon = spec->icon(value);
            if (!icon.isNull())
                icon.paint(painter, CentredSquare(option.rect, kIconSize).toAlignedRect());
        }
        return;
    // YesNoIcon always shows a mark, green for non-zero and red otherwise, while YesMark below
    // shows only the green one.
    case DisplayKind::YesNoIcon:
        paintBackground(painter, option, index);
        PaintYesNoMark(*painter, CentredSquare(option.rect, kIconSize), IsNonZero(value));
        return;
    case DisplayKind::YesMark:
        paintBackground(painter, option, index);
        if (IsNonZero(value))
            PaintYesNoMark(*painter, CentredSquare(option.rect, kIconSize), true);
        return;
    case DisplayKind::PictureIcon:
        paintBackground(painter, option, index);
        // Only a value of exactly 1 shows the picture mark.
        if (value.isValid() && value.toInt() == 1)
            PaintPictureMark(*painter, CentredSquare(option.rect, kIconSize));
        return;
    case DisplayKind::CheckBox: {
        paintBackground(painter, option, index);
        QStyleOptionViewItem opt = option;
        opt.rect = CentredSquare(option.rect, kIconSize).toAlignedRect();
        // The state holds only the enabled and on/off bits, so selection and focus never change
        // how the box looks.
        opt.state = QStyle::State_Enabled | (IsNonZero(value) ? QStyle::State_On : QStyle::State_Off);
        const QWidget* widget = option.widget;
        QStyle* style = widget ? widget->style() : QApplication::style();
        style->drawPrimitive(QStyle::PE_IndicatorItemViewItemCheck, &opt, painter, widget);
        return;
    }
    case DisplayKind::CustomDrawn: {
        if (!spec->paint) {
            paintBackground(painter, option, index);
            return;
        }
        GridCell cell;
        cell.dataSet = m_columns->dataSet();
        // cell.row is the dataset row. A group row, or a row beyond recordCount, gets only the
        // background, so the spec's paint function always sees a row the dataset holds.
        cell.row = m_dataSetRow(index.row());
        cell.viewRow = index.row();
        cell.rect = option.rect;
        cell.selected = selected;
        cell.style = &m_style;
        if (!cell.dataSet || cell.row < 0 || cell.row >= cell.dataSet->recordCount()) {
            paintBackground(painter, option, index);
            return;
        }
        // Saving and restoring keeps the spec's pen, brush and clip changes from leaking into
        // later cells.
        painter->save();
        painter->setFont(m_style.font());
        spec->paint(*painter, cell);
        painter->restore();
        return;
    }
    }
}

QSize GridDelegate::sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    const ColumnSpec* spec = specOf(index);
    // Mark and check-box kinds ask for a fixed 24 by 20 cell, the icon size plus padding. Text
    // kinds use the style's own measure.
    if (spec && spec->display != DisplayKind::Text && spec->display != DisplayKind::CentredText &&
        spec->display != DisplayKind::WrappedText)
        return QSize(kIconSize + 8, kIconSize + 4);
    return QStyledItemDelegate::sizeHint(option, index);
}
