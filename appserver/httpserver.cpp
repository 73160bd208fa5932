/*
 * An asynchronous HTTP/1.1 server on Boost.Beast, plain or over TLS. Server keeps routes, limits
 * and the TLS context in Impl; bind opens the listening socket, and serve runs the accept loop on
 * the network threads, turning each accepted socket into a Connection. A Connection reads a header
 * and then a body, each under its own deadline, and picks the first route whose method and regex
 * match. It hands the handler a shared Request and a one-shot Respond, either inline or on the
 * worker pool. The reply is optionally gzipped and written, after which the connection waits for
 * the next request or drains and closes. Routes and the TLS context are read by live connections,
 * so they are set up before serve.
 */
#include "httpserver.h"

#include <boost/asio/ip/tcp.hpp>
#include <boost/asio/post.hpp>
#include <boost/asio/steady_timer.hpp>
#include <boost/asio/strand.hpp>
#include <boost/asio/thread_pool.hpp>
#include <boost/asio/ssl.hpp>
#include <boost/beast/core.hpp>
#include <boost/beast/http.hpp>
#include <boost/beast/ssl.hpp>

#include <openssl/ssl.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <cctype>
#include <optional>
#include <regex>
#include <thread>
#include <type_traits>

#include <zlib.h>

#include <sys/socket.h>
#include <sys/uio.h>

namespace appserver::http {

namespace asio = boost::asio;
namespace beast = boost::beast;
namespace bhttp = boost::beast::http;
namespace ssl = boost::asio::ssl;
using tcp = asio::ip::tcp;

namespace {

// Two threads carry every connection; they only parse, park and write.
constexpr int kNetworkThreads = 2;

// ASCII case-insensitive equality for header names and values. The cast to unsigned char keeps
// tolower away from negative chars, which would be undefined.
bool sameText(std::string_view a, std::string_view b)
{
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y));
           });
}

// Returns −1 for a non-hex digit, which callers use as the test.
int hexValue(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

// Form-style decoding: "a%20b+c" becomes "a b c". A '%' that is not followed by two hex digits is
// copied unchanged.
std::string decodeQueryPart(std::string_view s)
{
    std::string out;
    out.reserve(s.size());
    for (size_t i = 0; i < s.size(); ++i) {
        if (s[i] == '+') {
            out += ' ';
        } else if (s[i] == '%' && i + 2 < s.size() && hexValue(s[i + 1]) >= 0 && hexValue(s[i + 2]) >= 0) {
            out += char(hexValue(s[i + 1]) * 16 + hexValue(s[i + 2]));
            i += 2;
        } else {
            out += s[i];
        }
    }
    return out;
}

// Answers smaller than this go as they are: compressing them saves less than it costs.
constexpr std::size_t kCompressFrom = 1024;

bool acceptsGzip(std::string_view header)
{
    // "gzip" among the listed codings, unless its quality is zero.
    size_t at = 0;
    while ((at = header.find("gzip", at)) != std::string_view::npos) {
        const size_t end = header.find(',', at);
        const std::string_view item = header.substr(at, end == std::string_view::npos ? header.npos : end - at);
        // "gzip" and "gzip;q=0.5" are accepted; "gzip;q=0" is refused. The "q=0." test lets a
        // fractional quality through even though it also contains "q=0".
        if (item.find("q=0") == std::string_view::npos || item.find("q=0.") != std::string_view::npos)
            return true;
        // Steps past this occurrence so that a later listing of gzip is examined too.
        at += 4;
    }
    return false;
}

bool compressible(const std::string& contentType)
{
    // Prefix tests: rfind at position 0 matches only at the start of the type.
    return contentType.rfind("application/json", 0) == 0 || contentType.rfind("text/", 0) == 0;
}

// The gzip form of `body` at zlib's quickest level: a large stock table
// shrinks to a quarter in a few milliseconds.
std::optional<std::string> gzip(const std::string& body)
{
    z_stream z{};
    // Window bits of 15 + 16 select the gzip wrapper rather than the raw zlib one.
    if (deflateInit2(&z, Z_BEST_SPEED, Z_DEFLATED, 15 + 16, 8, Z_DEFAULT_STRATEGY) != Z_OK)
        return std::nullopt;
    // deflateBound gives the worst-case size, so the single Z_FINISH call has room to finish. The
    // buffer is then cut to total_out.
    std::string out(deflateBound(&z, uLong(body.size())), '\0');
    z.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(body.data()));
    z.avail_in = uInt(body.size());
    z.next_out = reinterpret_cast<Bytef*>(out.data());
    z.avail_out = uInt(out.size());
    const int result = deflate(&z, Z_FINISH);
    out.resize(z.total_out);
    deflateEnd(&z);
    // Anything short of Z_STREAM_END yields nullopt, and the caller then sends the body
    // uncompressed.
    if (result != Z_STREAM_END)
        return std::nullopt;
    return out;
}

