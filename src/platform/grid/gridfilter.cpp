/*
 * Works out the order of the rows a grid shows over a dataset model. OrderTableRows sorts a
 * table's rows straight from one field's column, on any thread. GridFilter keeps m_rows (shown row
 * to source row) and its inverse m_positions. A filter change, a source reset or a sort all lead
 * to order(), which either takes an order handed in through adoptOrder or filters and sorts the
 * source rows anew. reorder() wraps that in a model reset, while sort() carries persistent indexes
 * through a layout change instead. With no filter and no sort column the rows map one to one and
 * both lists stay empty.
 */
#include "platform/grid/gridfilter.h"

#include "platform/dataset/datatable.h"

#include <algorithm>
#include <map>
#include <numeric>

namespace {

// Equal values keep the order they had: a stable sort either way.
template <class Compare>
void SortRows(std::vector<int>& rows, Qt::SortOrder order, Compare compare)
{
    // Descending swaps the arguments rather than negating the result, so a pair that compares 0 is
    // "less" neither way and the stable sort keeps its input order in both directions.
    if (order == Qt::AscendingOrder)
        std::stable_sort(rows.begin(), rows.end(), [&](int a, int b) { return compare(a, b) < 0; });
    else
        std::stable_sort(rows.begin(), rows.end(), [&](int a, int b) { return compare(b, a) < 0; });
}

// Inverts the shown list: every source row that is not listed keeps -1. For example, rows {2, 0}
// over 3 source rows give positions {1, -1, 0}. Each entry of rows must lie in [0, sourceRows).
std::vector<int> PositionsOf(const std::vector<int>& rows, int sourceRows)
{
    std::vector<int> positions(size_t(sourceRows), -1);
    for (size_t shown = 0; shown < rows.size(); ++shown)
        positions[size_t(rows[shown])] = int(shown);
    return positions;
}

} // namespace

GridRowOrder OrderTableRows(const DataTable& table, int field, int sortColumn, Qt::SortOrder order)
{
    GridRowOrder result;
    result.sortColumn = sortColumn;
    result.sortOrder = order;
    // The identity order 0..n-1 is the result whenever field is out of range, for example -1.
    result.rows.resize(size_t(table.rowCount()));
    std::iota(result.rows.begin(), result.rows.end(), 0);
    if (field >= 0 && field < table.fieldCount()) {
        const Column& values = table.column(field);
        const FieldClass kind = values.fieldClass();
        // String columns go through the column's own compare for each pair of rows.
        if (kind == FieldClass::String) {
            SortRows(result.rows, order, [&](int a, int b) { return values.compare(a, b); });
        } else {
            // Numbers by key, nulls first: the keys side by side sort fast.
            const bool floating = kind == FieldClass::Float || kind == FieldClass::Currency || kind == FieldClass::BCD;
            struct Key {
                bool present;
                double real;
                qint64 whole;
                int row;
            };
            // Each row's value is read once into a key, so the sort never reaches back into the
            // column. Only one of real or whole is filled, by kind; a null leaves both 0.
            std::vector<Key> keys(result.rows.size());
            for (size_t r = 0; r < keys.size(); ++r) {
                const int row = int(r);
                const bool present = !values.isNull(row);
                keys[r] = {present, present && floating ? values.doubleAt(row) : 0.0,
                           present && !floating ? values.intAt(row) : 0, row};
            }
            // A null sorts before any value. Two nulls compare equal (0 < 0 is false), so they
            // keep their table order. Because the descending sort uses less(b, a), nulls come last
            // there.
            const auto less = [floating](const Key& a, const Key& b) {
                if (a.present != b.present)
                    return !a.present;
                return floating ? a.real < b.real : a.whole < b.whole;
            };
            if (order == Qt::AscendingOrder)
                std::stable_sort(keys.begin(), keys.end(), less);
            else
                std::stable_sort(keys.begin(), keys.end(), [&](const Key& a, const Key& b) { return less(b, a); });
            // The sorted keys carry their row numbers, which become the shown order.
            for (size_t r = 0; r < keys.size(); ++r)
                result.rows[r] = keys[r].row;
        }
    }
    // Positions cover every table row, as order() requires before it adopts them.
    result.positions = PositionsOf(result.rows, table.rowCount());
    return result;
}

GridFilter::GridFilter(QObject* parent) : FlatProxyModel(parent) {}

