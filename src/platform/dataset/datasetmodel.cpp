/*
 * Adapts a ClientDataSet to Qt's table model. Row and column counts come straight from the
 * dataset's record and field counts, and cells come from its display text or raw value. The
 * dataset's signals become model resets or dataChanged ranges. setDataSet is the one place where
 * connections are made and dropped, and it wraps the switch in a reset so views never see rows of
 * a dataset that is no longer attached.
 */
#include "platform/dataset/datasetmodel.h"

#include "platform/dataset/clientdataset.h"

DataSetModel::DataSetModel(ClientDataSet* dataSet, QObject* parent) : QAbstractTableModel(parent)
{
    setDataSet(dataSet);
}

void DataSetModel::setDataSet(ClientDataSet* dataSet)
{
    // Attaching the same dataset again returns early, so there is no needless reset and no
    // duplicate connection.
    if (dataSet == m_dataSet)
        return;
    beginResetModel();
    // Drops every connection from the old dataset to this model before switching; otherwise its
    // signals would keep arriving and be applied to rows of the new one.
    if (m_dataSet)
        disconnect(m_dataSet, nullptr, this, nullptr);
    m_dataSet = dataSet;
    if (m_dataSet) {
        connect(m_dataSet, &ClientDataSet::dataSetReset, this, &DataSetModel::onReset);
        connect(m_dataSet, &ClientDataSet::valueChanged, this, &DataSetModel::onValueChanged);
        connect(m_dataSet, &ClientDataSet::displayFormatChanged, this, &DataSetModel::onDisplayFormatChanged);
        connect(m_dataSet, &QObject::destroyed, this, [this] { setDataSet(nullptr); });
    }
    endResetModel();
}

int DataSetModel::rowCount(const QModelIndex& parent) const
{
    // A valid parent is a cell, and cells have no children: a flat table model must report 0 rows
    // for it.
    return parent.isValid() || !m_dataSet ? 0 : m_dataSet->recordCount();
}

int DataSetModel::columnCount(const QModelIndex& parent) const
{
    // An inactive dataset reports no columns, so data() and headerData() refuse every cell until
    // it is opened.
    return parent.isValid() || !m_dataSet || !m_dataSet->isActive() ? 0 : m_dataSet->fieldCount();
}

QVariant DataSetModel::data(const QModelIndex& index, int role) const
{
    // The bounds check goes through rowCount() and columnCount(), which are 0 for a detached or
    // inactive dataset, so m_dataSet is never dereferenced while null.
    if (!index.isValid() || index.row() >= rowCount() || index.column() >= columnCount())
        return {};
    switch (role) {
    case Qt::DisplayRole: return m_dataSet->displayText(index.row(), index.column());
    case Qt::EditRole:
    case Qt::UserRole: return m_dataSet->value(index.row(), index.column());
    default: return {};
    }
}

QVariant DataSetModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (role != Qt::DisplayRole)
        return {};
    if (orientation == Qt::Vertical)
        return section + 1;
    if (section < 0 || section >= columnCount())
        return {};
    return m_dataSet->field(section)->name();
}

Qt::ItemFlags DataSetModel::flags(const QModelIndex& index) const
{
    return index.isValid() ? Qt::ItemIsEnabled | Qt::ItemIsSelectable : Qt::NoItemFlags;
}

void DataSetModel::onReset()
{
    beginResetModel();
    endResetModel();
}

void DataSetModel::onValueChanged(int row, int column)
{
    // A change reported for a cell outside the current shape is dropped rather than turned into an
    // invalid index.
    if (row < rowCount() && column < columnCount()) {
        const QModelIndex i = index(row, column);
        emit dataChanged(i, i);
    }
}

void DataSetModel::onDisplayFormatChanged(int column)
{
    // Only DisplayRole changes with a format, so views need not fetch raw values again. An empty
    // dataset emits nothing, because rowCount() - 1 would be -1.
    if (rowCount() > 0 && column < columnCount())
        emit dataChanged(index(0, column), index(rowCount() - 1, column), {Qt::DisplayRole});
}
