#pragma once

#include "platform/dataset/column.h"

#include <QHash>
#include <QString>
#include <vector>

// The data of a dataset: its fields and their values, column by column, rows in
// the order they were appended. A plain value type, so a table can be filled on a
// worker thread and then handed to a ClientDataSet in one move.
class DataTable {
public:
    // Throws DataSetError when a field of that name (ignoring case) exists already.
    int addField(FieldDef def);
    // A field with only its name and type (a table the program fills itself).
    int addField(const QString& name, FieldType type);

    int fieldCount() const { return int(m_columns.size()); }
    const Column& column(int index) const { return m_columns[size_t(index)]; }
    Column& column(int index) { return m_columns[size_t(index)]; }

    // Case-insensitive lookup through a hash; -1 when there is no such field.
    int indexOf(const QString& name) const;

    // Rows of the first column; checkShape() makes sure the others agree.
    int rowCount() const { return m_columns.empty() ? 0 : m_columns.front().rowCount(); }
    // Throws DataSetError naming the first column whose length differs from the first's.
    void checkShape() const;

    void reserveRows(int rows);
    void clearRows();

private:
    static QString key(const QString& name) { return name.toCaseFolded(); }

    std::vector<Column> m_columns;
    QHash<QString, int> m_index;
};
