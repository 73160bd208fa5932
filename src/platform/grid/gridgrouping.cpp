/*
 * Turns a flat source model into grouped rows. Rows with the same display text in the group column
 * form a group, shown as a title row, then its data rows, then a footer row carrying that group's
 * summaries. rebuildNow() refills m_groups, m_entries (one per shown row) and m_entryOfSource
 * (source row to shown row) from scratch. Every source change, and every change of the group
 * column or the summaries, runs it inside a model reset. Collapsed groups are remembered by title,
 * and without a valid group column the rows pass through one to one.
 */
#include "platform/grid/gridgrouping.h"

#include "platform/grid/gridfilter.h"

#include <algorithm>
#include <map>

GridGrouping::GridGrouping(QObject* parent) : FlatProxyModel(parent) {}

void GridGrouping::setSourceModel(QAbstractItemModel* source)
{
    if (sourceModel())
        disconnect(sourceModel(), nullptr, this, nullptr);
    QAbstractProxyModel::setSourceModel(source);
    if (source) {
        // Every change of the rows regroups them; a grid changes its rows as a whole.
        connect(source, &QAbstractItemModel::modelReset, this, &GridGrouping::rebuild);
        connect(source, &QAbstractItemModel::layoutChanged, this, &GridGrouping::rebuild);
        connect(source, &QAbstractItemModel::rowsInserted, this, &GridGrouping::rebuild);
        connect(source, &QAbstractItemModel::rowsRemoved, this, &GridGrouping::rebuild);
        connect(source, &QAbstractItemModel::dataChanged, this,
                [this](const QModelIndex& topLeft, const QModelIndex& bottomRight, const QList<int>& roles) {
                    if (m_groupColumn >= 0) {
                        rebuild();
                    } else {
                        // Ungrouped, a change maps one to one; grouped, it regroups since a group
                        // text may have changed.
                        emit dataChanged(mapFromSource(topLeft), mapFromSource(bottomRight), roles);
                    }
                });
    }
    rebuild();
}

void GridGrouping::setGroupColumn(int column)
{
    m_groupColumn = column;
    // Collapsed titles include the old column's caption, so they are dropped with it.
    m_collapsed.clear();
    rebuild();
}

void GridGrouping::setGroupSummaries(std::vector<std::pair<int, FooterSummary>> summaries)
{
    m_summaries = std::move(summaries);
    rebuild();
}

void GridGrouping::rebuild()
{
    beginResetModel();
    rebuildNow();
    endResetModel();
}

void GridGrouping::rebuildNow()
{
    m_groups.clear();
    m_entries.clear();
    m_entryOfSource.clear();
    const QAbstractItemModel* source = sourceModel();
    if (!grouped())
        return; // the rows pass through as they are: nothing to build
    const int rows = source->rowCount();
    // A row in a collapsed group keeps -1 and has no shown row.
    m_entryOfSource.assign(size_t(rows), -1);
    const QString caption = source->headerData(m_groupColumn, Qt::Horizontal).toString();
    std::map<QString, int> byText;
    std::vector<QVariant> keys;
    for (int r = 0; r < rows; ++r) {
        const QModelIndex i = source->index(r, m_groupColumn);
        const QString text = i.data(Qt::DisplayRole).toString();
        // Groups are numbered in the order their text is first seen, and that first row's raw
        // value becomes the group's sort key.
        auto [it, added] = byText.try_emplace(text, int(m_groups.size()));
        if (added) {
            // The title also serves as the collapse key in m_collapsed.
            m_groups.push_back({caption + QStringLiteral(" : ") + text, {}, {}});
            keys.push_back(i.data(Qt::UserRole));
        }
        m_groups[size_t(it->second)].rows.push_back(r);
    }
    std::vector<int> order(m_groups.size());
    for (size_t g = 0; g < order.size(); ++g)
        order[g] = int(g);
    // Groups are ordered by their key. Texts "B" and "A" with keys 2 and 1 put "A" first; equal
    // keys keep first-seen order.
    std::stable_sort(order.begin(), order.end(), [&](int a, int b) {
        return GridFilter::compareValues(keys[size_t(a)], keys[size_t(b)]) < 0;
    });
    std::vector<Group> sorted;
    sorted.reserve(m_groups.size());
    for (int g : order)
        sorted.push_back(std::move(m_groups[size_t(g)]));
    m_groups = std::move(sorted);

    for (size_t g = 0; g < m_groups.size(); ++g) {
        Group& group = m_groups[g];
        for (const auto& [column, summary] : m_summaries)
            group.summaries.push_back(SummaryText(summary, *source, column, &group.rows));
        m_entries.push_back({GroupTitleRow, int(g), -1});
        if (!m_collapsed.contains(group.title)) {
            for (int r : group.rows) {
                // The entry's index is taken before the push, so it equals the shown row of the
                // entry added next.
                m_entryOfSource[size_t(r)] = int(m_entries.size());
                m_entries.push_back({DataRow, int(g), r});
            }
        }
        // The footer stays when its group is collapsed: it sums up what is hidden.
        m_entries.push_back({GroupFooterRow, int(g), -1});
    }
}

