/*
 * Stores one field's values in compact columnar form. Nulls are a bit per row, and numbers,
 * booleans and date/time keys sit in a fixed-width byte buffer. Text lives in a shared UTF-8
 * buffer addressed by offset-and-length spans. A text column first keeps each distinct text once
 * and stores a one-byte id per row, found through a small open-addressed hash table; once more
 * distinct texts arrive than an id can name, it switches to one span per row until clear(). Every
 * write, appended or in place, goes through store(), which converts the QVariant to the column's
 * class or throws DataSetError.
 */
#include "platform/dataset/column.h"

#include "platform/dataset/dataseterror.h"

#include <cmath>
#include <limits>

QDate dateFromKey(qint64 key) { return QDate::fromJulianDay(key); }

QTime timeFromKey(qint64 key) { return QTime::fromMSecsSinceStartOfDay(int(key)); }

QDateTime dateTimeFromKey(qint64 key)
{
    // Floor division: keys before the Julian epoch are negative.
    qint64 day = key / kMsecsPerDay;
    // C++ division truncates toward zero, so a negative remainder is moved into the previous day:
    // key -1 gives day -1 and the millisecond just before that day ends.
    qint64 ms = key % kMsecsPerDay;
    if (ms < 0) {
        ms += kMsecsPerDay;
        --day;
    }
    return QDateTime(QDate::fromJulianDay(day), QTime::fromMSecsSinceStartOfDay(int(ms)));
}

namespace {

// The bytes a value of the type takes.
quint8 WidthOf(FieldType type, FieldClass c)
{
    // Booleans take 1 byte, Int16 2 and Int32 4. Every other integer type and every other class,
    // doubles and date/time keys included, takes 8.
    switch (c) {
    case FieldClass::Boolean: return 1;
    case FieldClass::Integer: return type == FieldType::Int16 ? 2 : type == FieldType::Int32 ? 4 : 8;
    default: return 8;
    }
}

DataSetError conversionError(const FieldDef& def, const QVariant& value)
{
    return DataSetError(QStringLiteral("'%1' is not a valid %2 value for field '%3'")
                            .arg(value.toString(), fieldTypeName(def.type), def.name));
}

bool integerRangeOk(FieldType type, qint64 v)
{
    switch (type) {
    // Int64 and any other integer type accept the full qint64 range. For example, 40000 fails for
    // Int16 but passes for Int32.
    case FieldType::Int16: return v >= std::numeric_limits<qint16>::min() && v <= std::numeric_limits<qint16>::max();
    case FieldType::Int32: return v >= std::numeric_limits<qint32>::min() && v <= std::numeric_limits<qint32>::max();
    default: return true;
    }
}

// A text column keeps its texts once while it has at most this many (a
// one-byte reference each; reference 0 is a null row's empty text).
constexpr int kMaxInternedTexts = 255;
// With at most 255 ids entered in 1024 slots, the table stays at most a quarter full, so a probe
// always reaches an empty slot.
constexpr size_t kInternSlots = 1024; // a power of two, well above the texts kept

// A quick hash of a text for the table of texts kept once: its length, first
// and last eight bytes (texts that differ only in between just meet in a slot
// and are told apart by comparing them).
size_t TextHash(std::string_view text)
{
    quint64 head = 0, tail = 0;
    // Shorter texts are copied into the low bytes of head, zero-padded, and tail stays 0; the
    // length is mixed in with tail.
    if (text.size() >= 8) {
        std::memcpy(&head, text.data(), 8);
        std::memcpy(&tail, text.data() + text.size() - 8, 8);
    } else {
        if (!text.empty())
            std::memcpy(&head, text.data(), text.size());
    }
    quint64 h = (head ^ 0x9E3779B97F4A7C15ull) * 0xBF58476D1CE4E5B9ull;
    h ^= (tail + text.size()) * 0x94D049BB133111EBull;
    return size_t(h ^ (h >> 31));
}

} // namespace

Column::Column(FieldDef def)
    : m_def(std::move(def)), m_class(fieldClassOf(m_def.type)), m_width(WidthOf(m_def.type, m_class)),
      m_interned(m_class == FieldClass::String)
{
    // Only text columns intern. Slot value 0 marks an empty slot, which is why id 0 is taken by
    // the null row's span and never entered in the table.
    if (m_interned) {
        m_slots.assign(kInternSlots, 0);
        m_spans.push_back({0, 0}); // id 0: the empty text of a null row
    }
}

