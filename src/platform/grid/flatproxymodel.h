#pragma once

#include <QAbstractProxyModel>

// A proxy over a flat table: rows and columns without parents. The grid's
// column, filter and grouping models map their rows each in their own way and
// share how an index is made.
class FlatProxyModel : public QAbstractProxyModel {
public:
    using QAbstractProxyModel::QAbstractProxyModel;

    QModelIndex index(int row, int column, const QModelIndex& parent = {}) const final
    {
        if (parent.isValid() || row < 0 || column < 0 || row >= rowCount() || column >= columnCount())
            return {};
        return createIndex(row, column);
    }
    QModelIndex parent(const QModelIndex&) const final { return {}; }
};
