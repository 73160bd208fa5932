/*
 * Parses a JSON answer body once with simdjson's on-demand parser and keeps each element of its
 * "result" array as a view of its raw text inside the owned body. An {"error": ...} answer is
 * turned into a ServerError. Values become QJsonValue only when asked for, one at a time, and are
 * cached per index in m_parsed. The views point into m_body, so the body must stay unchanged after
 * the constructor.
 */
#include "platform/dsclient/servercallresult.h"

#include "platform/dsclient/servercallerror.h"

#include <QJsonDocument>
#include <QJsonParseError>

#include <simdjson.h>

// Makes sure at compile time that answers padded with kAnswerPadding already have room for what
// simdjson reads past a body's end.
static_assert(dsclient::kAnswerPadding >= simdjson::SIMDJSON_PADDING);

namespace dsclient {

namespace {

using Kind = ServerCallError::Kind;

[[noreturn]] void Bad(const QString& why)
{
    throw ServerCallError(Kind::BadAnswer, why);
}

QString Excerpt(std::string_view text)
{
    constexpr std::size_t kShown = 80;
    QString shown = QString::fromUtf8(text.data(), qsizetype(std::min(text.size(), kShown)));
    return text.size() > kShown ? shown + QStringLiteral("...") : shown;
}

// The raw text of one value; arrays and objects are skipped over as a whole.
std::string_view RawText(simdjson::ondemand::value value)
{
    simdjson::ondemand::json_type type;
    if (value.type().get(type))
        Bad(QStringLiteral("a result value is not valid JSON"));
    std::string_view raw;
    simdjson::error_code error = simdjson::SUCCESS;
    switch (type) {
    case simdjson::ondemand::json_type::array: {
        simdjson::ondemand::array array;
        error = value.get_array().get(array);
        if (!error)
            error = array.raw_json().get(raw);
        break;
    }
    case simdjson::ondemand::json_type::object: {
        simdjson::ondemand::object object;
        error = value.get_object().get(object);
        if (!error)
            error = object.raw_json().get(raw);
        break;
    }
    default:
        raw = value.raw_json_token();
    }
    // A scalar's raw token can carry the whitespace that follows it, as in "[1 , 2]", so it is
    // trimmed to keep "1" alone.
    while (!raw.empty() && std::isspace(static_cast<unsigned char>(raw.back())))
        raw.remove_suffix(1);
    if (error)
        Bad(QStringLiteral("a result value is not valid JSON (%1)").arg(simdjson::error_message(error)));
    return raw;
}

} // namespace

ServerCallResult::ServerCallResult(std::string paddedBody, std::size_t bodySize)
    : m_body(std::move(paddedBody)), m_bodySize(bodySize)
{
    // Grown only when the caller left too little padding, and before parsing, since growing later
    // would move the bytes the views point to.
    if (m_body.size() < m_bodySize + simdjson::SIMDJSON_PADDING)
        m_body.resize(m_bodySize + simdjson::SIMDJSON_PADDING, '\0');

    simdjson::ondemand::parser parser;
    simdjson::ondemand::document document;
    simdjson::ondemand::object top;
    if (parser.iterate(m_body.data(), m_bodySize, m_body.size()).get(document)
        || document.get_object().get(top))
        Bad(QStringLiteral("the answer is not a JSON object: %1").arg(Excerpt(rawBody())));

    bool haveResult = false;
    // Keys are handled as they come. An "error" key throws at once, even after a result, and only
    // the first "result" is kept. Every other value is walked with RawText so that malformed JSON
    // inside it is caught.
    for (auto field : top) {
        std::string_view key;
        if (field.unescaped_key().get(key))
            Bad(QStringLiteral("the answer is not valid JSON: %1").arg(Excerpt(rawBody())));
        if (key == "error") {
            std::string_view text;
            simdjson::ondemand::value value;
            if (field.value().get(value))
                Bad(QStringLiteral("the error answer is not valid JSON"));
            QString serverText;
            // A non-string error, such as {"error": 42}, is reported by its raw JSON text "42".
            if (value.get_string().get(text)) {
                const std::string_view raw = value.raw_json_token();
                serverText = QString::fromUtf8(raw.data(), qsizetype(raw.size())).trimmed();
            } else {
                serverText = QString::fromUtf8(text.data(), qsizetype(text.size()));
            }
            throw ServerCallError(Kind::ServerError, QStringLiteral("the server reported: %1").arg(serverText),
                                  serverText);
        }
        if (key == "result" && !haveResult) {
            simdjson::ondemand::array array;
            if (field.value().get_array().get(array))
                Bad(QStringLiteral("\"result\" is not an array: %1").arg(Excerpt(rawBody())));
            for (auto element : array) {
                simdjson::ondemand::value value;
                if (element.get(value))
                    Bad(QStringLiteral("the result array is not valid JSON: %1").arg(Excerpt(rawBody())));
                m_values.push_back(RawText(value));
            }
            haveResult = true;
        } else if (key != "result") {
            simdjson::ondemand::value ignored;
            if (field.value().get(ignored))
                Bad(QStringLiteral("the answer is not valid JSON"));
            RawText(ignored);
        }
    }
    // Anything after the object (or a cut-off object) makes the whole answer suspect.
    const char* rest = nullptr;
    // current_location succeeds only while unread input remains, so {"result":[1]}x fails here.
    if (!document.current_location().get(rest))
        Bad(QStringLiteral("the answer has trailing or truncated content: %1").arg(Excerpt(rawBody())));
    // {} or an object with only other keys ends here.
    if (!haveResult)
        Bad(QStringLiteral("the answer has neither \"result\" nor \"error\": %1").arg(Excerpt(rawBody())));
    // One empty cache slot per value, filled by value().
    m_parsed.resize(m_values.size());
}

std::string_view ServerCallResult::rawValue(int i) const
{
    if (i < 0 || i >= count())
        Bad(QStringLiteral("the answer has no value %1 (it has %2)").arg(i).arg(count()));
    return m_values[std::size_t(i)];
}

std::size_t ServerCallResult::rawValueCapacity(int i) const
{
    const std::string_view raw = rawValue(i);
    // Counts the bytes from the value's start to the end of the padded body. With an m_body of 164
    // bytes and a value at offset 10, it is 154, padding included.
    return m_body.size() - std::size_t(raw.data() - m_body.data());
}

QJsonValue ServerCallResult::value(int i) const
{
    const std::string_view raw = rawValue(i);
    auto& slot = m_parsed[std::size_t(i)];
    if (!slot) {
        // Wrapped in an array so that scalars parse too.
        QByteArray wrapped;
        wrapped.reserve(qsizetype(raw.size()) + 2);
        wrapped.append('[').append(raw.data(), qsizetype(raw.size())).append(']');
        QJsonParseError error;
        // With raw 42 the text is [42]; anything that does not parse to exactly one element throws
        // BadAnswer.
        const QJsonDocument document = QJsonDocument::fromJson(wrapped, &error);
        if (error.error != QJsonParseError::NoError || !document.isArray() || document.array().size() != 1)
            Bad(QStringLiteral("result value %1 is not valid JSON: %2").arg(i).arg(Excerpt(raw)));
        slot = document.array().at(0);
    }
    return *slot;
}

QJsonValue ServerCallResult::returnValue() const
{
    if (m_values.empty())
        Bad(QStringLiteral("the answer carries no return value"));
    // The return value is the last element, after the out parameters: [out0, out1, ret] gives
    // index 2.
    return value(count() - 1);
}

QJsonArray ServerCallResult::values() const
{
    QJsonArray all;
    // Parses and caches every value; the first invalid one throws.
    for (int i = 0; i < count(); ++i)
        all.append(value(i));
    return all;
}

} // namespace dsclient
