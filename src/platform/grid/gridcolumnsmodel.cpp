/*
 * Maps each column spec to a dataset field index once per reset and answers every cell request
 * through that table. setColumns and setSourceModel both rebuild the mapping inside a model reset.
 * A reset of the source is passed on as this model's own reset, with resolveFields run between its
 * two halves so views never see stale indexes. The row count and dataset are copied at that point,
 * and value changes in the source are re-emitted for each column bound to a changed field.
 */
#include "platform/grid/gridcolumnsmodel.h"

#include "platform/dataset/clientdataset.h"
#include "platform/dataset/datasetmodel.h"

#include <algorithm>

namespace {

bool IsNumeric(FieldClass c)
{
    // These field classes are right-aligned when a spec sets no alignment of its own.
    return c == FieldClass::Integer || c == FieldClass::Float || c == FieldClass::Currency || c == FieldClass::BCD;
}

} // namespace

GridColumnsModel::GridColumnsModel(QObject* parent) : FlatProxyModel(parent) {}

void GridColumnsModel::setColumns(ColumnTable columns)
{
    beginResetModel();
    m_columns = std::move(columns);
    resolveFields();
    endResetModel();
}

void GridColumnsModel::setColumnCaption(int column, const QString& caption)
{
    // Out-of-range columns are ignored. Only the header section is announced, because cell data
    // does not use the caption.
    if (column < 0 || column >= columnCount())
        return;
    m_columns[size_t(column)].caption = caption;
    emit headerDataChanged(Qt::Horizontal, column, column);
}

void GridColumnsModel::setSourceModel(QAbstractItemModel* source)
{
    beginResetModel();
    // Drops every connection from the old source to this model, the lambdas included, so resets of
    // a replaced source no longer reach it.
    if (sourceModel())
        disconnect(sourceModel(), nullptr, this, nullptr);
    // m_source is null when the source is not a DataSetModel. Then no dataset is found and every
    // column stays unbound.
    m_source = qobject_cast<DataSetModel*>(source);
    QAbstractProxyModel::setSourceModel(source);
    if (source) {
        connect(source, &QAbstractItemModel::modelAboutToBeReset, this, [this] { beginResetModel(); });
        connect(source, &QAbstractItemModel::modelReset, this, [this] {
            resolveFields();
            endResetModel();
        });
        connect(source, &QAbstractItemModel::dataChanged, this, &GridColumnsModel::onSourceDataChanged);
    }
    resolveFields();
    endResetModel();
}

ClientDataSet* GridColumnsModel::dataSet() const
{
    return m_dataSet;
}

void GridColumnsModel::resolveFields()
{
    // Every column starts unbound, and fields are looked up only when the dataset is open. A
    // closed or absent dataset therefore gives empty cells, while the row count still comes from
    // the source.
    m_sourceColumns.assign(m_columns.size(), -1);
    m_dataSet = m_source ? m_source->dataSet() : nullptr;
    m_rowCount = sourceModel() ? sourceModel()->rowCount() : 0;
    const ClientDataSet* ds = m_dataSet;
    if (!ds || !ds->isActive())
        return;
    for (size_t i = 0; i < m_columns.size(); ++i)
        if (!m_columns[i].field.isEmpty())
            m_sourceColumns[i] = ds->fieldIndex(m_columns[i].field);
}

int GridColumnsModel::compareRows(int left, int right, int column) const
{
    // Equal is returned when there is no dataset, the column is unbound or a row is past the end,
    // so sorting never reads beyond the stored column.
    const ClientDataSet* ds = dataSet();
    const int field = sourceColumn(column);
    // A dataset refilled with its controls disabled may hold fewer rows than last shown.
    if (!ds || field < 0 || std::max(left, right) >= ds->recordCount())
        return 0;
    return ds->data().column(field).compare(left, right);
}

