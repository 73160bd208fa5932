/*
 * Implements the in-memory dataset: a DataTable of columns holds the rows, a parallel vector of
 * Field objects gives access by name, and a cursor with eof/bof flags walks the rows. Edits to the
 * current row collect in an edit buffer of converted values, one optional per field, and post()
 * writes them to the table. Every cursor move posts first, because post writes at m_row. Views
 * hear of changes only through notifyReset, notifyCursor and the signals in post and
 * setDisplayFormat, all silenced while controls are disabled.
 */
#include "platform/dataset/clientdataset.h"

#include "platform/dataset/dataseterror.h"
#include "platform/dataset/displaytext.h"
#include "platform/format/formatfloat.h"

ClientDataSet::ClientDataSet(QObject* parent) : QObject(parent) {}

ClientDataSet::~ClientDataSet() = default;

void ClientDataSet::setData(DataTable table)
{
    // Checked before anything is touched, so a shape error leaves the old table, state and cursor
    // as they were.
    table.checkShape();
    m_table = std::move(table);
    m_editBuffer.clear();
    // State goes to Browse before resetCursor because recordCount reads 0 on an inactive dataset,
    // which would mark the cursor as empty.
    m_state = State::Browse;
    rebuildFields();
    resetCursor();
    notifyReset();
}

void ClientDataSet::rebuildFields()
{
    m_fields.clear();
    m_fields.reserve(size_t(m_table.fieldCount()));
    for (int i = 0; i < m_table.fieldCount(); ++i)
        m_fields.push_back(std::make_unique<Field>(this, i));
}

void ClientDataSet::open()
{
    if (isActive())
        return;
    // Nothing is reloaded: the rows are whatever the table holds, which after close() is none
    // until setData.
    m_state = State::Browse;
    resetCursor();
    notifyReset();
}

void ClientDataSet::close()
{
    if (!isActive())
        return;
    m_editBuffer.clear();
    m_table.clearRows();
    // Set to Inactive first, so resetCursor sees zero rows and sets eof.
    m_state = State::Inactive;
    resetCursor();
    notifyReset();
}

void ClientDataSet::emptyDataSet()
{
    if (!isActive())
        return;
    m_editBuffer.clear();
    m_state = State::Browse;
    m_table.clearRows();
    resetCursor();
    notifyReset();
}

Field* ClientDataSet::findField(const QString& name) const
{
    const int index = m_table.indexOf(name);
    return index < 0 ? nullptr : m_fields[size_t(index)].get();
}

Field& ClientDataSet::fieldByName(const QString& name) const
{
    Field* f = findField(name);
    if (!f)
        throw DataSetError(QStringLiteral("Field '%1' not found").arg(name));
    return *f;
}

void ClientDataSet::checkActive(const char* operation) const
{
    if (!isActive())
        throw DataSetError(QStringLiteral("Cannot %1 a closed dataset").arg(QLatin1String(operation)));
}

void ClientDataSet::checkBrowseMode()
{
    // Posting here, before the caller changes m_row, writes the pending values to the row they
    // were made on.
    if (m_state == State::Edit)
        post();
}

void ClientDataSet::resetCursor()
{
    m_row = 0;
    m_bof = true;
    m_eof = recordCount() == 0;
}

void ClientDataSet::first()
{
    checkBrowseMode();
    resetCursor();
    notifyCursor();
}

void ClientDataSet::last()
{
    checkBrowseMode();
    // On 5 rows this lands on row 4 with eof true; on none, row 0 with eof and bof both true.
    m_row = recordCount() > 0 ? recordCount() - 1 : 0;
    m_eof = true;
    m_bof = recordCount() == 0;
    notifyCursor();
}

void ClientDataSet::next()
{
    checkBrowseMode();
    if (m_row + 1 < recordCount()) {
        ++m_row;
        m_bof = false;
        notifyCursor();
    } else {
        // At the last row the cursor stays put and only eof is set; no signal is emitted.
        m_eof = true;
    }
}

void ClientDataSet::prior()
{
    checkBrowseMode();
    if (m_row > 0 && recordCount() > 0) {
        --m_row;
        m_eof = false;
        notifyCursor();
    } else {
        m_bof = true;
    }
}

void ClientDataSet::moveTo(int row)
{
    // The range is checked before posting, so a bad row throws with the edit still pending.
    if (row < 0 || row >= recordCount())
        throw DataSetError(QStringLiteral("Row %1 out of range (%2 rows)").arg(row).arg(recordCount()));
    checkBrowseMode();
    m_row = row;
    m_bof = m_eof = false;
    notifyCursor();
}

