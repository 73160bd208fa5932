#pragma once

#include "authorization.h"

#include "server/methodcatalogue.h"

#include <QByteArray>
#include <QJsonArray>
#include <QJsonObject>
#include <QString>

#include <functional>
#include <map>
#include <stdexcept>
#include <string>
#include <variant>
#include <vector>

namespace appserver {

class Connection;
class ServerState;

// An error answered to the caller as {"error": text}; the server goes on.
class CallError : public std::runtime_error {
public:
    explicit CallError(const QString& text) : std::runtime_error(text.toStdString()) {}
};

// The input parameters of one call, already checked against the catalogue's
// kinds, read by position.
class CallArgs {
public:
    CallArgs(const catalogue::Method& method, QJsonArray values) : m_method(method), m_values(std::move(values)) {}

    QString text(int i) const { return m_values.at(i).toString(); }
    int int32(int i) const { return int(m_values.at(i).toDouble()); }
    qint64 int64(int i) const { return qint64(m_values.at(i).toDouble()); }
    double number(int i) const { return m_values.at(i).toDouble(); }
    bool boolean(int i) const { return m_values.at(i).toBool(); }
    // The "fields" object of a record parameter; empty when it was sent as null.
    QJsonObject fields(int i) const { return m_values.at(i).toObject().value("fields").toObject(); }
    bool isNull(int i) const { return m_values.at(i).isNull(); }
    const QJsonArray& values() const { return m_values; }
    // A record parameter decoded into its class R; a null parameter gives a
    // default record. A malformed record is the caller's error.
    template <class R>
    R record(int i) const
    {
        if (m_values.at(i).isNull())
            return R();
        try {
            return R::fromJson(m_values.at(i));
        } catch (const std::exception& e) {
            throw CallError(QString::fromStdString(e.what()));
        }
    }
    const catalogue::Method& method() const { return m_method; }

private:
    const catalogue::Method& m_method;
    QJsonArray m_values;
};

// What one handler gets: its arguments, a database connection for this call,
// the server's shared state, the account the call was checked as (none for an
// open method) and the call's session.
struct CallContext {
    const CallArgs& args;
    Connection& db;
    ServerState& state;
    const Account& caller;
    CallSession& session;
};

// One element of an answer: a plain JSON value, or JSON text made by a codec
// (tables), put into the answer as it is.
struct RawJson {
    std::string text;
};
using AnswerValue = std::variant<QJsonValue, RawJson>;

// A handler answers the out parameters in catalogue order followed by the
// method's result (nothing for a procedure): the "result" array of the answer.
using Answer = std::vector<AnswerValue>;
using Handler = std::function<Answer(CallContext&)>;

// Handlers by method name; each family of methods registers its own.
using HandlerTable = std::map<QString, Handler>;

// Decodes one call's inputs against the catalogue (the simple ones given in
// the path first, then the body's: {"_parameters":[...]}, or the one input
// left as the whole body), checks that the caller with `session` may make it,
// runs its handler and returns the answer body; a session the answer hands
// out is left in `session.issued`.
// Never throws: every failure becomes {"error": text}. `logLine` receives the
// line to log (method and parameters, passwords masked).
QByteArray AnswerCall(const QString& methodName, const QStringList& pathParameters, const QByteArray& body,
                      const HandlerTable& handlers, ServerState& state, CallSession& session, QString* logLine);

// {"error": text}
QByteArray ErrorAnswer(const QString& text);

// What a caller is told when the server's storage fails (full, broken,
// locked): nothing was changed, and reading goes on.
extern const char* const kStorageFailure;

} // namespace appserver