void GridFilter::setSourceModel(QAbstractItemModel* source)
{
    // The whole swap sits inside one reset. Everything the old source had connected to this proxy
    // is dropped first, so a replaced model no longer drives it.
    beginResetModel();
    if (sourceModel())
        disconnect(sourceModel(), nullptr, this, nullptr);
    QAbstractProxyModel::setSourceModel(source);
    if (source) {
        // The dataset changes its rows only as a whole; a change of values
        // moves or hides rows when it touches the sort or a filter.
        connect(source, &QAbstractItemModel::modelAboutToBeReset, this, [this] { beginResetModel(); });
        // The new order is built before endResetModel; this is also where a pending adopted order
        // is taken.
        connect(source, &QAbstractItemModel::modelReset, this, [this] {
            order();
            endResetModel();
        });
        connect(source, &QAbstractItemModel::dataChanged, this, &GridFilter::onSourceDataChanged);
        connect(source, &QAbstractItemModel::headerDataChanged, this, &QAbstractItemModel::headerDataChanged);
    }
    order();
    endResetModel();
}

int GridFilter::compareValues(const QVariant& left, const QVariant& right)
{
    // Null before value: with both invalid the result is 0; with only the left invalid it is 0 - 1
    // = -1.
    if (!left.isValid() || !right.isValid())
        return int(left.isValid()) - int(right.isValid());
    // Two strings are compared by locale. Other pairs go through QVariant::compare, and an
    // unordered or equivalent pair counts as 0.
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
    // The map's text order is replaced by the raw order, while equal raw values keep their text
    // order. Numbers 9 and 10 come out as "9", "10", not "10", "9".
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
    // insert replaces any earlier filter on the column, and the rows are reordered even when the
    // value is unchanged.
    m_filters.insert(column, value);
    reorder();
}

void GridFilter::clearColumnFilter(int column)
{
    // Nothing to remove means no reset.
    if (!m_filters.contains(column))
        return;
    m_filters.remove(column);
    reorder();
}

void GridFilter::clearFilters()
{
    if (m_filters.isEmpty())
        return;
    m_filters.clear();
    reorder();
}

void GridFilter::setRowComparator(RowComparator comparator)
{
    // Setting the comparator does not reorder the rows; it takes effect at the next order().
    m_comparator = std::move(comparator);
}

void GridFilter::sort(int column, Qt::SortOrder order)
{
    // An unchanged sort emits nothing.
    if (column == m_sortColumn && order == m_sortOrder)
        return;
    emit layoutAboutToBeChanged({}, QAbstractItemModel::VerticalSortHint);
    // Persistent indexes are turned into source rows while m_rows still describes the old order,
    // because mapToSource reads it.
    const QModelIndexList before = persistentIndexList();
    std::vector<int> sourceRows;
    sourceRows.reserve(size_t(before.size()));
    for (const QModelIndex& i : before)
        sourceRows.push_back(mapToSource(i).row());
    m_sortColumn = column;
    m_sortOrder = order;
    // this-> is needed because the parameter named order hides the member function.
    this->order();
    QModelIndexList after;
    after.reserve(before.size());
    for (qsizetype i = 0; i < before.size(); ++i)
        after << mapFromSource(sourceModel() ? sourceModel()->index(sourceRows[size_t(i)], before[i].column())
                                             : QModelIndex());
    changePersistentIndexList(before, after);
    emit layoutChanged({}, QAbstractItemModel::VerticalSortHint);
}

void GridFilter::adoptOrder(GridRowOrder order)
{
    // The order is only stored here. The next order(), whatever triggers it, consumes it.
    m_adopted = std::move(order);
}

// A row passes only if every filtered column's display text equals the filter exactly. It is
// called only from order(), after a source is known to exist.
bool GridFilter::accepts(int sourceRow) const
{
    const QAbstractItemModel* source = sourceModel();
    for (auto it = m_filters.cbegin(); it != m_filters.cend(); ++it)
        if (source->index(sourceRow, it.key()).data(Qt::DisplayRole).toString() != it.value())
            return false;
    return true;
}