void Column::reserve(int rows)
{
    if (rows > m_capacity)
        growTo(rows);
    // An interned column reserves one byte id per row, a plain one a span per row; the text bytes
    // are not reserved here.
    if (m_class == FieldClass::String) {
        if (m_interned)
            m_ids.reserve(size_t(rows));
        else
            m_spans.reserve(size_t(rows));
    }
}

void Column::growTo(int rows)
{
    // The null bits and numbers of rows not yet appended are zero: an append
    // writes only what differs.
    m_nulls.resize((size_t(rows) + 63) / 64, 0);
    if (m_class != FieldClass::String)
        m_fixed.resize(size_t(rows) * m_width);
    m_capacity = rows;
}

void Column::squeeze()
{
    // Drops unused capacity after loading, so the next append must grow the buffers again.
    m_nulls.resize((size_t(m_rows) + 63) / 64);
    if (m_class != FieldClass::String)
        m_fixed.resize(size_t(m_rows) * m_width);
    m_capacity = m_rows;
    m_nulls.shrink_to_fit();
    m_fixed.shrink_to_fit();
    m_spans.shrink_to_fit();
    m_ids.shrink_to_fit();
    m_text.shrink_to_fit();
}

void Column::clear()
{
    m_rows = 0;
    m_capacity = 0;
    m_nulls.clear();
    m_fixed.clear();
    m_spans.clear();
    m_ids.clear();
    m_text.clear();
    // Clearing restores interning even if the column had switched to per-row spans.
    m_interned = m_class == FieldClass::String;
    m_slots.assign(m_interned ? kInternSlots : 0, 0);
    if (m_interned)
        m_spans.push_back({0, 0});
}

size_t Column::memoryBytes() const
{
    // Counts capacities, not sizes, so room that is reserved but unused is included.
    return m_nulls.capacity() * sizeof(quint64) + m_fixed.capacity() + m_spans.capacity() * sizeof(TextSpan)
           + m_ids.capacity() + m_slots.capacity() * sizeof(quint16) + m_text.capacity();
}

void Column::setNullBit(int row, bool null)
{
    quint64& word = m_nulls[size_t(row) >> 6];
    const quint64 bit = quint64(1) << (row & 63);
    // For example, row 70 is bit 6 of word 1.
    word = null ? (word | bit) : (word & ~bit);
}

void Column::putFixed(int row, qint64 value)
{
    switch (m_width) {
    case 1: put(size_t(row), qint8(value)); break;
    case 2: put(size_t(row), qint16(value)); break;
    case 4: put(size_t(row), qint32(value)); break;
    default: put(size_t(row), value); break;
    }
}

void Column::appendNull()
{
    makeRoom();
    if (m_class == FieldClass::String) {
        if (m_interned)
            m_ids.push_back(0);
        else
            m_spans.push_back({0, 0});
    } else {
        // A zero still fills the row's fixed slot; the null bit is what marks the row.
        putFixed(m_rows, 0);
    }
    setNullBit(m_rows, true);
    ++m_rows;
}

void Column::appendInt(qint64 value)
{
    makeRoom();
    // The null bit is left alone: growTo made it zero for rows not yet appended.
    putFixed(m_rows, value);
    ++m_rows;
}

void Column::appendDouble(double value)
{
    makeRoom();
    put(size_t(m_rows), value);
    ++m_rows;
}

Column::TextSpan Column::addText(std::string_view utf8)
{
    // Spans hold quint32 offsets, so the buffer may not pass the largest quint32. The check runs
    // before any byte is appended.
    if (m_text.size() + utf8.size() > std::numeric_limits<quint32>::max())
        throw DataSetError(QStringLiteral("Field '%1' holds more text than a dataset can store").arg(m_def.name));
    const TextSpan span{quint32(m_text.size()), quint32(utf8.size())};
    m_text.append(utf8);
    return span;
}