int GridColumnsModel::sourceColumn(int column) const
{
    return column >= 0 && column < int(m_sourceColumns.size()) ? m_sourceColumns[size_t(column)] : -1;
}

int GridColumnsModel::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : m_rowCount;
}

int GridColumnsModel::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : int(m_columns.size());
}

QModelIndex GridColumnsModel::mapToSource(const QModelIndex& proxyIndex) const
{
    if (!proxyIndex.isValid() || !sourceModel())
        return {};
    // Proxy row and source row are the same. An unbound column maps to an invalid index, which
    // data() treats as a computed cell.
    const int c = sourceColumn(proxyIndex.column());
    return c < 0 ? QModelIndex() : sourceModel()->index(proxyIndex.row(), c);
}

QModelIndex GridColumnsModel::mapFromSource(const QModelIndex& sourceIndex) const
{
    if (!sourceIndex.isValid())
        return {};
    // A field may carry several columns; the first one stands for it.
    for (size_t i = 0; i < m_sourceColumns.size(); ++i)
        if (m_sourceColumns[i] == sourceIndex.column())
            return index(sourceIndex.row(), int(i));
    return {};
}

QVariant GridColumnsModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || index.column() >= columnCount())
        return {};
    const ColumnSpec& spec = m_columns[size_t(index.column())];
    // Alignment is answered before mapping, so unbound columns get it too. Without a spec
    // alignment, numeric fields go right and everything else goes left, always vertically centred.
    if (role == Qt::TextAlignmentRole) {
        if (spec.alignment)
            return QVariant::fromValue(*spec.alignment | Qt::AlignVCenter);
        const int c = sourceColumn(index.column());
        const ClientDataSet* ds = dataSet();
        const bool numeric = ds && c >= 0 && IsNumeric(ds->field(c)->fieldClass());
        return QVariant::fromValue((numeric ? Qt::AlignRight : Qt::AlignLeft) | Qt::AlignVCenter);
    }
    const QModelIndex source = mapToSource(index);
    if (!source.isValid()) {
        const ClientDataSet* ds = dataSet();
        // An unbound column shows its spec's text function, and only for rows the dataset still
        // holds.
        if (role == Qt::DisplayRole && spec.text && ds && index.row() < ds->recordCount())
            return spec.text(*ds, index.row());
        return {};
    }
    if (role == Qt::DisplayRole) {
        // When the spec has a meaning function, the shown text is that function applied to the
        // source's UserRole value instead of the source's own display text.
        if (const ValueText meaning = spec.meaningText())
            return meaning(sourceModel()->data(source, Qt::UserRole));
    }
    return sourceModel()->data(source, role);
}

QVariant GridColumnsModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation == Qt::Vertical || section < 0 || section >= columnCount())
        return {};
    // The whole caption also as a tip, for a narrow column that cuts it.
    if (role == Qt::DisplayRole || role == Qt::ToolTipRole)
        return m_columns[size_t(section)].shownCaption();
    if (role == Qt::TextAlignmentRole)
        return QVariant::fromValue(Qt::AlignCenter | Qt::TextWordWrap);
    return {};
}

Qt::ItemFlags GridColumnsModel::flags(const QModelIndex& index) const
{
    // Cells are selectable but never editable.
    return index.isValid() ? Qt::ItemIsEnabled | Qt::ItemIsSelectable : Qt::NoItemFlags;
}

void GridColumnsModel::onSourceDataChanged(const QModelIndex& topLeft, const QModelIndex& bottomRight,
                                           const QList<int>& roles)
{
    for (size_t i = 0; i < m_sourceColumns.size(); ++i) {
        const int c = m_sourceColumns[i];
        // A changed range of source columns is re-emitted once per bound grid column, so a field
        // shown in two columns updates both.
        if (c >= topLeft.column() && c <= bottomRight.column())
            emit dataChanged(index(topLeft.row(), int(i)), index(bottomRight.row(), int(i)), roles);
    }
}
