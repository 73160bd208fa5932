/*
 * Converts between DataTable and the JSON table form, using simdjson's on-demand parser to read
 * each value straight into its column and appending text to a string to write. decodeTable makes
 * sure the parser has its padding. decodeDocument then walks the root object twice:
 * decodeDescriptors finds "table" and builds the fields, and after a rewind a second pass matches
 * every other key to a column by its UTF-8 name and fills that column. Every decoding error leaves
 * as TableFormatError through fail, including a DataSetError the table throws while being filled.
 * The encoder writes the descriptors in column order, then one value array per column.
 */
#include "platform/dsclient/tablecodec.h"

#include "platform/dataset/clientdataset.h"
#include "platform/dataset/dataseterror.h"
#include "platform/dsclient/valuecodec.h"

#include <limits>
#include <unordered_map>
#include <vector>

namespace dsclient {

namespace {

namespace od = simdjson::ondemand;

// The exact number of entries a descriptor must have; decodeDescriptor refuses any other count.
constexpr size_t kDescriptorSize = 13;

[[noreturn]] void fail(const std::string& message)
{
    throw TableFormatError("Bad table: " + message);
}

[[noreturn]] void failColumn(std::string_view column, const std::string& message)
{
    fail("column '" + std::string(column) + "': " + message);
}

// Stops at the first error of the text itself (a missing comma, a cut string).
void check(simdjson::error_code error, const std::string& where)
{
    if (error)
        fail(where + ": not valid JSON (" + simdjson::error_message(error) + ")");
}

[[noreturn]] void failValue(std::string_view column, size_t row, const char* expected, od::value value)
{
    // A value whose type cannot be read, or a number, is reported as "a number".
    std::string got = "a number";
    od::json_type type;
    if (!value.type().get(type)) {
        switch (type) {
        case od::json_type::array: got = "an array"; break;
        case od::json_type::object: got = "an object"; break;
        case od::json_type::string: got = "a string"; break;
        case od::json_type::boolean: got = "a boolean"; break;
        case od::json_type::null: got = "null"; break;
        default: break;
        }
    }
    failColumn(column, "row " + std::to_string(row) + ": expected " + expected + ", got " + got);
}

// A null value: the cell stays null. Anything else is the wrong kind of value.
void appendNullOrFail(Column& column, od::value value, std::string_view name, size_t row, const char* expected)
{
    // Only a value that is read as null without error becomes a null cell; a string, number or
    // read error goes to failValue.
    bool null = false;
    if (!value.is_null().get(null) && null)
        column.appendNull();
    else
        failValue(name, row, expected, value);
}

qint64 descriptorInt(od::value value, std::string_view column, const char* what)
{
    int64_t v;
    // The value must be an integer that fits an int: 3000000000 fits int64_t but is refused here,
    // which lets callers narrow the result to int.
    if (value.get_int64().get(v) || v < std::numeric_limits<int>::min() || v > std::numeric_limits<int>::max())
        failColumn(column, std::string("descriptor entry ") + what + " is not an integer");
    return v;
}

bool descriptorBool(od::value value, std::string_view column, const char* what)
{
    bool b;
    // True and false are taken, and so are the numbers 0 and 1; 2, a string or null fail.
    if (!value.get_bool().get(b))
        return b;
    int64_t v;
    if (!value.get_int64().get(v) && (v == 0 || v == 1))
        return v == 1;
    failColumn(column, std::string("descriptor entry ") + what + " is not a boolean");
}

// One descriptor: [name, dbxType, ordinal, subType, scale, size, precision,
// childPosition, nullable, hidden, parameterDirection, valueParameter, literal].
FieldDef decodeDescriptor(od::value descriptor, size_t position, std::string* utf8Name)
{
    od::array entries;
    if (descriptor.get_array().get(entries))
        fail("descriptor " + std::to_string(position) + " is not an array");
    FieldDef def;
    std::string_view name;
    // n goes on counting past 13, so that a descriptor that is too long is caught after the loop
    // as well as one that is too short.
    size_t n = 0;
    for (auto entry : entries) {
        od::value e;
        check(entry.get(e), "descriptor " + std::to_string(position));
        switch (n++) {
        case 0:
            // Entry 0 comes first, so the UTF-8 name is set before any later entry needs it for an
            // error message; decodeDocument also matches the value arrays' keys against it.
            if (e.get_string().get(name))
                fail("descriptor " + std::to_string(position) + " has no column name");
            *utf8Name = std::string(name);
            def.name = QString::fromUtf8(name.data(), qsizetype(name.size()));
            break;
        case 1: {
            const int code = int(descriptorInt(e, *utf8Name, "type"));
            if (!fieldTypeFromDbx(code, &def.type))
                failColumn(*utf8Name, "unknown DBX type code " + std::to_string(code));
            break;
        }
        case 2: descriptorInt(e, *utf8Name, "ordinal"); break; // the position in the array is the ordinal
        case 3: def.subType = int(descriptorInt(e, *utf8Name, "subType")); break;
        case 4: def.scale = int(descriptorInt(e, *utf8Name, "scale")); break;
        case 5: def.size = int(descriptorInt(e, *utf8Name, "size")); break;
        case 6: def.precision = int(descriptorInt(e, *utf8Name, "precision")); break;
        case 7: def.childPosition = int(descriptorInt(e, *utf8Name, "childPosition")); break;
        case 8: def.nullable = descriptorBool(e, *utf8Name, "nullable"); break;
        case 9: def.hidden = descriptorBool(e, *utf8Name, "hidden"); break;
        case 10: def.parameterDirection = int(descriptorInt(e, *utf8Name, "parameterDirection")); break;
        case 11: def.valueParameter = descriptorBool(e, *utf8Name, "valueParameter"); break;
        case 12: def.literal = descriptorBool(e, *utf8Name, "literal"); break;
        default: break; // counted below
        }
    }
    // An empty array never set the name, so it is reported by its position.
    if (n == 0)
        fail("descriptor " + std::to_string(position) + " has no column name");
    if (n != kDescriptorSize)
        failColumn(*utf8Name, "descriptor has " + std::to_string(n) + " entries instead of 13");
    return def;
}

void decodeIntegers(Column& column, od::array values, std::string_view name)
{
    const FieldType type = column.def().type;
    // The bounds follow the field type: an Int16 column refuses 40000 as out of range, and any
    // other type of the Integer class takes the full qint64 range.
    const qint64 lo = type == FieldType::Int16 ? std::numeric_limits<qint16>::min()
                      : type == FieldType::Int32 ? std::numeric_limits<qint32>::min()
                                                 : std::numeric_limits<qint64>::min();
    const qint64 hi = type == FieldType::Int16 ? std::numeric_limits<qint16>::max()
                      : type == FieldType::Int32 ? std::numeric_limits<qint32>::max()
                                                 : std::numeric_limits<qint64>::max();
    size_t row = 0;
    for (auto element : values) {
        od::value v;
        check(element.get(v), std::string(name));
        int64_t x;
        // Anything get_int64 cannot read as a whole number, null included, goes to
        // appendNullOrFail, which keeps only null.
        if (!v.get_int64().get(x)) {
            if (x < lo || x > hi)
                failColumn(name, "row " + std::to_string(row) + ": " + std::to_string(x) + " is out of range");
            column.appendInt(x);
        } else {
            appendNullOrFail(column, v, name, row, "an integer");
        }
        ++row;
    }
}

void decodeDoubles(Column& column, od::array values, std::string_view name)
{
    size_t row = 0;
    for (auto element : values) {
        od::value v;
        check(element.get(v), std::string(name));
        double x;
        // get_double also reads JSON integers, so 5 in a Float column is stored as 5.0.
        if (!v.get_double().get(x))
            column.appendDouble(x);
        else
            appendNullOrFail(column, v, name, row, "a number");
        ++row;
    }
}

void decodeStrings(Column& column, od::array values, std::string_view name)
{
    size_t row = 0;
    for (auto element : values) {
        od::value v;
        check(element.get(v), std::string(name));
        std::string_view s;
        if (!v.get_string().get(s))
            column.appendText(s);
        else
            appendNullOrFail(column, v, name, row, "a string");
        ++row;
    }
}

void decodeBooleans(Column& column, od::array values, std::string_view name)
{
    size_t row = 0;
    for (auto element : values) {
        od::value v;
        check(element.get(v), std::string(name));
        bool b;
        if (!v.get_bool().get(b))
            column.appendInt(b ? 1 : 0);
        else
            appendNullOrFail(column, v, name, row, "true or false");
        ++row;
    }
}

// Parse turns the wire string into the column's integer key. form names the expected text both in
// the parse error and in appendNullOrFail's error.
template <bool (*Parse)(std::string_view, qint64*)>
void decodeTimes(Column& column, od::array values, std::string_view name, const char* form)
{
    size_t row = 0;
    for (auto element : values) {
        od::value v;
        check(element.get(v), std::string(name));
        std::string_view s;
        qint64 key;
        if (!v.get_string().get(s)) {
            if (!Parse(s, &key))
                failColumn(name, "row " + std::to_string(row) + ": '" + std::string(s) + "' is not " + form);
            column.appendInt(key);
        } else {
            appendNullOrFail(column, v, name, row, form);
        }
        ++row;
    }
}

void decodeColumn(Column& column, od::array values, std::string_view name)
{
    switch (column.fieldClass()) {
    case FieldClass::Integer: decodeIntegers(column, values, name); break;
    case FieldClass::Float:
    case FieldClass::Currency:
    case FieldClass::BCD: decodeDoubles(column, values, name); break;
    case FieldClass::String: decodeStrings(column, values, name); break;
    case FieldClass::Boolean: decodeBooleans(column, values, name); break;
    case FieldClass::Date: decodeTimes<parseWireDate>(column, values, name, "a date (YYYY-MM-DD)"); break;
    case FieldClass::Time: decodeTimes<parseWireTime>(column, values, name, "a time (HH:MM:SS)"); break;
    case FieldClass::DateTime:
        decodeTimes<parseWireDateTime>(column, values, name, "a date-time (YYYY-MM-DDTHH:MM:SS.mmm)");
        break;
    }
}

// The descriptors of "table", wherever the object has it.
DataTable decodeDescriptors(od::object root, std::vector<std::string>& names)
{
    // Keys before "table" are skipped together with their values. names receives each column's
    // UTF-8 name in descriptor order, so names[c] belongs to column c.
    for (auto field : root) {
        std::string_view key;
        check(field.unescaped_key().get(key), "a key");
        if (key != "table")
            continue; // its value is skipped by going on
        od::array descriptors;
        if (field.value().get_array().get(descriptors))
            fail("\"table\" is not an array");
        DataTable table;
        size_t position = 0;
        for (auto d : descriptors) {
            od::value descriptor;
            check(d.get(descriptor), "descriptor " + std::to_string(position));
            std::string utf8Name;
            FieldDef def = decodeDescriptor(descriptor, position++, &utf8Name);
            try {
                table.addField(std::move(def));
            } catch (const DataSetError&) {
                // A name given twice makes addField throw DataSetError, which is reported here
                // against that column.
                failColumn(utf8Name, "appears twice");
            }
            names.push_back(std::move(utf8Name));
        }
        return table;
    }
    // Reached only when the object has no "table" key.
    fail("no \"table\" descriptor array");
}

DataTable decodeDocument(od::document& doc)
{
    od::object root;
    if (doc.get_object().get(root))
        fail("not a JSON object");
    std::vector<std::string> names;
    DataTable table = decodeDescriptors(root, names);

    // The value arrays, in whatever order the object has them: one pass over
    // the text decoding each array straight into its column.
    std::unordered_map<std::string_view, size_t> columnOf;
    // The keys of columnOf are views into the strings of names, which stay unchanged while the map
    // is used.
    for (size_t c = 0; c < names.size(); ++c)
        columnOf.emplace(names[c], c);
    std::vector<bool> decoded(names.size(), false);
    size_t rows = 0;
    bool first = true;
    // The first pass has consumed part of the object, so the document is rewound and the object
    // read again from its first key.
    doc.rewind();
    check(doc.get_object().get(root), "the text");
    try {
        for (auto field : root) {
            std::string_view key;
            check(field.unescaped_key().get(key), "a key");
            const auto column = columnOf.find(key);
            // The decoded check also skips a second array under the same name, so the first one
            // met is the one kept.
            if (column == columnOf.end() || decoded[column->second])
                continue; // "table", or a name no descriptor gives: skipped
            const size_t c = column->second;
            const std::string& name = names[c];
            od::array values;
            if (field.value().get_array().get(values))
                failColumn(name, "values are not an array");
            size_t count;
            // count_elements counts the array and leaves it at its start, so the row count is
            // checked and the rows reserved before any value is decoded.
            check(values.count_elements().get(count), name);
            if (count > size_t(std::numeric_limits<int>::max()))
                failColumn(name, "too many rows");
            // The first array met sets the row count: if "a" has 3 values and "b" has 2, column b
            // fails with "has 2 values where other columns have 3".
            if (first) {
                rows = count;
                table.reserveRows(int(rows));
                first = false;
            } else if (count != rows) {
                failColumn(name, "has " + std::to_string(count) + " values where other columns have " +
                                     std::to_string(rows));
            }
            decodeColumn(table.column(int(c)), values, name);
            table.column(int(c)).squeeze(); // a text column of repeated values keeps less than it reserved
            decoded[c] = true;
        }
    } catch (const DataSetError& e) {
        // A DataSetError thrown while a column is filled is passed on as a table format error.
        fail(e.what());
    }
    // Every descriptor must have had its value array; an array named by no descriptor was simply
    // skipped.
    for (size_t c = 0; c < names.size(); ++c)
        if (!decoded[c])
            failColumn(names[c], "value array missing");
    return table;
}

} // namespace

DataTable decodeTable(std::string_view json, size_t capacity)
{
    od::parser parser;
    return decodeTable(json, capacity, parser);
}

DataTable decodeTable(std::string_view json, size_t capacity, od::parser& parser)
{
    // The parser reads a little past the text's end: text without that room
    // is copied once into a buffer that has it.
    simdjson::padded_string copy;
    // With the default capacity of 0 a text is always copied. A text inside a larger buffer that
    // has at least SIMDJSON_PADDING readable bytes after it is parsed in place.
    if (capacity < json.size() + simdjson::SIMDJSON_PADDING) {
        copy = simdjson::padded_string(json);
        json = std::string_view(copy.data(), copy.size());
        capacity = json.size() + simdjson::SIMDJSON_PADDING;
    }
    od::document doc;
    check(parser.iterate(json.data(), json.size(), capacity).get(doc), "the text");
    DataTable table = decodeDocument(doc);
    // Nothing but white space may follow the table.
    const char* rest = nullptr;
    // A location is found only when text is left after the table's closing brace.
    if (!doc.current_location().get(rest))
        fail("text follows the table");
    return table;
}

void loadTable(ClientDataSet& dataSet, std::string_view json)
{
    // The table is fully decoded before setData is reached, so a TableFormatError leaves the
    // dataset as it was.
    dataSet.setData(decodeTable(json));
}

namespace {

[[noreturn]] void failEncode(const Column& column, int row, const char* what)
{
    throw TableFormatError("Cannot encode column '" + column.def().name.toStdString() + "', row "
                           + std::to_string(row) + ": " + what);
}

void appendDescriptor(std::string& out, const FieldDef& def, int ordinal)
{
    // The 13 entries are written in the order decodeDescriptor reads them. The ordinal written is
    // the column's index, which the decoder reads and then ignores.
    auto flag = [&](bool b) { out.append(b ? ",true" : ",false"); };
    auto number = [&](qint64 v) {
        out.push_back(',');
        appendJsonInt(out, v);
    };
    out.push_back('[');
    const QByteArray name = def.name.toUtf8();
    appendJsonString(out, std::string_view(name.constData(), size_t(name.size())));
    number(dbxTypeCode(def.type));
    number(ordinal);
    number(def.subType);
    number(def.scale);
    number(def.size);
    number(def.precision);
    number(def.childPosition);
    flag(def.nullable);
    flag(def.hidden);
    number(def.parameterDirection);
    flag(def.valueParameter);
    flag(def.literal);
    out.push_back(']');
}

void appendValue(std::string& out, const Column& column, int row)
{
    // A null cell is written as null whatever its field class.
    if (column.isNull(row)) {
        out.append("null");
        return;
    }
    switch (column.fieldClass()) {
    case FieldClass::Integer: appendJsonInt(out, column.intAt(row)); return;
    case FieldClass::Float:
    case FieldClass::Currency:
    case FieldClass::BCD:
        if (!appendJsonDouble(out, column.doubleAt(row)))
            failEncode(column, row, "not a finite number");
        return;
    case FieldClass::String: appendJsonString(out, column.textAt(row)); return;
    // A Boolean column's integer is written as true for any non-zero value and false for 0.
    case FieldClass::Boolean: out.append(column.intAt(row) ? "true" : "false"); return;
    case FieldClass::Date:
        out.push_back('"');
        if (!appendWireDate(out, column.intAt(row)))
            failEncode(column, row, "date outside the years 1 to 9999");
        out.push_back('"');
        return;
    case FieldClass::Time:
        out.push_back('"');
        appendWireTime(out, column.intAt(row));
        out.push_back('"');
        return;
    case FieldClass::DateTime:
        out.push_back('"');
        if (!appendWireDateTime(out, column.intAt(row)))
            failEncode(column, row, "date outside the years 1 to 9999");
        out.push_back('"');
        return;
    }
}

} // namespace

void appendEncodedTable(std::string& out, const DataTable& table)
{
    try {
        // checkShape throws before anything is appended. A later failEncode throws with part of
        // the table already in out.
        table.checkShape();
    } catch (const DataSetError& e) {
        throw TableFormatError(e.what());
    }
    out.append("{\"table\":[");
    for (int c = 0; c < table.fieldCount(); ++c) {
        if (c)
            out.push_back(',');
        appendDescriptor(out, table.column(c).def(), c);
    }
    out.push_back(']');
    const int rows = table.rowCount();
    for (int c = 0; c < table.fieldCount(); ++c) {
        const Column& column = table.column(c);
        out.push_back(',');
        const QByteArray name = column.def().name.toUtf8();
        appendJsonString(out, std::string_view(name.constData(), size_t(name.size())));
        out.append(":[");
        // Each column writes rowCount values, which is the count the decoder checks every array
        // against.
        for (int r = 0; r < rows; ++r) {
            if (r)
                out.push_back(',');
            appendValue(out, column, r);
        }
        out.push_back(']');
    }
    out.push_back('}');
}

std::string encodeTable(const DataTable& table)
{
    std::string out;
    // An estimate of 8 bytes per cell plus 256 for the rest: 1000 rows of 5 columns reserve 40256
    // bytes. The size_t casts keep the product from overflowing int.
    out.reserve(size_t(table.rowCount()) * size_t(table.fieldCount()) * 8 + 256);
    appendEncodedTable(out, table);
    return out;
}

} // namespace dsclient