int Column::internedId(std::string_view utf8)
{
    const size_t mask = m_slots.size() - 1;
    // Linear probing: when a slot is taken, the next one is tried, wrapping through the mask. This
    // works because the slot count is a power of two.
    for (size_t slot = TextHash(utf8) & mask;; slot = (slot + 1) & mask) {
        const quint16 entry = m_slots[slot];
        if (entry == 0) {
            // 256 spans already use ids 0 to 255, the most a one-byte id can name; -1 tells the
            // caller to stop interning.
            if (int(m_spans.size()) > kMaxInternedTexts)
                return -1;
            const int id = int(m_spans.size());
            m_slots[slot] = quint16(id);
            m_spans.push_back(addText(utf8));
            return id;
        }
        const TextSpan& kept = m_spans[entry];
        // Different texts can share a probe chain, so size and bytes are compared.
        if (kept.size == utf8.size() && std::memcmp(m_text.data() + kept.offset, utf8.data(), utf8.size()) == 0)
            return entry;
    }
}

void Column::stopInterning()
{
    std::vector<TextSpan> perRow;
    // One extra span of room, since the caller appends the current row's span right after.
    perRow.reserve(std::max(m_ids.capacity(), size_t(m_rows) + 1));
    for (int row = 0; row < m_rows; ++row)
        perRow.push_back(m_spans[m_ids[size_t(row)]]);
    m_spans = std::move(perRow);
    std::vector<quint8>().swap(m_ids);
    std::vector<quint16>().swap(m_slots);
    m_interned = false;
    // The rows still to come will be like those so far: room for their text
    // at once, instead of growing the buffer again and again.
    const size_t distinct = std::max<size_t>(m_spans.size(), 1);
    if (m_capacity > m_rows)
        m_text.reserve(m_text.size() + m_text.size() / distinct * size_t(m_capacity - m_rows) * 9 / 8);
}

void Column::appendText(std::string_view utf8)
{
    makeRoom();
    if (m_interned) {
        const int id = internedId(utf8);
        if (id >= 0) {
            m_ids.push_back(quint8(id));
            ++m_rows;
            return;
        }
        // The text that overflowed the ids is then stored below as an ordinary span.
        stopInterning();
    }
    m_spans.push_back(addText(utf8));
    ++m_rows;
}

QVariant Column::value(int row) const
{
    if (isNull(row))
        return {};
    switch (m_class) {
    case FieldClass::Integer:
        // Int64 comes back as qlonglong; the smaller integer types come back as int.
        if (m_def.type == FieldType::Int64)
            return QVariant(qlonglong(intAt(row)));
        return QVariant(int(intAt(row)));
    case FieldClass::Float:
    case FieldClass::Currency:
    case FieldClass::BCD: return QVariant(doubleAt(row));
    case FieldClass::String: {
        std::string_view t = textAt(row);
        return QVariant(QString::fromUtf8(t.data(), qsizetype(t.size())));
    }
    case FieldClass::Boolean: return QVariant(intAt(row) != 0);
    case FieldClass::Date: return QVariant(dateFromKey(intAt(row)));
    case FieldClass::Time: return QVariant(timeFromKey(intAt(row)));
    case FieldClass::DateTime: return QVariant(dateTimeFromKey(intAt(row)));
    }
    return {};
}

void Column::setValue(int row, const QVariant& value)
{
    if (row < 0 || row >= rowCount())
        throw DataSetError(QStringLiteral("Row %1 out of range for field '%2'").arg(row).arg(m_def.name));
    store(row, value);
}

void Column::appendValue(const QVariant& value)
{
    store(-1, value);
}

void Column::storeText(int row, std::string_view utf8)
{
    // A negative row means append, which is how appendValue arrives here.
    if (row < 0) {
        appendText(utf8);
        return;
    }
    if (m_interned) {
        const int id = internedId(utf8);
        if (id >= 0) {
            m_ids[size_t(row)] = quint8(id);
            setNullBit(row, false);
            return;
        }
        stopInterning();
    }
    // An edited text goes to the end of the buffer; the old bytes stay unused
    // until the dataset is reloaded.
    m_spans[size_t(row)] = addText(utf8);
    setNullBit(row, false);
}

