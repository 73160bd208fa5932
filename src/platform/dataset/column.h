#pragma once

#include "platform/dataset/fieldtype.h"

#include <QDate>
#include <QDateTime>
#include <QString>
#include <QTime>
#include <QVariant>
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

// Description of one field as the table form of the wire carries it.
struct FieldDef {
    QString name;
    FieldType type = FieldType::WideString;
    int size = 0; // characters of a text field
    int precision = 0;
    int scale = 0;
    int subType = 0;
    int childPosition = 0;
    bool nullable = true;
    bool hidden = false;
    int parameterDirection = 0;
    bool valueParameter = false;
    bool literal = false;
    QString displayFormat; // FormatFloat pattern for numeric fields; empty = default text
};

// Stored forms of date and time values (no time zone: the server's wall-clock value).
inline constexpr qint64 kMsecsPerDay = 86400000;
inline qint64 dateKey(QDate date) { return date.toJulianDay(); }
inline qint64 timeKey(QTime time) { return time.msecsSinceStartOfDay(); }
inline qint64 dateTimeKey(QDate date, QTime time) { return date.toJulianDay() * kMsecsPerDay + time.msecsSinceStartOfDay(); }
QDate dateFromKey(qint64 key);
QTime timeFromKey(qint64 key);
QDateTime dateTimeFromKey(qint64 key);

// Leaves the values it makes room for as they are (no zeroing): a buffer
// that is filled right after it grows.
template <class T>
struct UninitialisedAllocator : std::allocator<T> {
    template <class U>
    struct rebind {
        using other = UninitialisedAllocator<U>;
    };
    UninitialisedAllocator() = default;
    template <class U>
    UninitialisedAllocator(const UninitialisedAllocator<U>&) noexcept
    {
    }
    template <class U>
    void construct(U* at) noexcept
    {
        ::new (static_cast<void*>(at)) U;
    }
    template <class U, class... Args>
    void construct(U* at, Args&&... args)
    {
        ::new (static_cast<void*>(at)) U(std::forward<Args>(args)...);
    }
};

// One field's values for all rows, stored compactly by field class: a null
// bit per row; integers, booleans (0/1), dates and times (keys above) and
// floating-point numbers at the width their type needs (1 byte for a boolean,
// 2 or 4 for the smaller integers, 8 otherwise); text as UTF-8 in one buffer.
// A text column whose values repeat (makes, models, units: at most 255
// distinct texts) keeps each text once and a one-byte reference per row; a
// column of more distinct texts keeps a position per row. No QString is made
// until a value is asked for.
class Column {
public:
    explicit Column(FieldDef def);

    const FieldDef& def() const { return m_def; }
    FieldDef& def() { return m_def; }
    FieldClass fieldClass() const { return m_class; }
    int rowCount() const { return m_rows; }

    void reserve(int rows);
    void reserveText(size_t bytes) { m_text.reserve(bytes); }
    // Gives back what reserve() and reserveText() took beyond the values.
    void squeeze();
    void clear();

    bool isNull(int row) const { return (m_nulls[size_t(row) >> 6] >> (row & 63)) & 1u; }
    qint64 intAt(int row) const
    {
        const unsigned char* at = m_fixed.data() + size_t(row) * m_width;
        switch (m_width) {
        case 1: return qint8(*at);
        case 2: return load<qint16>(at);
        case 4: return load<qint32>(at);
        default: return load<qint64>(at);
        }
    }
    double doubleAt(int row) const { return load<double>(m_fixed.data() + size_t(row) * 8); }
    std::string_view textAt(int row) const
    {
        const TextSpan& s = m_interned ? m_spans[m_ids[size_t(row)]] : m_spans[size_t(row)];
        return std::string_view(m_text.data() + s.offset, s.size);
    }

    // Appending in the storage form of the field class (the caller picks the right one).
    void appendNull();
    void appendInt(qint64 value);
    void appendDouble(double value);
    void appendText(std::string_view utf8);

    // The value as a QVariant of the field class's natural type; null gives an invalid QVariant.
    QVariant value(int row) const;
    // Converts and stores; an invalid or null QVariant stores null. Throws DataSetError
    // when the value cannot be converted to the field's type.
    void setValue(int row, const QVariant& value);
    void appendValue(const QVariant& value);

    // The order of two rows by their stored values, nulls first: negative, 0
    // or positive. Texts compare as the user's locale orders them.
    int compare(int left, int right) const;

    // The bytes the stored values take.
    size_t memoryBytes() const;
    // Whether the column keeps each of its texts once.
    bool keepsTextsOnce() const { return m_interned; }

private:
    struct TextSpan {
        quint32 offset;
        quint32 size;
    };
    template <class T>
    static T load(const unsigned char* at)
    {
        T value;
        std::memcpy(&value, at, sizeof value);
        return value;
    }
    template <class T>
    void put(size_t row, T value)
    {
        std::memcpy(m_fixed.data() + row * sizeof value, &value, sizeof value);
    }
    // Room for one more row (the buffers grow by doubling).
    void makeRoom()
    {
        if (m_rows == m_capacity)
            growTo(m_capacity < 16 ? 16 : m_capacity * 2);
    }
    void growTo(int rows);
    void setNullBit(int row, bool null);
    void putFixed(int row, qint64 value);
    void store(int row, const QVariant& value);
    void storeText(int row, std::string_view utf8);
    // The reference of a text kept once; -1 when the column keeps no more texts.
    int internedId(std::string_view utf8);
    // From one reference a row to a position a row, for good.
    void stopInterning();
    TextSpan addText(std::string_view utf8);

    FieldDef m_def;
    FieldClass m_class;
    int m_rows = 0;
    int m_capacity = 0; // rows the null bits and numbers have room for
    quint8 m_width = 8; // bytes a value of m_fixed takes
    std::vector<quint64> m_nulls;
    std::vector<unsigned char, UninitialisedAllocator<unsigned char>> m_fixed; // every appended row writes its value
    // Text: a span a row, or (interned) a span a distinct text and an id a row.
    bool m_interned = false;
    std::vector<TextSpan> m_spans;
    std::vector<quint8> m_ids;
    std::vector<quint16> m_slots; // interned texts by hash: their id; 0 is free
    std::string m_text;
};
