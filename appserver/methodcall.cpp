/*
 * Answers one remote method call as JSON. AnswerCall finds the method in the catalogue and its
 * handler. decodeInputs builds the input values from path segments and the body, and
 * checkParameter tests each value against its catalogue kind. The caller is then authorized on a
 * borrowed database connection before the handler runs. A result is written as {"result":[...]};
 * an unknown method and each caught exception become {"error": text}. When logLine is given, it
 * receives the call's log line or a note of how the call failed.
 */
#include "methodcall.h"

#include "calllog.h"
#include "database.h"
#include "serverstate.h"

#include <QJsonDocument>
#include <QJsonParseError>

#include <cmath>
#include <limits>

namespace appserver {
namespace {

using catalogue::Direction;
using catalogue::Kind;

bool isIntegral(const QJsonValue& v, double lo, double hi)
{
    if (!v.isDouble())
        return false;
    const double d = v.toDouble();
    // A JSON number is a double, so integral means finite, whole and within [lo, hi]: 3.0 passes
    // and 3.5 does not.
    return std::isfinite(d) && std::floor(d) == d && d >= lo && d <= hi;
}

QString kindName(Kind k)
{
    switch (k) {
    case Kind::Text: return "text";
    case Kind::Int32: return "int32";
    case Kind::Int64: return "int64";
    case Kind::Double: return "double";
    case Kind::Boolean: return "boolean";
    case Kind::Record: return "record";
    case Kind::Stream: return "stream";
    default: return "value";
    }
}

// Checks one input against its catalogue kind; a mismatch is the caller's error.
void checkParameter(const catalogue::Parameter& p, const QJsonValue& v)
{
    bool ok = false;
    switch (p.kind) {
    case Kind::Text: ok = v.isString(); break;
    case Kind::Int32:
        ok = isIntegral(v, std::numeric_limits<qint32>::min(), std::numeric_limits<qint32>::max());
        break;
    // Plus or minus 2^53, the range in which a double holds every integer exactly.
    case Kind::Int64: ok = isIntegral(v, -9007199254740992.0, 9007199254740992.0); break;
    case Kind::Double: ok = v.isDouble() && std::isfinite(v.toDouble()); break;
    case Kind::Boolean: ok = v.isBool(); break;
    case Kind::Stream: ok = v.isString(); break;
    case Kind::Record:
        // A null record counts as no record and is accepted.
        if (v.isNull())
            return;
        if (v.isObject()) {
            const QJsonObject o = v.toObject();
            const QString type = o.value("type").toString();
            // Without a recordType, a record of any type is accepted.
            if (p.recordType && type != QLatin1String(p.recordType))
                throw CallError(QString("parameter %1: expected a record of type %2, got \"%3\"")
                                    .arg(p.name, p.recordType, type));
            if (!o.value("fields").isObject())
                throw CallError(QString("parameter %1: the record has no \"fields\" object").arg(p.name));
            return;
        }
        // A string or an array given for a record falls through to the kind error.
        break;
    default: break;
    }
    if (!ok)
        throw CallError(QString("parameter %1: expected %2").arg(p.name, kindName(p.kind)));
}

// A simple parameter given as a path segment, as the value its kind takes.
QJsonValue pathValue(const catalogue::Parameter& p, const QString& text)
{
    bool ok = true;
    QJsonValue v;
    switch (p.kind) {
    case Kind::Int32:
    case Kind::Int64:
        // The value becomes a double, as JSON numbers are, and checkParameter checks its range
        // later; text such as 12.5 fails here.
        v = double(text.toLongLong(&ok));
        break;
    case Kind::Double:
        v = text.toDouble(&ok);
        break;
    case Kind::Boolean:
        // Only the exact words true and false are accepted, so 1 or TRUE is an error.
        ok = text == QLatin1String("true") || text == QLatin1String("false");
        v = text == QLatin1String("true");
        break;
    case Kind::Text:
    case Kind::Stream:
        v = text;
        break;
    default:
        ok = false; // records travel in the body
        break;
    }
    if (!ok)
        throw CallError(QString("parameter %1: \"%2\" is no %3").arg(p.name, text, kindName(p.kind)));
    return v;
}

QJsonArray decodeInputs(const catalogue::Method& m, const QStringList& pathParameters, const QByteArray& body)
{
    std::vector<const catalogue::Parameter*> inputs;
    for (const auto& p : m.parameters) {
        if (p.direction == Direction::In)
            inputs.push_back(&p);
    }
    // Path segments fill the In parameters in order, and the body supplies the ones that follow.
    if (pathParameters.size() > qsizetype(inputs.size()))
        throw CallError(QString("%1 takes %2 parameters, got %3").arg(m.name).arg(inputs.size()).arg(pathParameters.size()));
    QJsonArray values;
    for (qsizetype i = 0; i < pathParameters.size(); ++i)
        values.append(pathValue(*inputs[size_t(i)], pathParameters[i]));

    if (!body.trimmed().isEmpty()) {
        QJsonParseError pe;
        const QJsonDocument doc = QJsonDocument::fromJson(body, &pe);
        if (pe.error != QJsonParseError::NoError)
            throw CallError("invalid JSON body: " + pe.errorString());
        // A body that is not an object, such as an array, has no _parameters and can only be the
        // one remaining input.
        const QJsonValue listed = doc.isObject() ? doc.object().value("_parameters") : QJsonValue();
        // The values in _parameters follow those from the path. Without _parameters, the whole
        // body is taken as an input only when exactly one is left, for example 3 inputs with 2
        // path segments.
        if (listed.isArray()) {
            for (const QJsonValue& v : listed.toArray())
                values.append(v);
        } else if (!listed.isUndefined()) {
            throw CallError("\"_parameters\" must be an array");
        } else if (values.size() + 1 == qsizetype(inputs.size())) {
            // The one input left is the whole body.
            values.append(doc.isObject() ? QJsonValue(doc.object()) : QJsonValue(doc.array()));
        } else {
            throw CallError("the body must be an object with \"_parameters\"");
        }
    }
    // The count must match exactly, whatever mix of path and body gave the values.
    if (values.size() != qsizetype(inputs.size()))
        throw CallError(QString("%1 takes %2 parameters, got %3").arg(m.name).arg(inputs.size()).arg(values.size()));
    for (size_t i = 0; i < inputs.size(); ++i)
        checkParameter(*inputs[i], values.at(qsizetype(i)));
    return values;
}

} // namespace

const char* const kStorageFailure =
    "Sunucu şu anda kayıt yapamıyor; değişikliğiniz kaydedilmedi. Lütfen biraz sonra tekrar deneyiniz.";

QByteArray ErrorAnswer(const QString& text)
{
    return QJsonDocument(QJsonObject{{"error", text}}).toJson(QJsonDocument::Compact);
}

QByteArray AnswerCall(const QString& methodName, const QStringList& pathParameters, const QByteArray& body,
                      const HandlerTable& handlers, ServerState& state, CallSession& session, QString* logLine)
{
    const catalogue::Method* m = catalogue::FindMethod(methodName);
    const auto h = handlers.find(methodName);
    // Both the catalogue entry and the handler are needed; if either is missing, the call is
    // answered as an unknown method.
    if (!m || h == handlers.end()) {
        if (logLine)
            *logLine = methodName + " (unknown method)";
        return ErrorAnswer("unknown method " + methodName);
    }
    try {
        QJsonArray values = decodeInputs(*m, pathParameters, body);
        // Written as soon as the inputs decode, so a call that is refused or fails later is still
        // logged with its values.
        if (logLine)
            *logLine = CallLogLine(*m, values);
        auto lease = state.database().borrow();
        const Account caller = AuthorizeCall(*m, values, session, *lease);
        const CallArgs args(*m, std::move(values));
        CallContext ctx{args, *lease, state, caller, session};
        const Answer answer = h->second(ctx);
        std::string out = "{\"result\":[";
        for (size_t i = 0; i < answer.size(); ++i) {
            if (i)
                out += ',';
            // RawJson is already serialized text and is spliced in unchanged.
            if (const auto* raw = std::get_if<RawJson>(&answer[i])) {
                out += raw->text;
            } else {
                // A lone value is written as a one-element array without its brackets.
                const QByteArray one = QJsonDocument(QJsonArray{std::get<QJsonValue>(answer[i])})
                                           .toJson(QJsonDocument::Compact);
                // Wrapping the value in an array lets a scalar be serialized: for 5 the document
                // is [5], and dropping its first and last byte leaves 5.
                out.append(one.constData() + 1, size_t(one.size() - 2));
            }
        }
        out += "]}";
        return QByteArray::fromStdString(out);
    } catch (const CallError& e) {
        // A CallError from decodeInputs leaves the line empty, so it becomes a rejection note; a
        // refusal after decoding keeps the line with its values.
        if (logLine && logLine->isEmpty())
            *logLine = methodName + " (rejected)";
        return ErrorAnswer(QString::fromStdString(e.what()));
    } catch (const DatabaseError& e) {
        if (logLine)
            *logLine += QStringLiteral(" (storage: %1)").arg(QString::fromStdString(e.what()));
        // A storage failure gets the fixed message saying nothing was saved; other database errors
        // pass on their own text.
        if (e.isStorageFailure())
            return ErrorAnswer(QString::fromUtf8(kStorageFailure));
        return ErrorAnswer(QString::fromStdString(e.what()));
    } catch (const std::exception& e) {
        if (logLine && logLine->isEmpty())
            *logLine = methodName;
        return ErrorAnswer(QString::fromStdString(e.what()));
    }
}

} // namespace appserver