bool GridGrouping::grouped() const
{
    return sourceModel() && m_groupColumn >= 0 && m_groupColumn < sourceModel()->columnCount();
}

GridGrouping::RowKind GridGrouping::rowKind(int row) const
{
    if (!grouped())
        return DataRow;
    // A row outside the entries counts as a data row.
    return row >= 0 && row < int(m_entries.size()) ? m_entries[size_t(row)].kind : DataRow;
}

void GridGrouping::toggleGroup(int titleRow)
{
    if (rowKind(titleRow) != GroupTitleRow)
        return;
    const QString title = m_groups[size_t(m_entries[size_t(titleRow)].group)].title;
    // remove reports whether the title was there: a collapsed group opens, an open one collapses.
    if (!m_collapsed.remove(title))
        m_collapsed.insert(title);
    rebuild();
}

void GridGrouping::collapseAll()
{
    // Groups collapsed before stay collapsed; only the groups present now are added.
    for (const Group& group : m_groups)
        m_collapsed.insert(group.title);
    rebuild();
}

int GridGrouping::rowCount(const QModelIndex& parent) const
{
    if (parent.isValid() || !sourceModel())
        return 0;
    return grouped() ? int(m_entries.size()) : sourceModel()->rowCount();
}

int GridGrouping::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() || !sourceModel() ? 0 : sourceModel()->columnCount();
}

QModelIndex GridGrouping::mapToSource(const QModelIndex& proxyIndex) const
{
    if (!proxyIndex.isValid() || !sourceModel())
        return {};
    if (!grouped())
        return sourceModel()->index(proxyIndex.row(), proxyIndex.column());
    if (proxyIndex.row() >= int(m_entries.size()))
        return {};
    const Entry& e = m_entries[size_t(proxyIndex.row())];
    // Title and footer rows have no source cell.
    return e.kind == DataRow ? sourceModel()->index(e.sourceRow, proxyIndex.column()) : QModelIndex();
}

QModelIndex GridGrouping::mapFromSource(const QModelIndex& sourceIndex) const
{
    if (!sourceIndex.isValid())
        return {};
    if (!grouped())
        return index(sourceIndex.row(), sourceIndex.column());
    if (sourceIndex.row() >= int(m_entryOfSource.size()))
        return {};
    const int row = m_entryOfSource[size_t(sourceIndex.row())];
    return row < 0 ? QModelIndex() : index(row, sourceIndex.column());
}

QVariant GridGrouping::data(const QModelIndex& index, int role) const
{
    if (!index.isValid())
        return {};
    // Ungrouped, every row reports itself as a data row.
    if (!grouped())
        return role == RowKindRole ? QVariant(int(DataRow)) : sourceModel()->data(mapToSource(index), role);
    if (index.row() >= int(m_entries.size()))
        return {};
    const Entry& e = m_entries[size_t(index.row())];
    if (role == RowKindRole)
        return int(e.kind);
    if (e.kind == DataRow)
        return sourceModel()->data(mapToSource(index), role);
    const Group& group = m_groups[size_t(e.group)];
    if (e.kind == GroupTitleRow)
        return role == Qt::DisplayRole ? QVariant(group.title) : QVariant();
    // A footer row shows text, right aligned, only under columns that have a summary; the first
    // matching summary is used.
    for (size_t s = 0; s < m_summaries.size(); ++s) {
        if (m_summaries[s].first != index.column())
            continue;
        if (role == Qt::DisplayRole)
            return group.summaries[s];
        if (role == Qt::TextAlignmentRole)
            return QVariant::fromValue(Qt::AlignRight | Qt::AlignVCenter);
    }
    return {};
}

QVariant GridGrouping::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (!sourceModel() || orientation == Qt::Vertical)
        return {};
    return sourceModel()->headerData(section, orientation, role);
}

Qt::ItemFlags GridGrouping::flags(const QModelIndex& index) const
{
    if (!index.isValid())
        return Qt::NoItemFlags;
    // Only data rows can be selected; flags are not taken from the source.
    return rowKind(index.row()) == DataRow ? Qt::ItemIsEnabled | Qt::ItemIsSelectable : Qt::ItemIsEnabled;
}

void GridGrouping::sort(int column, Qt::SortOrder order)
{
    // The source sorts itself, and its layoutChanged or reset regroups the rows. Groups still
    // order by key, and rows within a group follow the source's order.
    if (sourceModel())
        sourceModel()->sort(column, order);
}