void Column::store(int row, const QVariant& value)
{
    // An invalid or null variant marks the row null. Written in place, the old value stays in its
    // slot under the null bit.
    if (!value.isValid() || value.isNull()) {
        if (row < 0)
            appendNull();
        else
            setNullBit(row, true);
        return;
    }

    const int typeId = value.metaType().id();
    auto putInt = [&](qint64 v) {
        if (row < 0) {
            appendInt(v);
        } else {
            putFixed(row, v);
            setNullBit(row, false);
        }
    };

    switch (m_class) {
    case FieldClass::String: {
        QByteArray utf8 = value.toString().toUtf8();
        storeText(row, std::string_view(utf8.constData(), size_t(utf8.size())));
        return;
    }
    case FieldClass::Float:
    case FieldClass::Currency:
    case FieldClass::BCD: {
        bool ok = false;
        double d = value.toDouble(&ok);
        // Dates are refused explicitly; a text that is not a number, or a NaN or infinity, also
        // throws.
        if (!ok || !std::isfinite(d) || typeId == QMetaType::QDate || typeId == QMetaType::QDateTime)
            throw conversionError(m_def, value);
        if (row < 0) {
            appendDouble(d);
        } else {
            put(size_t(row), d);
            setNullBit(row, false);
        }
        return;
    }
    case FieldClass::Integer: {
        bool ok = false;
        qint64 v = 0;
        if (typeId == QMetaType::Double || typeId == QMetaType::Float) {
            double d = value.toDouble();
            // A double counts only when it is whole and below about 9.2e18 in magnitude, under the
            // qint64 limit: 3.0 stores 3, while 3.5 throws.
            ok = std::isfinite(d) && d == std::trunc(d) && std::fabs(d) < 9.2e18;
            v = qint64(d);
        } else if (typeId != QMetaType::QDate && typeId != QMetaType::QDateTime && typeId != QMetaType::QTime) {
            v = value.toLongLong(&ok);
        }
        if (!ok || !integerRangeOk(m_def.type, v))
            throw conversionError(m_def, value);
        putInt(v);
        return;
    }
    case FieldClass::Boolean: {
        // Numbers map through toBool, so 2 stores 1. A text must be "true" or "false" in any case,
        // so the text "1" throws.
        if (typeId == QMetaType::Bool || typeId == QMetaType::Int || typeId == QMetaType::LongLong) {
            putInt(value.toBool() ? 1 : 0);
            return;
        }
        const QString s = value.toString();
        if (s.compare(QLatin1String("true"), Qt::CaseInsensitive) == 0)
            putInt(1);
        else if (s.compare(QLatin1String("false"), Qt::CaseInsensitive) == 0)
            putInt(0);
        else
            throw conversionError(m_def, value);
        return;
    }
    case FieldClass::Date: {
        QDate d = typeId == QMetaType::QDateTime ? value.toDateTime().date()
                  : typeId == QMetaType::QDate   ? value.toDate()
                                                 : QDate::fromString(value.toString(), Qt::ISODate);
        if (!d.isValid())
            throw conversionError(m_def, value);
        putInt(dateKey(d));
        return;
    }
    case FieldClass::Time: {
        QTime t = typeId == QMetaType::QDateTime ? value.toDateTime().time()
                  : typeId == QMetaType::QTime   ? value.toTime()
                                                 : QTime::fromString(value.toString(), Qt::ISODateWithMs);
        if (!t.isValid())
            throw conversionError(m_def, value);
        putInt(timeKey(t));
        return;
    }
    case FieldClass::DateTime: {
        QDateTime dt = typeId == QMetaType::QDateTime ? value.toDateTime()
                       : typeId == QMetaType::QDate   ? QDateTime(value.toDate(), QTime(0, 0))
                                                      : QDateTime::fromString(value.toString(), Qt::ISODateWithMs);
        if (!dt.isValid())
            throw conversionError(m_def, value);
        putInt(dateTimeKey(dt.date(), dt.time()));
        return;
    }
    }
}

int Column::compare(int left, int right) const
{
    const bool leftNull = isNull(left), rightNull = isNull(right);
    // Nulls sort first: a null on the left against a value gives -1, and two nulls give 0.
    if (leftNull || rightNull)
        return int(rightNull) - int(leftNull);
    switch (m_class) {
    case FieldClass::Float:
    case FieldClass::Currency:
    case FieldClass::BCD: {
        const double a = doubleAt(left), b = doubleAt(right);
        return a < b ? -1 : (b < a ? 1 : 0);
    }
    case FieldClass::String: {
        const std::string_view a = textAt(left), b = textAt(right);
        // Byte-equal texts skip the locale-aware comparison.
        if (a == b)
            return 0;
        return QString::fromUtf8(a.data(), qsizetype(a.size()))
            .localeAwareCompare(QString::fromUtf8(b.data(), qsizetype(b.size())));
    }
    default: {
        // Integers, booleans and date/time keys compare by their stored integer.
        const qint64 a = intAt(left), b = intAt(right);
        return a < b ? -1 : (b < a ? 1 : 0);
    }
    }
}