// One registered route; takesChunked lets the route accept a body without Content-Length.
struct Route {
    std::string method;
    std::regex pattern;
    Handler handler;
    RunOn runOn;
    bool takesChunked;
};

} // namespace

std::string Request::header(std::string_view name) const
{
    // Linear search; the first header with a matching name wins. An absent header and an empty one
    // both give "".
    for (const auto& [key, value] : headers) {
        if (sameText(key, name))
            return value;
    }
    return {};
}

// "a=1&a=2&b&&c=x%41" gives a→"1", b→"", c→"xA". emplace keeps the first of duplicate keys, and
// empty items are skipped.
std::map<std::string, std::string> Request::queryItems() const
{
    std::map<std::string, std::string> items;
    std::string_view rest = query;
    while (!rest.empty()) {
        const size_t amp = rest.find('&');
        const std::string_view item = rest.substr(0, amp);
        rest = amp == std::string_view::npos ? std::string_view() : rest.substr(amp + 1);
        if (item.empty())
            continue;
        const size_t eq = item.find('=');
        items.emplace(decodeQueryPart(item.substr(0, eq)),
                      eq == std::string_view::npos ? std::string() : decodeQueryPart(item.substr(eq + 1)));
    }
    return items;
}

bool Request::fromLoopback() const
{
    // Textual prefix tests cover the IPv4 127/8 block, IPv6 ::1 and IPv4-mapped 127 addresses.
    return remoteAddress.rfind("127.", 0) == 0 || remoteAddress == "::1" || remoteAddress.rfind("::ffff:127.", 0) == 0;
}

// State shared by the Server facade and every Connection; connections keep a reference to it.
struct Server::Impl {
    // The worker pool gets at least one thread, even for a zero or negative count.
    Impl(Limits l, int w, std::function<std::string(std::string_view)> e)
        : limits(l), errorBody(std::move(e)), workers(size_t(std::max(1, w)))
    {
    }

    void accept();
    Reply error(int status, std::string_view text) const
    {
        Reply r;
        r.status = status;
        r.body = errorBody(text);
        return r;
    }

    Limits limits;
    std::function<std::string(std::string_view)> errorBody;
    // Searched in registration order by each connection. Connections keep pointers into this
    // vector, so it must not change while serving.
    std::vector<Route> routes;
    asio::io_context io;
    // Runs handlers of routes not marked RunOn::Network, so that slow handlers do not hold up the
    // network threads.
    asio::thread_pool workers;
    std::optional<tcp::acceptor> acceptor;
    std::atomic<bool> stopped{false};
    // Retry timer used after accept fails for lack of resources; it is replaced on each such
    // failure.
    std::unique_ptr<asio::steady_timer> acceptPause;
    // Set when the server speaks TLS: every connection then begins with its handshake.
    std::unique_ptr<ssl::context> tls;
};

namespace {

// One client connection: reads a request in phases, each with its deadline,
// hands it to its route and writes the answer in one go. `Stream` is the
// plain TCP stream or a TLS stream over it.
template <class Stream>
class Connection : public std::enable_shared_from_this<Connection<Stream>> {
public:
    // True for the TLS stream; selects the handshake in start and the single-buffer write.
    static constexpr bool kTls = !std::is_same_v<Stream, beast::tcp_stream>;

