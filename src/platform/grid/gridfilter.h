#pragma once

#include "platform/grid/flatproxymodel.h"

#include <QMap>
#include <QStringList>

#include <functional>
#include <optional>
#include <vector>

class DataTable;

// The order of a grid's rows, worked out for a dataset's table (by a worker
// that has just filled it): the rows in the order shown and each row's place.
struct GridRowOrder {
    std::vector<int> rows;      // shown row -> dataset row
    std::vector<int> positions; // dataset row -> shown row
    int sortColumn = -1;        // the grid column it is sorted by
    Qt::SortOrder sortOrder = Qt::AscendingOrder;
};

// The rows a grid shows: narrowed by the header filters (one chosen display text
// per column, all of them must match) and sorted by raw value, nulls first.
// Without a filter or a sort the rows pass through as the dataset has them, at
// no cost; a sorted order can be worked out off the main thread and adopted
// when the rows come, so a large load costs the main thread nothing per row.
class GridFilter : public FlatProxyModel {
    Q_OBJECT
public:
    explicit GridFilter(QObject* parent = nullptr);

    void setSourceModel(QAbstractItemModel* source) override;

    // The column's distinct display texts over every row, sorted like the column.
    QStringList distinctValues(int column) const;

    void setColumnFilter(int column, const QString& value);
    void clearColumnFilter(int column);
    void clearFilters();
    bool hasFilter(int column) const { return m_filters.contains(column); }
    QMap<int, QString> filters() const { return m_filters; }

    // Orders two source rows by a column straight from the data (negative, 0 or
    // positive), in place of reading both values through the model.
    using RowComparator = std::function<int(int leftRow, int rightRow, int column)>;
    void setRowComparator(RowComparator comparator);

    // The order of two raw values (invalid = null): negative, 0 or positive.
    static int compareValues(const QVariant& left, const QVariant& right);

    void sort(int column, Qt::SortOrder order = Qt::AscendingOrder) override;
    int sortColumn() const { return m_sortColumn; }
    Qt::SortOrder sortOrder() const { return m_sortOrder; }

    // The order the next rows are shown in, worked out elsewhere: taken at the
    // next reset of the rows when it is for that many rows and the grid's sort,
    // with no filter set; otherwise the rows are ordered then.
    void adoptOrder(GridRowOrder order);

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QModelIndex mapToSource(const QModelIndex& proxyIndex) const override;
    QModelIndex mapFromSource(const QModelIndex& sourceIndex) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;

private:
    bool passesThrough() const { return m_filters.isEmpty() && m_sortColumn < 0; }
    bool accepts(int sourceRow) const;
    // Works the order out anew (main thread).
    void order();
    void reorder(); // order() within a reset of the shown rows
    void onSourceDataChanged(const QModelIndex& topLeft, const QModelIndex& bottomRight, const QList<int>& roles);

    QMap<int, QString> m_filters;
    RowComparator m_comparator;
    int m_sortColumn = -1;
    Qt::SortOrder m_sortOrder = Qt::AscendingOrder;
    std::vector<int> m_rows;      // unused while the rows pass through
    std::vector<int> m_positions; // -1 for a row a filter hides
    std::optional<GridRowOrder> m_adopted;
};

// The order of a table's rows by field `field` (-1: as they are), nulls first,
// equal values in their table order: for any thread.
GridRowOrder OrderTableRows(const DataTable& table, int field, int sortColumn, Qt::SortOrder order);
