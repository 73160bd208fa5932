#pragma once

#include <chrono>
#include <cstddef>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace appserver::http {

// One request as a handler sees it: read whole, its body within the limit.
struct Request {
    std::string method; // "GET", "POST", ...
    std::string path;   // without the query
    std::string query;  // what followed '?', still encoded
    std::vector<std::pair<std::string, std::string>> headers;
    std::string body;
    std::string remoteAddress;
    int remotePort = 0;
    bool secure = false; // it came over TLS
    // The groups of the route's pattern, [0] being the whole path.
    std::vector<std::string> matches;

    // The first header of that name (any case); empty when it was not sent.
    std::string header(std::string_view name) const;
    // The query's items, decoded ('+' stands for a space).
    std::map<std::string, std::string> queryItems() const;
    bool fromLoopback() const;
};

struct Reply {
    int status = 200;
    std::string contentType = "application/json; charset=utf-8";
    std::string body;
    std::vector<std::pair<std::string, std::string>> headers;
    bool close = false; // the connection ends after this answer
};

// Answers the request it was handed with; called once, from any thread, now
// or later (a held long poll answers when its message comes).
using Respond = std::function<void(Reply)>;
using Handler = std::function<void(const Request&, Respond)>;

// What one connection may take. Each phase has a deadline of its own that
// runs from the phase's start: a client that trickles bytes cannot stretch it.
struct Limits {
    // A kept-alive connection waiting for its next request: a dealer reading
    // the screen between two calls keeps it (the client reuses it for 50 s).
    std::chrono::milliseconds idle{60000};
    std::chrono::milliseconds header{10000}; // a request's first byte to the end of its headers
    std::chrono::milliseconds body{60000};   // the end of the headers to the end of the body
    std::chrono::milliseconds write{30000};  // sending one answer
    std::size_t maxBody = 8 * 1024 * 1024;
    std::size_t maxHeader = 64 * 1024;
};

// Where a route's handler runs.
enum class RunOn {
    Workers, // the worker pool: anything that may block (the database)
    Network, // the network thread: quick, never blocking (parking a long poll)
};

// An event-driven HTTP/1.1 server: a few network threads carry every
// connection (a held connection costs no thread), and a worker pool runs the
// handlers that block. Requests are matched against routes in the order they
// were added; an error is answered with the body `errorBody(text)` makes.
class Server {
public:
    Server(Limits limits, int workers, std::function<std::string(std::string_view)> errorBody);
    ~Server();
    Server(const Server&) = delete;
    Server& operator=(const Server&) = delete;

    // `pattern` is a regular expression the whole path must match. A route
    // that takes chunked bodies reads them through the body limit; the other
    // routes refuse them (411).
    void route(std::string method, const std::string& pattern, Handler handler, RunOn runOn = RunOn::Workers,
               bool takesChunked = false);

    // Serves HTTPS (TLS 1.2 or later) instead of plain HTTP on the bound
    // port, with the PEM certificate chain and its private key. Throws with
    // a clear message when they cannot be loaded. Call before serve().
    void enableTls(const std::string& certificateChainFile, const std::string& privateKeyFile);

    // Binds to host:port; port 0 picks a free port. Returns the bound port, or -1.
    int bind(const std::string& host, int port);
    // Serves until stop() (blocking); false when nothing was bound.
    bool serve();
    // Safe from any thread, also before serve().
    void stop();

    // Runs `task` on a network thread after `delay`.
    void after(std::chrono::milliseconds delay, std::function<void()> task);

    struct Impl; // the network side, shared with the connections

private:
    std::unique_ptr<Impl> d;
};

} // namespace appserver::http