    // Extra arguments go to the stream; for TLS that is the shared ssl::context.
    template <class... Args>
    Connection(Server::Impl& server, tcp::socket socket, Args&... args)
        : m_server(server), m_stream(std::move(socket), args...)
    {
    }

    // Every pending handler captures shared_from_this, so the connection lives exactly as long as
    // some operation on it is pending. Returning here without starting one frees it.
    void start()
    {
        beast::error_code ec;
        // A peer that is already gone makes remote_endpoint fail, and the socket is dropped.
        const tcp::endpoint peer = tcp().socket().remote_endpoint(ec);
        if (ec)
            return;
        m_remoteAddress = peer.address().to_string();
        m_remotePort = peer.port();
        if constexpr (kTls) {
            // The handshake counts as the first request's headers: a peer
            // that trickles it is cut off like one that trickles them.
            tcp().expires_after(limits().header);
            m_stream.async_handshake(ssl::stream_base::server, [self = this->shared_from_this()](beast::error_code ec) {
                if (ec)
                    return self->close(); // plain HTTP, a bad client hello, a stall
                self->nextRequest();
            });
        } else {
            nextRequest();
        }
    }

private:
    const Limits& limits() const { return m_server.limits; }
    beast::tcp_stream& tcp() { return beast::get_lowest_layer(m_stream); }

    // A Beast parser serves a single message, so each request gets a fresh one, with the size
    // limits set again.
    void nextRequest()
    {
        m_parser.emplace();
        m_parser->header_limit(std::uint32_t(limits().maxHeader));
        m_parser->body_limit(limits().maxBody);
        m_route = nullptr;
        // Bytes already buffered (a pipelined request) are parsed at once, without the idle wait.
        if (m_buffer.size() > 0) {
            readHeader();
            return;
        }
        // Idle until the next request's first bytes.
        tcp().expires_after(limits().idle);
        m_stream.async_read_some(m_buffer.prepare(16 * 1024),
                                 [self = this->shared_from_this()](beast::error_code ec, std::size_t n) {
                                     if (ec)
                                         return self->close();
                                     self->m_buffer.commit(n);
                                     self->readHeader();
                                 });
    }

    void readHeader()
    {
        tcp().expires_after(limits().header);
        bhttp::async_read_header(m_stream, m_buffer, *m_parser,
                                 [self = this->shared_from_this()](beast::error_code ec, std::size_t) {
                                     if (ec)
                                         return self->failedRead(ec);
                                     self->onHeader();
                                 });
    }

    // A malformed request is told so; a dropped or stalled one is just closed.
    void failedRead(beast::error_code ec)
    {
        // body_limit is raised while reading the body; an over-long Content-Length is refused
        // earlier, in onHeader.
        if (ec == bhttp::error::body_limit)
            return answerAndClose(m_server.error(413, "the request body is too large"));
        // Only errors from Beast's HTTP category are malformed requests; among them, end_of_stream
        // and partial_message mean the peer went away. Timeouts and socket errors come from other
        // categories and are only closed.
        if (&ec.category() == &bhttp::make_error_code(bhttp::error::end_of_stream).category() &&
            ec != bhttp::error::end_of_stream && ec != bhttp::error::partial_message)
            return answerAndClose(m_server.error(400, "malformed request"));
        close();
    }

