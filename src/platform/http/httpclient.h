#pragma once

#include <QByteArray>
#include <QString>

#include <atomic>
#include <cstddef>
#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

// The program's one HTTP client (libcurl): the application server's calls,
// the callback channel, pictures, the address echo and the update download
// all go through it. Its connections are kept alive in a pool that clients
// share (libcurl's share interface): the login's connection, its clones on
// other threads and the callback channel share one, so a call made by another
// window reuses a connection, and its TLS session, instead of opening one.
// Every https peer is verified against the system's certificate authorities
// and the one the deployment adds.
namespace http {

// Connections kept alive for reuse, with their TLS sessions and host
// lookups. A pool closes its connections once its last client is gone.
class Pool {
public:
    Pool();
    ~Pool();
    Pool(const Pool&) = delete;
    Pool& operator=(const Pool&) = delete;

private:
    friend class Client;
    struct Share;
    std::unique_ptr<Share> d;
};

// The pool of the clients that are given none (pages, pictures, the address echo).
std::shared_ptr<Pool> ProcessPool();

struct Request {
    enum class Method { Get, Post };
    Method method = Method::Get;
    std::string url;
    QByteArray body; // for Post
    // Whole header lines sent beside the usual ones ("Pragma: dssession=…").
    std::vector<std::string> headers;

    // Connecting, the TLS handshake included.
    int connectTimeoutMs = 10000;
    // Once connected, the transfer fails after this long without a byte
    // arriving (0: no such limit). A slow link keeps going; a dead one is
    // told apart from it.
    int stallTimeoutMs = 30000;
    // The whole transfer (0: no limit).
    int totalTimeoutMs = 0;

    // The schemes the address and its redirects may use: "https", or
    // "http,https" where plain HTTP was written out.
    std::string protocols = "https";
    // Redirects followed (0: none).
    long maxRedirects = 0;
    // The codings the answer may come in (decoded on arrival); empty: none.
    std::string acceptEncoding = "gzip";
    // An answer status of 400 or more is a failure (HttpStatus) and its body is dropped.
    bool failOnErrorStatus = false;

    // Where the body goes: into the answer, or, when set, to `sink` as it
    // arrives (false stops the transfer as Cancelled).
    std::function<bool(const char* data, std::size_t size)> sink;
    // Told as bytes arrive (false stops the transfer as Cancelled).
    std::function<bool(qint64 received, qint64 total)> progress;
    // A collected body larger than this is refused: by its announced length
    // before any of it is kept, a streamed one as soon as it passes.
    std::size_t maxBodySize = std::size_t(256) << 20;
    // Zeroed bytes kept after a collected body, so that fast JSON parsers
    // may read past its end.
    std::size_t bodyPadding = 0;
};

struct Answer {
    long status = 0;
    // The collected body followed by `bodyPadding` zeroed bytes; bodySize of
    // them are the answer.
    std::string body;
    std::size_t bodySize = 0;
    // The value of the answer's Pragma header; empty when there was none.
    std::string pragma;
    // The address the answer finally came from (after redirects).
    std::string finalUrl;
};

class Error : public std::runtime_error {
public:
    enum class Kind {
        NotConnected, // no connection could be made (refused, unknown host, no route, connect time-out)
        Certificate,  // the peer could not be verified: nothing was sent
        Stalled,      // nothing arrived for the stall time-out
        TimedOut,     // the whole transfer ran past its limit
        Dropped,      // the connection broke (or was refused a second start) after the request went out
        Cancelled,    // stopped by cancel(), a sink or a progress callback
        TooLarge,     // the body passed maxBodySize
        BadAnswer,    // not HTTP, a broken encoding, a refused scheme or address
        HttpStatus,   // failOnErrorStatus and a status of 400 or more
    };

    Error(Kind kind, bool sent, long status, const std::string& text)
        : std::runtime_error(text), m_kind(kind), m_sent(sent), m_status(status)
    {
    }

    Kind kind() const { return m_kind; }
    // False when it is certain that the request never reached the peer.
    bool sent() const { return m_sent; }
    long status() const { return m_status; }

private:
    Kind m_kind;
    bool m_sent;
    long m_status;
};

// One client: one transfer at a time, used by one thread at a time; its
// connections come from the process's pool. A request that has been put on
// the wire is never sent again: when a kept-alive connection turns out dead
// after the request went out, the transfer fails instead of being repeated.
class Client {
public:
    explicit Client(std::shared_ptr<Pool> pool = ProcessPool());
    ~Client();
    Client(const Client&) = delete;
    Client& operator=(const Client&) = delete;

    // Runs the request to its end. Throws Error.
    Answer perform(const Request& request);

    // Callable from any thread: the running transfer (and every later one)
    // ends at once with Kind::Cancelled.
    void cancel();

private:
    struct Handles;
    std::shared_ptr<Pool> m_pool; // outlives the handles that use it
    std::unique_ptr<Handles> m_handles;
    std::atomic<bool> m_cancelled{false};
};

// The schemes a request to `url` may use, its redirects included: an https
// address stays on https; a plain one, written out as such, may move up.
std::string ProtocolsFor(const std::string& url);

// Connections the process has opened so far (each a TCP connect, and with
// TLS a handshake): the benchmarks and tests read how many a piece of work
// needed.
qint64 ConnectionsOpened();

} // namespace http
