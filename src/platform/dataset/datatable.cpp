/*
 * Keeps a table's columns and a case-folded name index in step. addField appends a column and
 * records its position under the folded name, and indexOf looks names up the same way. Row
 * reservation and clearing are applied to each column in turn.
 */
#include "platform/dataset/datatable.h"

#include "platform/dataset/dataseterror.h"

int DataTable::addField(const QString& name, FieldType type)
{
    FieldDef def;
    def.name = name;
    def.type = type;
    return addField(std::move(def));
}

int DataTable::addField(FieldDef def)
{
    // Case folding gives "Price" and "PRICE" the same key, so the second one is rejected as a
    // duplicate.
    const QString k = key(def.name);
    if (m_index.contains(k))
        throw DataSetError(QStringLiteral("Duplicate field name '%1'").arg(def.name));
    // The size is taken before emplace_back, so it is the new column's position.
    const int index = int(m_columns.size());
    m_columns.emplace_back(std::move(def));
    m_index.insert(k, index);
    return index;
}

int DataTable::indexOf(const QString& name) const
{
    return m_index.value(key(name), -1);
}

void DataTable::checkShape() const
{
    const int rows = rowCount();
    for (const Column& c : m_columns)
        if (c.rowCount() != rows)
            throw DataSetError(QStringLiteral("Field '%1' has %2 values where %3 rows were expected")
                                   .arg(c.def().name)
                                   .arg(c.rowCount())
                                   .arg(rows));
}

void DataTable::reserveRows(int rows)
{
    for (Column& c : m_columns)
        c.reserve(rows);
}

void DataTable::clearRows()
{
    for (Column& c : m_columns)
        c.clear();
}