    void onHeader()
    {
        // The route is looked up before the body is read, because whether a chunked body is
        // allowed depends on the route.
        const auto& h = m_parser->get();
        const std::string_view target(h.target().data(), h.target().size());
        const size_t question = target.find('?');
        m_path = std::string(target.substr(0, question));
        m_query = question == std::string_view::npos ? std::string() : std::string(target.substr(question + 1));
        const std::string_view method(h.method_string().data(), h.method_string().size());
        for (const Route& r : m_server.routes) {
            std::smatch match;
            if (r.method == method && std::regex_match(m_path, match, r.pattern)) {
                m_route = &r;
                m_matches.assign(match.begin(), match.end());
                break;
            }
        }
        // Several ranges of one answer would multiply it; one range is ignored
        // (the whole answer is sent).
        const auto range = h.find(bhttp::field::range);
        // A comma in Range means several ranges, for example "bytes=0-9,20-29".
        if (range != h.end() && std::count(range->value().begin(), range->value().end(), ',') > 0)
            return answerAndClose(m_server.error(416, "only one byte range is served"));
        if (h.chunked() && !(m_route && m_route->takesChunked))
            return answerAndClose(m_server.error(411, "a request body needs its length"));
        // An announced length over the limit is refused before any body byte is read.
        if (m_parser->content_length() && *m_parser->content_length() > limits().maxBody)
            return answerAndClose(m_server.error(413, "the request body is too large"));
        const auto expect = h.find(bhttp::field::expect);
        if (expect != h.end() && sameText(std::string_view(expect->value().data(), expect->value().size()),
                                          "100-continue")) {
            // Beast does not send the interim response itself, so it is written raw before the
            // body is read.
            static const std::string kContinue = "HTTP/1.1 100 Continue\r\n\r\n";
            tcp().expires_after(limits().write);
            asio::async_write(m_stream, asio::buffer(kContinue),
                              [self = this->shared_from_this()](beast::error_code ec, std::size_t) {
                                  if (ec)
                                      return self->close();
                                  self->readBody();
                              });
            return;
        }
        readBody();
    }

    void readBody()
    {
        // The body read reuses the parser's header state and the buffered bytes.
        tcp().expires_after(limits().body);
        bhttp::async_read(m_stream, m_buffer, *m_parser,
                          [self = this->shared_from_this()](beast::error_code ec, std::size_t) {
                              if (ec)
                                  return self->failedRead(ec);
                              self->dispatch();
                          });
    }

    void dispatch()
    {
        // Keep-alive, gzip acceptance and version are recorded before the parser is released,
        // because write needs them after.
        auto& message = m_parser->get();
        m_keepAlive = message.keep_alive();
        const auto encodings = message.find(bhttp::field::accept_encoding);
        m_acceptsGzip = encodings != message.end() &&
                        acceptsGzip(std::string_view(encodings->value().data(), encodings->value().size()));
        m_version = message.version();
        if (!m_route)
            return write(m_server.error(404, "no such address"));
        auto request = std::make_shared<Request>();
        request->method = std::string(message.method_string());
        request->path = std::move(m_path);
        request->query = std::move(m_query);
        for (const auto& field : message)
            request->headers.emplace_back(std::string(field.name_string()), std::string(field.value()));
        request->body = std::move(message.body());
        request->remoteAddress = m_remoteAddress;
        request->remotePort = m_remotePort;
        request->secure = kTls;
        request->matches = std::move(m_matches);
        // With the parser gone, lingerAndClose after this answer drains up to 1 MiB instead of an
        // announced remainder.
        m_parser.reset();
        // A held long poll keeps its connection for half a minute: without
        // its read buffer that costs a few hundred bytes, not 16 KB.
        if (m_buffer.size() == 0)
            m_buffer.shrink_to_fit();

        // While the handler runs nothing is read: the deadline is the handler's.
        tcp().expires_never();
        // Only the first call to respond writes; later calls, such as a late reply after an error
        // reply, are dropped. Each copy of respond holds the connection alive.
        auto answered = std::make_shared<std::atomic<bool>>(false);
        Respond respond = [self = this->shared_from_this(), answered](Reply reply) {
            if (!answered->exchange(true))
                self->write(std::move(reply));
        };
        const Route* route = m_route;
        // Capturing this works because respond's captured self keeps the connection alive while
        // run exists. Any exception becomes a 500 answer.
        auto run = [route, request, respond, this]() {
            try {
                route->handler(*request, respond);
            } catch (const std::exception& e) {
                respond(m_server.error(500, e.what()));
            } catch (...) {
                respond(m_server.error(500, "internal error"));
            }
        };
        if (route->runOn == RunOn::Network)
            run();
        else
            asio::post(m_server.workers, std::move(run));
    }

