/*
 * Field is a view onto one column of a ClientDataSet. It reads its description afresh from the
 * dataset's table on every call. Values come from the dataset's edit value for the current row,
 * and writes go back through the dataset, which does the checking.
 */
#include "platform/dataset/field.h"

#include "platform/dataset/clientdataset.h"
#include "platform/dataset/displaytext.h"
#include "platform/format/formatfloat.h"

#include <cmath>

// The definition is read on every call rather than copied, so a display format set through the
// dataset shows here at once.
const FieldDef& Field::def() const { return m_dataSet->data().column(m_index).def(); }
QString Field::name() const { return def().name; }
FieldType Field::type() const { return def().type; }
FieldClass Field::fieldClass() const { return fieldClassOf(def().type); }
int Field::size() const { return def().size; }
int Field::precision() const { return def().precision; }
int Field::scale() const { return def().scale; }
QString Field::displayFormat() const { return def().displayFormat; }
void Field::setDisplayFormat(const QString& format) { m_dataSet->setDisplayFormat(m_index, format); }

QVariant Field::value() const
{
    // With no current row the value is invalid, unless an edit is in progress, in which case the
    // edit buffer still holds a value.
    if (m_dataSet->currentRow() < 0 && m_dataSet->state() != ClientDataSet::State::Edit)
        return {};
    return m_dataSet->editValue(m_index);
}

bool Field::isNull() const
{
    const QVariant v = value();
    return !v.isValid() || v.isNull();
}

QString Field::asString() const { return value().toString(); }

qint64 Field::asInteger() const
{
    const QVariant v = value();
    // Floating classes round rather than truncate: 2.5 gives 3 and -2.5 gives -3, because llround
    // rounds half away from zero.
    if (fieldClass() == FieldClass::Float || fieldClass() == FieldClass::Currency || fieldClass() == FieldClass::BCD)
        return std::llround(v.toDouble());
    return v.toLongLong();
}

double Field::asFloat() const { return value().toDouble(); }
bool Field::asBoolean() const { return value().toBool(); }

QString Field::displayText() const
{
    const int row = m_dataSet->currentRow();
    if (row < 0)
        return {};
    if (m_dataSet->state() == ClientDataSet::State::Edit) {
        // Show the edit buffer in the field's own format.
        Column scratch(def());
        scratch.appendValue(value());
        return ::displayText(scratch, 0, CurrentLocale());
    }
    return m_dataSet->displayText(row, m_index);
}

void Field::setValue(const QVariant& value) { m_dataSet->setFieldValue(m_index, value); }
