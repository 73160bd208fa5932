/*
 * Computes and paints the summary row under a table view. SummaryText turns one summary into a row
 * count or a formatted sum of raw values. GridFooter keeps one text per summary, filled in by
 * recompute(), and paints each under its column's header section. Resizing, moving or scrolling
 * the header only repaints. The texts change only through setSummaries or recompute.
 */
#include "platform/grid/gridfooter.h"

#include "platform/format/formatfloat.h"

#include <QHeaderView>
#include <QPainter>
#include <QScrollBar>
#include <QTableView>

QString SummaryText(const FooterSummary& summary, const QAbstractItemModel& rows, int column,
                    const std::vector<int>* only)
{
    // With a list, only its rows are read and their number is the count.
    const int count = only ? int(only->size()) : rows.rowCount();
    if (summary.kind == FooterSummary::Kind::Count)
        return QString::number(count);
    double sum = 0;
    for (int i = 0; i < count; ++i) {
        const QVariant v = rows.index(only ? (*only)[size_t(i)] : i, column).data(Qt::UserRole);
        if (v.isValid())
            sum += v.toDouble();
    }
    return FormatFloat(summary.format, sum);
}

GridFooter::GridFooter(QTableView* view, const QAbstractItemModel* rows, QWidget* parent)
    : QWidget(parent), m_view(view), m_rows(rows)
{
    setObjectName(QStringLiteral("gridFooter"));
    QHeaderView* header = view->horizontalHeader();
    auto repaint = [this] { update(); };
    connect(header, &QHeaderView::sectionResized, this, repaint);
    connect(header, &QHeaderView::sectionMoved, this, repaint);
    connect(header, &QHeaderView::geometriesChanged, this, repaint);
    connect(view->horizontalScrollBar(), &QScrollBar::valueChanged, this, repaint);
}

void GridFooter::setSummaries(std::vector<std::pair<int, FooterSummary>> summaries)
{
    m_summaries = std::move(summaries);
    recompute();
}

void GridFooter::setGridStyle(const GridStyle& style)
{
    m_style = style;
    update();
}

void GridFooter::recompute()
{
    // m_texts always has one entry per summary, all left empty when there is no rows model.
    m_texts.assign(m_summaries.size(), QString());
    if (m_rows)
        for (size_t i = 0; i < m_summaries.size(); ++i)
            m_texts[i] = SummaryText(m_summaries[i].second, *m_rows, m_summaries[i].first);
    update();
}

QString GridFooter::text(int column) const
{
    // A hidden column shows nothing even if it has a summary. Otherwise the first summary naming
    // the column wins.
    if (!m_view || m_view->isColumnHidden(column))
        return {};
    for (size_t i = 0; i < m_summaries.size(); ++i)
        if (m_summaries[i].first == column)
            return i < m_texts.size() ? m_texts[i] : QString();
    return {};
}

QSize GridFooter::sizeHint() const
{
    // The height is one line of the style's font plus 10 pixels; the width of 100 is only a hint.
    return QSize(100, QFontMetrics(m_style.font()).height() + 10);
}

void GridFooter::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.fillRect(rect(), m_style.footerBackground);
    painter.setPen(m_style.gridLines.darker(115));
    painter.drawLine(rect().topLeft(), rect().topRight());
    if (!m_view)
        return;
    QFont font = m_style.font();
    font.setBold(true);
    painter.setFont(font);
    painter.setPen(m_style.footerText);
    const QHeaderView* header = m_view->horizontalHeader();
    // The viewport's left edge, in footer coordinates.
    const int origin = m_view->viewport()->mapTo(parentWidget(), QPoint(0, 0)).x() - x();
    for (size_t i = 0; i < m_summaries.size() && i < m_texts.size(); ++i) {
        const int column = m_summaries[i].first;
        if (m_view->isColumnHidden(column))
            continue;
        // sectionViewportPosition already includes horizontal scrolling, so a cell can start left
        // of the viewport.
        const QRect cell(origin + header->sectionViewportPosition(column), 0, header->sectionSize(column), height());
        // Clipping to the viewport's span keeps scrolled-off parts of a cell from being drawn
        // outside it.
        const QRect visible = cell.intersected(QRect(origin, 0, m_view->viewport()->width(), height()));
        if (visible.isEmpty())
            continue;
        painter.save();
        painter.setClipRect(visible);
        painter.drawText(cell.adjusted(4, 0, -4, 0), Qt::AlignRight | Qt::AlignVCenter, m_texts[i]);
        painter.restore();
    }
}