    std::string headOf(const Reply& reply, bool keepAlive) const
    {
        // The status line always says HTTP/1.1, and Content-Length is always the final body size,
        // after any compression.
        std::string head = "HTTP/1.1 " + std::to_string(reply.status) + ' ' +
                           std::string(bhttp::obsolete_reason(bhttp::int_to_status(unsigned(reply.status)))) +
                           "\r\nContent-Type: " + reply.contentType + "\r\nContent-Length: " +
                           std::to_string(reply.body.size()) + "\r\n";
        for (const auto& [name, value] : reply.headers)
            head += name + ": " + value + "\r\n";
        if (!keepAlive)
            head += "Connection: close\r\n";
        else if (m_version < 11)
            head += "Connection: keep-alive\r\n";
        head += "\r\n";
        return head;
    }

    // Called on whichever thread answers, while the connection waits for its
    // answer and nothing else of it runs. A plain answer goes out at once in
    // one gathered write from that thread; only what the socket would not
    // take is left to the network threads, as is reading the next request.
    // An encrypted one is written by the connection's own strand.
    void write(Reply reply)
    {
        // A handler can force a close through reply.close even when the client asked to keep the
        // connection.
        const bool keepAlive = m_keepAlive && !reply.close;
        // Compression needs all three: the client accepts gzip, the body is at least 1024 bytes,
        // and the type is JSON or text.
        if (m_acceptsGzip && reply.body.size() >= kCompressFrom && compressible(reply.contentType)) {
            if (std::optional<std::string> packed = gzip(reply.body)) {
                reply.body = std::move(*packed);
                reply.headers.emplace_back("Content-Encoding", "gzip");
            }
        }
        // Head and body are shared so that they outlive this call while an asynchronous write
        // still uses them.
        auto out = std::make_shared<std::pair<std::string, std::string>>(headOf(reply, keepAlive), std::move(reply.body));
        size_t sent = 0;
        if constexpr (kTls) {
            // The TLS stream writes one buffer at a time: the answer goes as one.
            out->first += out->second;
            out->second.clear();
        }
        if constexpr (!kTls) {
            iovec parts[2] = {{out->first.data(), out->first.size()}, {out->second.data(), out->second.size()}};
            msghdr message{};
            message.msg_iov = parts;
            message.msg_iovlen = 2;
            // Non-blocking, so the answering thread never waits on the socket; MSG_NOSIGNAL turns
            // a closed peer into an error instead of SIGPIPE.
            const ssize_t n = ::sendmsg(tcp().socket().native_handle(), &message, MSG_DONTWAIT | MSG_NOSIGNAL);
            if (n < 0 && errno != EAGAIN && errno != EWOULDBLOCK)
                return asio::post(tcp().get_executor(), [self = this->shared_from_this()] { self->close(); });
            // EAGAIN leaves n negative, which counts as nothing sent.
            sent = n > 0 ? size_t(n) : 0;
            if (sent == out->first.size() + out->second.size()) {
                // Even a complete send posts its follow-up to the strand, because nextRequest and
                // lingerAndClose touch state owned by the network side.
                return asio::post(tcp().get_executor(), [self = this->shared_from_this(), keepAlive] {
                    if (keepAlive)
                        self->nextRequest();
                    else
                        self->lingerAndClose();
                });
            }
        }
        asio::post(tcp().get_executor(), [self = this->shared_from_this(), out, sent, keepAlive] {
            // Resumes where sendmsg stopped. With a 200-byte head, a 5000-byte body and 1200 bytes
            // sent, headLeft is 0, bodySent is 1000, and 4000 bytes remain. With 150 sent, 50
            // bytes of head and the whole body remain. For TLS, sent is 0 and the body is empty.
            const size_t headLeft = sent < out->first.size() ? out->first.size() - sent : 0;
            const size_t bodySent = sent - (out->first.size() - headLeft);
            const std::array<asio::const_buffer, 2> rest = {
                asio::buffer(out->first.data() + out->first.size() - headLeft, headLeft),
                asio::buffer(out->second.data() + bodySent, out->second.size() - bodySent)};
            self->tcp().expires_after(self->limits().write);
            asio::async_write(self->m_stream, rest, [self, out, keepAlive](beast::error_code ec, std::size_t) {
                if (ec)
                    return self->close();
                if (!keepAlive)
                    return self->lingerAndClose();
                self->nextRequest();
            });
        });
    }

