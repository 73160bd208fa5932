#pragma once

#include <QJsonArray>
#include <QJsonValue>

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace dsclient {

// Bytes of zeroed padding kept after every answer body, so that the table
// decoder's fast JSON parser may read past its end.
inline constexpr std::size_t kAnswerPadding = 64;
// What one answer may take in memory, its decoding included. A table
// answer's peak is about 4.3 times its body (body, parser buffers, the
// decoded table; measured with a 216 MB and a 324 MB answer), so a body may
// be a quarter of it; a bigger one is refused as bad: by its announced length
// before any of it is kept, a streamed one as soon as it passes the limit.
inline constexpr std::size_t kMaxAnswerMemory = std::size_t(1) << 30;
inline constexpr std::size_t kMaxAnswerBodySize = kMaxAnswerMemory / 4;

// The answer of one server call, {"result":[out0, ..., return]}. The raw bytes
// are kept: small values are turned into QJsonValue when asked for, while big
// tables are decoded straight from rawValue() by the table codec.
class ServerCallResult {
public:
    // Checks the shape of an answer body and remembers where each value lies.
    // paddedBody holds bodySize answer bytes followed by zeroed padding. Throws
    // ServerCallError: Kind::ServerError for {"error": text}, Kind::BadAnswer
    // for anything that is not JSON of the expected shape.
    ServerCallResult(std::string paddedBody, std::size_t bodySize);

    int count() const { return int(m_values.size()); }

    // The JSON text of value i, pointing into the kept body. The body buffer goes
    // on for rawValueCapacity(i) bytes from its start (padding included).
    std::string_view rawValue(int i) const;
    std::size_t rawValueCapacity(int i) const;

    // Value i as a QJsonValue; throws ServerCallError(BadAnswer) when i is out of
    // range or its text is not valid JSON.
    QJsonValue value(int i) const;
    // The last value (a function's result); throws when there is none.
    QJsonValue returnValue() const;
    QJsonArray values() const;

    std::string_view rawBody() const { return std::string_view(m_body.data(), m_bodySize); }

private:
    std::string m_body;
    std::size_t m_bodySize;
    std::vector<std::string_view> m_values;
    mutable std::vector<std::optional<QJsonValue>> m_parsed;
};

} // namespace dsclient