bool ClientDataSet::locate(const QString& fieldName, const QVariant& value)
{
    checkBrowseMode();
    const Column& column = m_table.column(fieldByName(fieldName).index());
    // The wanted value is converted through a one-row column of the same definition, so "7" looks
    // up an Int32 field as 7, exactly as storing it would.
    Column wanted(column.def());
    try {
        wanted.appendValue(value);
    } catch (const DataSetError&) {
        return false; // a value the field cannot hold matches no row
    }
    const bool wantNull = wanted.isNull(0);
    const int rows = recordCount();
    for (int r = 0; r < rows; ++r) {
        // Null matches only null; a null on one side alone is no match.
        if (column.isNull(r) || wantNull) {
            if (column.isNull(r) && wantNull) {
                moveTo(r);
                return true;
            }
            continue;
        }
        bool equal = false;
        // Texts compare as exact UTF-8 bytes, not by locale; floats by exact equality; every other
        // class by its stored integer key.
        switch (column.fieldClass()) {
        case FieldClass::String: equal = column.textAt(r) == wanted.textAt(0); break;
        case FieldClass::Float:
        case FieldClass::Currency:
        case FieldClass::BCD: equal = column.doubleAt(r) == wanted.doubleAt(0); break;
        default: equal = column.intAt(r) == wanted.intAt(0); break;
        }
        if (equal) {
            moveTo(r);
            return true;
        }
    }
    return false;
}

QString ClientDataSet::displayText(int row, int column) const
{
    return ::displayText(m_table.column(column), row, CurrentLocale());
}

QVariant ClientDataSet::fieldValue(const QString& name) const
{
    return fieldByName(name).value();
}

void ClientDataSet::edit()
{
    checkActive("edit");
    if (m_state == State::Edit)
        return;
    if (recordCount() == 0)
        throw DataSetError(QStringLiteral("Cannot edit an empty dataset"));
    // One unset entry per field; an unset entry means the stored value still stands.
    m_editBuffer.assign(size_t(fieldCount()), std::nullopt);
    m_state = State::Edit;
}

void ClientDataSet::setFieldValue(int column, const QVariant& value)
{
    if (m_state != State::Edit)
        throw DataSetError(QStringLiteral("Dataset not in edit mode (field '%1')").arg(m_table.column(column).def().name));
    // Convert now so a bad value is refused at assignment, as the field would.
    Column scratch(m_table.column(column).def());
    // Throws DataSetError before the buffer is touched. The buffer holds the converted value, not
    // the caller's.
    scratch.appendValue(value);
    m_editBuffer[size_t(column)] = scratch.value(0);
}

void ClientDataSet::setFieldValue(const QString& name, const QVariant& value)
{
    setFieldValue(fieldByName(name).index(), value);
}

QVariant ClientDataSet::editValue(int column) const
{
    if (m_state == State::Edit && m_editBuffer[size_t(column)])
        return *m_editBuffer[size_t(column)];
    const int row = currentRow();
    return row < 0 ? QVariant() : value(row, column);
}

void ClientDataSet::post()
{
    if (m_state != State::Edit)
        return;
    // The buffer is taken and the state set to Browse before writing. A slot reached through
    // valueChanged that moves the cursor therefore finds nothing left to post.
    std::vector<std::optional<QVariant>> pending;
    pending.swap(m_editBuffer);
    m_state = State::Browse;
    for (size_t c = 0; c < pending.size(); ++c) {
        if (!pending[c])
            continue;
        m_table.column(int(c)).setValue(m_row, *pending[c]);
        if (!controlsDisabled())
            emit valueChanged(m_row, int(c));
    }
}

void ClientDataSet::cancel()
{
    if (m_state != State::Edit)
        return;
    m_editBuffer.clear();
    m_state = State::Browse;
}

void ClientDataSet::disableControls()
{
    ++m_disableCount;
}

void ClientDataSet::enableControls()
{
    // An enable without a matching disable is ignored. After two disables, only the second enable
    // emits the single reset.
    if (m_disableCount == 0)
        return;
    if (--m_disableCount == 0)
        emit dataSetReset();
}

void ClientDataSet::setDisplayFormat(int column, const QString& format)
{
    FieldDef& def = m_table.column(column).def();
    // An unchanged format emits nothing.
    if (def.displayFormat == format)
        return;
    def.displayFormat = format;
    if (!controlsDisabled())
        emit displayFormatChanged(column);
}

void ClientDataSet::notifyReset()
{
    if (!controlsDisabled())
        emit dataSetReset();
}

void ClientDataSet::notifyCursor()
{
    if (!controlsDisabled())
        emit currentRowChanged(currentRow());
}