    void answerAndClose(Reply reply)
    {
        // Clearing keep-alive makes write end with lingerAndClose instead of reading another
        // request.
        m_keepAlive = false;
        write(std::move(reply));
    }

    // After the last answer: what the client still sends (a refused body) is
    // read and dropped for a while, so that closing does not reset the
    // connection before the client has read the answer. A body of announced
    // length is read to its end within the deadline; of a chunked one, only
    // a little.
    void lingerAndClose()
    {
        beast::error_code ec;
        // Shutting down the send side tells the client the answer is complete while its remaining
        // bytes can still be read.
        tcp().socket().shutdown(tcp::socket::shutdown_send, ec);
        tcp().expires_after(std::chrono::seconds(5));
        const auto announced = m_parser ? m_parser->content_length_remaining() : boost::none;
        // Drains the body's announced remainder when a parser still holds one; otherwise drains at
        // most 1 MiB. The 5-second deadline bounds both.
        m_drainLeft = announced ? std::size_t(*announced) : std::size_t(1) << 20;
        drain();
    }

    void drain()
    {
        // The buffer is cleared on each round, so draining never holds more than one 64 KB read.
        m_buffer.clear();
        m_stream.async_read_some(m_buffer.prepare(64 * 1024),
                                 [self = this->shared_from_this()](beast::error_code ec, std::size_t n) {
                                     // Stops on an error, a timeout, end of stream, or once the
                                     // drain allowance is used up.
                                     if (ec || n >= self->m_drainLeft)
                                         return self->close();
                                     self->m_drainLeft -= n;
                                     self->drain();
                                 });
    }

    void close()
    {
        beast::error_code ec;
        // Errors are ignored. Closing cancels pending operations; their handlers then see errors
        // and release the last references.
        tcp().socket().shutdown(tcp::socket::shutdown_send, ec);
        tcp().close();
    }

    Server::Impl& m_server;
    Stream m_stream;
    beast::flat_buffer m_buffer;
    std::optional<bhttp::request_parser<bhttp::string_body>> m_parser;
    // Points into Impl::routes; it is null when no route matched, which leads to 404.
    const Route* m_route = nullptr;
    std::string m_path;
    std::string m_query;
    std::vector<std::string> m_matches;
    std::string m_remoteAddress;
    int m_remotePort = 0;
    bool m_keepAlive = false;
    bool m_acceptsGzip = false;
    // HTTP/1.1 until dispatch records the request's real version.
    unsigned m_version = 11;
    std::size_t m_drainLeft = 0;
};

using PlainConnection = Connection<beast::tcp_stream>;
using TlsConnection = Connection<beast::ssl_stream<beast::tcp_stream>>;

} // namespace

// Each socket gets its own strand, so its handlers never run at once on the two network threads.
void Server::Impl::accept()
{
    acceptor->async_accept(asio::make_strand(io), [this](beast::error_code ec, tcp::socket socket) {
        // After stop, the loop ends without re-arming accept.
        if (stopped)
            return;
        if (!ec) {
            beast::error_code ignored;
            // Answers are single writes; Nagle would hold the last segment of
            // a large one for the client's delayed acknowledgement.
            socket.set_option(tcp::no_delay(true), ignored);
            if (tls)
                std::make_shared<TlsConnection>(*this, std::move(socket), *tls)->start();
            else
                std::make_shared<PlainConnection>(*this, std::move(socket))->start();
        } else if (ec == asio::error::no_descriptors || ec == asio::error::no_buffer_space ||
                   ec == asio::error::no_memory) {
            // Out of descriptors: waiting lets closing connections free some
            // instead of spinning on the same failure.
            acceptPause = std::make_unique<asio::steady_timer>(io, std::chrono::milliseconds(50));
            acceptPause->async_wait([this](beast::error_code) {
                if (!stopped)
                    accept();
            });
            return;
        }
        // Other accept errors, such as a connection reset before it was taken, are retried at
        // once.
        accept();
    });
}

