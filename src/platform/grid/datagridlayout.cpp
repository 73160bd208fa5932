#include "platform/grid/datagrid.h"

#include "platform/grid/gridfooter.h"
#include "platform/grid/gridheader.h"

#include <QCoreApplication>
#include <QResizeEvent>

#include <algorithm>

// The user's arrangement of the columns: taken, put back, and the way back to
// the program's own layout.

QString DataGrid::columnKey(int column) const
{
    const ColumnSpec& spec = columns()[size_t(column)];
    return spec.field.isEmpty() ? spec.caption : spec.field;
}

GridColumnLayout DataGrid::columnLayout() const
{
    GridColumnLayout layout;
    if (!m_visualOrder.isEmpty()) {
        for (int column : m_visualOrder)
            layout.order << columnKey(column);
    }
    for (int c : offeredColumns()) {
        if (isColumnShown(c) != m_defaultShown[size_t(c)])
            (isColumnShown(c) ? layout.shown : layout.hidden) << columnKey(c);
    }
    for (size_t c = 0; c < m_handWidths.size(); ++c) {
        if (m_handWidths[c] > 0)
            layout.widths.insert(columnKey(int(c)), m_handWidths[c]);
    }
    return layout;
}

void DataGrid::applyColumnLayout(const GridColumnLayout& layout)
{
    QHash<QString, int> byKey;
    for (int c = 0; c < int(columns().size()); ++c)
        byKey.insert(columnKey(c), c);
    for (const QString& key : layout.shown) {
        const int c = byKey.value(key, -1);
        if (isColumnOffered(c))
            m_shown[size_t(c)] = true;
    }
    for (const QString& key : layout.hidden) {
        const int c = byKey.value(key, -1);
        if (isColumnOffered(c))
            m_shown[size_t(c)] = false;
    }
    for (auto it = layout.widths.begin(); it != layout.widths.end(); ++it) {
        const int c = byKey.value(it.key(), -1);
        if (c >= 0) {
            m_handWidths[size_t(c)] = std::clamp(it.value(), kMinHandWidth, kMaxHandWidth);
            m_widths[size_t(c)] = m_handWidths[size_t(c)];
        }
    }
    // The order named first, the columns it does not name after them as the table has them.
    QList<int> order;
    for (const QString& key : layout.order) {
        const int c = byKey.value(key, -1);
        if (c >= 0 && !order.contains(c))
            order << c;
    }
    if (!order.isEmpty()) {
        for (int c = 0; c < int(columns().size()); ++c) {
            if (!order.contains(c))
                order << c;
        }
    }
    m_visualOrder = order;
    applyColumnState();
    m_footer->update();
}

void DataGrid::markDefaultLayout()
{
    m_defaultShown = m_shown;
}

void DataGrid::restoreDefaultLayout()
{
    for (size_t c = 0; c < m_shown.size(); ++c) {
        if (m_offered[c])
            m_shown[c] = m_defaultShown[c];
    }
    m_handWidths.assign(m_handWidths.size(), 0);
    m_visualOrder.clear();
    applyColumnState();
    m_footer->update();
    // The owners lay the columns out on a resize, as their screens' rules say:
    // one more resize gives the default widths back.
    QResizeEvent relayout(size(), size());
    QCoreApplication::sendEvent(this, &relayout);
    emit defaultLayoutRestored();
    emit columnLayoutChanged();
}

void DataGrid::applyVisualOrder()
{
    // From the first place on, each place gets its column.
    for (int visual = 0; visual < m_header->count(); ++visual) {
        const int logical = visual < m_visualOrder.size() ? m_visualOrder[visual] : visual;
        if (logical >= m_header->count())
            continue;
        const int from = m_header->visualIndex(logical);
        if (from != visual)
            m_header->moveSection(from, visual);
    }
}
