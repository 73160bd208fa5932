/*
 * Wraps the server's answer to one catalogue method and checks it when built. The number of values
 * must equal the method's out parameters plus its result, each scalar value must pass
 * WireValueProblem for its kind, and each table value must at least begin with '{'. The accessors
 * then read values by position in that same order. Tables are decoded from the raw bytes only in
 * table() and json(). Every mismatch is thrown as a ServerCallError of kind BadAnswer, with the
 * method's name in front of the reason.
 */
#include "server/methodanswer.h"

#include "platform/dsclient/servercallerror.h"
#include "platform/dsclient/tablecodec.h"
#include "platform/dsclient/wirevalue.h"

#include <QJsonDocument>

using dsclient::ServerCallError;
using catalogue::Kind;

namespace {

// Every failure in this file goes through here, so each message reads "Method: reason"; being
// noreturn lets table() end after its catch without a return.
[[noreturn]] void badAnswer(const catalogue::Method& method, const QString& what)
{
    throw ServerCallError(ServerCallError::Kind::BadAnswer,
                          QStringLiteral("%1: %2").arg(QLatin1String(method.name), what));
}

// Kinds of the answer's values: the out parameters, then the result.
QList<std::pair<Kind, const char*>> answerKinds(const catalogue::Method& method)
{
    // Out parameters are taken in the order of the parameter list, wherever they stand in it, and
    // the result goes last; a method whose result is None adds nothing for it.
    QList<std::pair<Kind, const char*>> kinds;
    for (const catalogue::Parameter& p : method.parameters)
        if (p.direction == catalogue::Direction::Out)
            kinds.append({p.kind, p.recordType});
    if (method.result != Kind::None)
        kinds.append({method.result, method.resultRecordType});
    return kinds;
}

// Rows and DataPacket are the only kinds decoded as tables.
bool isTable(Kind kind)
{
    return kind == Kind::Rows || kind == Kind::DataPacket;
}

} // namespace

MethodAnswer::MethodAnswer(const catalogue::Method& method, dsclient::ServerCallResult result)
    : m_method(&method), m_result(std::move(result))
{
    // Example: SepetVer2 has no out parameter and a DataPacket result, so exactly one value is
    // expected; an answer with two is refused here, before any accessor can run.
    const auto kinds = answerKinds(method);
    if (m_result.count() != kinds.size())
        badAnswer(method, QStringLiteral("the answer has %1 values where %2 were expected")
                              .arg(m_result.count())
                              .arg(kinds.size()));
    for (int i = 0; i < kinds.size(); ++i) {
        const auto [kind, recordType] = kinds[i];
        if (isTable(kind)) {
            // Checked when decoded; a quick look keeps a scalar from passing as a table.
            if (!m_result.rawValue(i).starts_with('{'))
                badAnswer(method, QStringLiteral("value %1 is not a table").arg(i));
            continue;
        }
        // An empty text means the value fits its kind; any other text is the reason, put after the
        // value's position.
        const QString problem = dsclient::WireValueProblem(m_result.value(i), kind, recordType);
        if (!problem.isEmpty())
            badAnswer(method, QStringLiteral("value %1 %2").arg(i).arg(problem));
    }
}

// The kind list is rebuilt on each call; a position outside it throws rather than reading past the
// end.
Kind MethodAnswer::kindAt(int position) const
{
    const auto kinds = answerKinds(*m_method);
    if (position < 0 || position >= kinds.size())
        badAnswer(*m_method, QStringLiteral("no value at position %1").arg(position));
    return kinds[position].first;
}

QString MethodAnswer::text(int position) const
{
    return m_result.value(position).toString();
}

qint32 MethodAnswer::int32(int position) const
{
    // The value is read as a double, and the conversion to qint32 drops any fraction toward zero.
    return qint32(m_result.value(position).toDouble());
}

qint64 MethodAnswer::int64(int position) const
{
    return m_result.value(position).toInteger();
}

double MethodAnswer::number(int position) const
{
    return m_result.value(position).toDouble();
}

bool MethodAnswer::boolean(int position) const
{
    return m_result.value(position).toBool();
}

std::optional<QJsonObject> MethodAnswer::record(int position) const
{
    const QJsonValue value = m_result.value(position);
    // A null record gives no value rather than an empty object, so callers can tell an absent
    // record from an empty one.
    if (value.isNull())
        return std::nullopt;
    return value.toObject();
}

QByteArray MethodAnswer::stream(int position) const
{
    bool ok = false;
    return dsclient::StreamFromWire(m_result.value(position), &ok);
}

DataTable MethodAnswer::table(int position) const
{
    // kindAt also throws for a position past the end, so a bad position never reaches the raw
    // bytes.
    if (!isTable(kindAt(position)))
        badAnswer(*m_method, QStringLiteral("value %1 is not a table").arg(position));
    try {
        // The table is decoded again on every call, from the raw bytes and their capacity; nothing
        // is cached.
        return dsclient::decodeTable(m_result.rawValue(position), m_result.rawValueCapacity(position));
    } catch (const dsclient::TableFormatError& e) {
        // A format error of the table becomes BadAnswer, so callers need to catch ServerCallError
        // alone.
        badAnswer(*m_method, QStringLiteral("value %1: %2").arg(position).arg(QString::fromUtf8(e.what())));
    }
}

QJsonValue MethodAnswer::json(int position) const
{
    // A table is decoded, written back in its table form and parsed again, so the JSON shows what
    // the client read rather than the wire bytes; fromRawData does not copy, so the parse has to
    // finish while text is alive, as it does within this block.
    if (isTable(kindAt(position))) {
        const std::string text = dsclient::encodeTable(table(position));
        return QJsonDocument::fromJson(QByteArray::fromRawData(text.data(), qsizetype(text.size()))).object();
    }
    return m_result.value(position);
}