Server::Server(Limits limits, int workers, std::function<std::string(std::string_view)> errorBody)
    : d(std::make_unique<Impl>(limits, workers, std::move(errorBody)))
{
}

Server::~Server()
{
    // stop lets serve return; join then waits for handlers already queued on the workers.
    stop();
    d->workers.join();
}

void Server::enableTls(const std::string& certificateChainFile, const std::string& privateKeyFile)
{
    // Certificate and key loading use Asio's throwing overloads, so bad files raise an exception
    // before tls is set.
    auto context = std::make_unique<ssl::context>(ssl::context::tls_server);
    context->set_options(ssl::context::default_workarounds | ssl::context::no_compression |
                         ssl::context::single_dh_use);
    // TLS 1.2 or later only.
    SSL_CTX_set_min_proto_version(context->native_handle(), TLS1_2_VERSION);
    context->use_certificate_chain_file(certificateChainFile);
    context->use_private_key_file(privateKeyFile, ssl::context::pem);
    // OpenSSL's own check that the loaded key matches the certificate.
    if (SSL_CTX_check_private_key(context->native_handle()) != 1)
        throw std::runtime_error("the private key does not belong to the certificate " + certificateChainFile);
    d->tls = std::move(context);
}

void Server::route(std::string method, const std::string& pattern, Handler handler, RunOn runOn, bool takesChunked)
{
    // The regex is compiled once, here, and an invalid pattern throws std::regex_error. Earlier
    // routes take precedence.
    d->routes.push_back(Route{std::move(method), std::regex(pattern), std::move(handler), runOn, takesChunked});
}

// Returns the port actually bound, so port 0 yields the system-chosen one, or −1 on a bad address
// or any socket failure. A later bind replaces the acceptor.
int Server::bind(const std::string& host, int port)
{
    beast::error_code ec;
    const auto address = asio::ip::make_address(host, ec);
    if (ec)
        return -1;
    tcp::acceptor acceptor(d->io);
    const tcp::endpoint endpoint(address, std::uint16_t(port));
    acceptor.open(endpoint.protocol(), ec);
    if (!ec)
        acceptor.set_option(asio::socket_base::reuse_address(true), ec);
    if (!ec)
        acceptor.bind(endpoint, ec);
    // The largest backlog the system allows: a burst of clients (the
    // channel's clients coming back after a restart) is taken in, not reset.
    if (!ec)
        acceptor.listen(asio::socket_base::max_listen_connections, ec);
    if (ec)
        return -1;
    // For port 0, this is the port the system assigned.
    const int bound = acceptor.local_endpoint().port();
    d->acceptor.emplace(std::move(acceptor));
    return bound;
}

// Blocks until stop, running the io_context on the calling thread plus the other network threads.
// Returns false when nothing is bound or the server was stopped.
bool Server::serve()
{
    if (!d->acceptor || d->stopped)
        return false;
    d->accept();
    std::vector<std::thread> threads;
    for (int i = 1; i < kNetworkThreads; ++i)
        threads.emplace_back([this] { d->io.run(); });
    d->io.run();
    for (auto& t : threads)
        t.join();
    return true;
}

void Server::stop()
{
    // exchange makes repeated calls, for example from the destructor, return without effect.
    if (d->stopped.exchange(true))
        return;
    // Stopping io_context abandons pending handlers and makes every io.run in serve return.
    d->io.stop();
}

void Server::after(std::chrono::milliseconds delay, std::function<void()> task)
{
    // The handler captures the timer, which keeps it alive until the wait ends. The task runs on a
    // network thread and is skipped when the wait ends with an error.
    auto timer = std::make_shared<asio::steady_timer>(d->io, delay);
    timer->async_wait([timer, task = std::move(task)](beast::error_code ec) {
        if (!ec)
            task();
    });
}

} // namespace appserver::http