void GridFilter::order()
{
    // The pending order is taken out at once, so it serves at most one order() call even when it
    // is rejected below or the rows pass through.
    std::optional<GridRowOrder> adopted = std::move(m_adopted);
    m_adopted.reset();
    m_rows.clear();
    m_positions.clear();
    const QAbstractItemModel* source = sourceModel();
    const int sourceRows = source ? source->rowCount() : 0;
    // When the rows pass through or the source is empty, both lists stay empty.
    if (passesThrough() || sourceRows == 0)
        return;
    // An adopted order is taken only when no filter is set and it matches the current sort and row
    // count. One built for 1000 rows is dropped if the source now has 1001.
    if (adopted && m_filters.isEmpty() && adopted->sortColumn == m_sortColumn && adopted->sortOrder == m_sortOrder
        && int(adopted->rows.size()) == sourceRows && int(adopted->positions.size()) == sourceRows) {
        m_rows = std::move(adopted->rows);
        m_positions = std::move(adopted->positions);
        return;
    }
    for (int r = 0; r < sourceRows; ++r)
        if (m_filters.isEmpty() || accepts(r))
            m_rows.push_back(r);
    if (m_sortColumn >= 0) {
        // A comparator, when set, replaces reading both UserRole values through the model.
        SortRows(m_rows, m_sortOrder, [&](int a, int b) {
            if (m_comparator)
                return m_comparator(a, b, m_sortColumn);
            return compareValues(source->index(a, m_sortColumn).data(Qt::UserRole),
                                 source->index(b, m_sortColumn).data(Qt::UserRole));
        });
    }
    m_positions = PositionsOf(m_rows, sourceRows);
}

void GridFilter::reorder()
{
    beginResetModel();
    order();
    endResetModel();
}

void GridFilter::onSourceDataChanged(const QModelIndex& topLeft, const QModelIndex& bottomRight,
                                     const QList<int>& roles)
{
    // A change that spans the sort column or any filtered column can move or hide rows, so it
    // rebuilds everything. With sort column 3, a change over columns 2 to 4 resets.
    const bool ordering = (m_sortColumn >= topLeft.column() && m_sortColumn <= bottomRight.column())
                          || std::any_of(m_filters.keyBegin(), m_filters.keyEnd(), [&](int column) {
                                 return column >= topLeft.column() && column <= bottomRight.column();
                             });
    if (ordering) {
        reorder();
        return;
    }
    // Passing through, the proxy's coordinates equal the source's.
    if (passesThrough()) {
        emit dataChanged(index(topLeft.row(), topLeft.column()), index(bottomRight.row(), bottomRight.column()), roles);
        return;
    }
    // Neighbouring source rows may be scattered or hidden in the shown order, so each row is
    // mapped and signalled on its own. A hidden row maps to an invalid index and is skipped.
    for (int r = topLeft.row(); r <= bottomRight.row(); ++r) {
        const QModelIndex shown = mapFromSource(sourceModel()->index(r, topLeft.column()));
        if (shown.isValid())
            emit dataChanged(shown, index(shown.row(), bottomRight.column()), roles);
    }
}

int GridFilter::rowCount(const QModelIndex& parent) const
{
    if (parent.isValid() || !sourceModel())
        return 0;
    return passesThrough() ? sourceModel()->rowCount() : int(m_rows.size());
}

int GridFilter::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() || !sourceModel() ? 0 : sourceModel()->columnCount();
}

QModelIndex GridFilter::mapToSource(const QModelIndex& proxyIndex) const
{
    if (!proxyIndex.isValid() || !sourceModel())
        return {};
    if (passesThrough())
        return sourceModel()->index(proxyIndex.row(), proxyIndex.column());
    // An index from before the last reset can point past the list.
    if (proxyIndex.row() >= int(m_rows.size()))
        return {};
    return sourceModel()->index(m_rows[size_t(proxyIndex.row())], proxyIndex.column());
}

QModelIndex GridFilter::mapFromSource(const QModelIndex& sourceIndex) const
{
    if (!sourceIndex.isValid())
        return {};
    if (passesThrough())
        return index(sourceIndex.row(), sourceIndex.column());
    if (sourceIndex.row() >= int(m_positions.size()))
        return {};
    const int row = m_positions[size_t(sourceIndex.row())];
    // -1 marks a row a filter hides.
    return row < 0 ? QModelIndex() : index(row, sourceIndex.column());
}

QVariant GridFilter::data(const QModelIndex& index, int role) const
{
    return sourceModel() ? sourceModel()->data(mapToSource(index), role) : QVariant();
}

QVariant GridFilter::headerData(int section, Qt::Orientation orientation, int role) const
{
    // No vertical header is given; columns are never rearranged, so horizontal sections pass
    // straight through.
    if (!sourceModel() || orientation == Qt::Vertical)
        return {};
    return sourceModel()->headerData(section, orientation, role);
}

Qt::ItemFlags GridFilter::flags(const QModelIndex& index) const
{
    return sourceModel() ? sourceModel()->flags(mapToSource(index)) : Qt::NoItemFlags;
}
