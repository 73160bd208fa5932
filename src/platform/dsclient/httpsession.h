#pragma once

#include <QByteArray>

#include <atomic>
#include <memory>
#include <string>

namespace dsclient {

// One keep-alive HTTP session (one libcurl handle and its connection cache),
// used by one thread at a time. A request that has been put on the wire is
// never sent again: when a kept-alive connection turns out dead after the
// request went out, the post fails instead of being repeated on a fresh one.
class HttpSession {
public:
    struct Answer {
        long status = 0;
        // The body, followed by zeroed padding bytes so that fast JSON parsers
        // may read past its end. bodySize() bytes are the answer.
        std::string paddedBody;
        std::size_t bodySize = 0;
        // The value of the answer's Pragma header; empty when there was none.
        std::string pragma;
    };

    // Bytes of zeroed padding kept after every answer body.
    static constexpr std::size_t kBodyPadding = 64;
    // What one answer may take in memory, its decoding included. A table
    // answer's peak is about 4.3 times its body (body, parser buffers, the
    // decoded table; measured with a 216 MB and a 324 MB answer), so a body
    // may be a quarter of it; a bigger one is refused as bad: by its
    // announced length before any of it is kept, a streamed one as soon as it
    // passes the limit.
    static constexpr std::size_t kMaxAnswerMemory = std::size_t(1) << 30;
    static constexpr std::size_t kMaxBodySize = kMaxAnswerMemory / 4;

    HttpSession();
    ~HttpSession();
    HttpSession(const HttpSession&) = delete;
    HttpSession& operator=(const HttpSession&) = delete;

    // POSTs a JSON body and waits for the whole answer; `extraHeader` (a whole
    // header line, or empty) is sent beside the usual ones. Throws
    // ServerCallError for transport failures (refused, dropped, time-out,
    // cancelled, garbage).
    Answer post(const std::string& url, const QByteArray& jsonBody, int connectTimeoutMs, int totalTimeoutMs,
                const std::string& extraHeader = {});

    // Callable from any thread: the running post (and every later one) ends at
    // once with Kind::Cancelled.
    void cancel();

private:
    struct Handles;
    std::unique_ptr<Handles> m_handles;
    std::atomic<bool> m_cancelled{false};
};

} // namespace dsclient
