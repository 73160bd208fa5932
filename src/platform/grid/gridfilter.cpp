#include "platform/grid/gridfilter.h"

#include <algorithm>
#include <map>

GridFilter::GridFilter(QObject* parent) : QSortFilterProxyModel(parent)
{
    setSortRole(Qt::UserRole);
    setDynamicSortFilter(true);
}

int GridFilter::compareValues(const QVariant& left, const QVariant& right)
{
    if (!left.isValid() || !right.isValid())
        return int(left.isValid()) - int(right.isValid());
    if (left.typeId() == QMetaType::QString && right.typeId() == QMetaType::QString)
        return left.toString().localeAwareCompare(right.toString());
    const QPartialOrdering order = QVariant::compare(left, right);
    if (order == QPartialOrdering::Less)
        return -1;
    if (order == QPartialOrdering::Greater)
        return 1;
    return 0;
}

QStringList GridFilter::distinctValues(int column) const
{
    const QAbstractItemModel* source = sourceModel();
    if (!source || column < 0 || column >= source->columnCount())
        return {};
    // Keyed by text; the first raw value of each text decides its place.
    std::map<QString, QVariant> seen;
    for (int r = 0; r < source->rowCount(); ++r) {
        const QModelIndex i = source->index(r, column);
        seen.try_emplace(i.data(Qt::DisplayRole).toString(), i.data(Qt::UserRole));
    }
    std::vector<std::pair<QString, QVariant>> values(seen.begin(), seen.end());
    std::stable_sort(values.begin(), values.end(), [](const auto& a, const auto& b) {
        return compareValues(a.second, b.second) < 0;
    });
    QStringList texts;
    texts.reserve(qsizetype(values.size()));
    for (const auto& v : values)
        texts.append(v.first);
    return texts;
}

// A filter change replaces the rows as a whole: one reset instead of a removal
// signal for every gap between the rows that stay.
void GridFilter::setColumnFilter(int column, const QString& value)
{
    beginResetModel();
    m_filters.insert(column, value);
    endResetModel();
}

void GridFilter::clearColumnFilter(int column)
{
    if (!m_filters.contains(column))
        return;
    beginResetModel();
    m_filters.remove(column);
    endResetModel();
}

void GridFilter::clearFilters()
{
    if (m_filters.isEmpty())
        return;
    beginResetModel();
    m_filters.clear();
    endResetModel();
}

void GridFilter::setRowComparator(RowComparator comparator)
{
    m_comparator = std::move(comparator);
}

bool GridFilter::filterAcceptsRow(int sourceRow, const QModelIndex& sourceParent) const
{
    const QAbstractItemModel* source = sourceModel();
    for (auto it = m_filters.cbegin(); it != m_filters.cend(); ++it)
        if (source->index(sourceRow, it.key(), sourceParent).data(Qt::DisplayRole).toString() != it.value())
            return false;
    return true;
}

bool GridFilter::lessThan(const QModelIndex& left, const QModelIndex& right) const
{
    if (m_comparator)
        return m_comparator(left.row(), right.row(), left.column()) < 0;
    return compareValues(left.data(sortRole()), right.data(sortRole())) < 0;
}
