/*
 * Runs an HTTP or HTTPS server on its own thread whose single handler records each request,
 * derives a key from its path and asks answerFor what to do. answerFor looks in order at the key's
 * queue, an optional hold, its default, forwarding upstream and the built-in echo. The handler may
 * then forward the request upstream, wait out a delay, and end the response as the answer's Ending
 * says. All scripted state sits behind m_mutex, and m_changed wakes holds, delays and
 * waitForRequests. The destructor raises m_stopping first so that every such wait ends early.
 */
#include "support/recordingserver.h"

#include "support/testcertificates.h"

#include <httplib.h>

#include <QJsonDocument>
#include <QJsonObject>
#include <QJsonValue>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <stdexcept>

namespace testsupport {

namespace {

// Paths under this prefix get a "Class/Method" key; every other path is its own key.
constexpr const char* kRestPrefix = "/datasnap/rest/";

// Answers -1 for a descriptor that is closed, not a socket or not IPv4, so scans over arbitrary
// descriptor numbers simply skip it.
int LocalPort(int fd)
{
    sockaddr_in address{};
    socklen_t length = sizeof address;
    if (getsockname(fd, reinterpret_cast<sockaddr*>(&address), &length) != 0 || address.sin_family != AF_INET)
        return -1;
    return ntohs(address.sin_port);
}

int PeerPort(int fd)
{
    sockaddr_in address{};
    socklen_t length = sizeof address;
    if (getpeername(fd, reinterpret_cast<sockaddr*>(&address), &length) != 0 || address.sin_family != AF_INET)
        return -1;
    return ntohs(address.sin_port);
}

// The request handler does not see its socket; the server side of the client's
// connection is the one socket of this process with our port and the client's.
void CloseServerSide(int serverPort, int clientPort)
{
    // Descriptors 0 to 2 are the standard streams. Matching both ports picks the server's accepted
    // socket, because a client in this process has the same two ports the other way round.
    for (int fd = 3; fd < 4096; ++fd) {
        if (LocalPort(fd) == serverPort && PeerPort(fd) == clientPort) {
            ::shutdown(fd, SHUT_RDWR);
            return;
        }
    }
}

// Every connection a client holds to `serverPort`: shut down so that the
// server's threads, waiting on kept-alive connections, end at once.
void CloseEveryServerSide(int serverPort)
{
    for (int fd = 3; fd < 4096; ++fd) {
        // A listening socket has no peer, so PeerPort answers -1 and it is left alone.
        if (LocalPort(fd) == serverPort && PeerPort(fd) > 0)
            ::shutdown(fd, SHUT_RDWR);
    }
}

// A request body {"_parameters":["hi"]} becomes {"result":["hi"]}.
std::string EchoBody(const std::string& requestBody)
{
    const QJsonObject request = QJsonDocument::fromJson(QByteArray::fromStdString(requestBody)).object();
    const QJsonObject answer{{QStringLiteral("result"), request.value(QStringLiteral("_parameters"))}};
    return QJsonDocument(answer).toJson(QJsonDocument::Compact).toStdString();
}

} // namespace

ScriptedAnswer ScriptedAnswer::Json(std::string body, int status)
{
    ScriptedAnswer answer;
    answer.body = std::move(body);
    answer.status = status;
    return answer;
}

// Error("boom") gives the body {"error":"boom"} with status 500.
ScriptedAnswer ScriptedAnswer::Error(const std::string& text)
{
    const QJsonObject error{{QStringLiteral("error"), QString::fromStdString(text)}};
    return Json(QJsonDocument(error).toJson(QJsonDocument::Compact).toStdString(), 500);
}

ScriptedAnswer ScriptedAnswer::Html()
{
    ScriptedAnswer answer;
    answer.body = "<html><body><h1>It works</h1></body></html>";
    answer.contentType = "text/html";
    return answer;
}

ScriptedAnswer ScriptedAnswer::Delayed(std::string body, int delayMs)
{
    ScriptedAnswer answer = Json(std::move(body));
    answer.delayMs = delayMs;
    return answer;
}

ScriptedAnswer ScriptedAnswer::ForwardedButLost()
{
    ScriptedAnswer answer;
    answer.forward = true;
    answer.ending = Ending::CloseWithoutAnswer;
    return answer;
}

ScriptedAnswer ScriptedAnswer::Closing(Ending ending, std::string body)
{
    ScriptedAnswer answer = Json(std::move(body));
    answer.ending = ending;
    return answer;
}

// "EchoString" becomes "TServerMethods1/EchoString"; "/resimgoster.ashx" already contains '/' and
// is kept as is.
std::string RecordingServer::normaliseKey(const std::string& key)
{
    return key.find('/') == std::string::npos ? "TServerMethods1/" + key : key;
}

namespace {

std::unique_ptr<httplib::Server> NewServer(RecordingServer::Transport transport)
{
    if (transport == RecordingServer::Transport::Plain)
        return std::make_unique<httplib::Server>();
    // The TLS server loads the test chain and private key; a server that fails to load them throws
    // instead of serving.
    const TestCertificates& tls = Certificates();
    auto server = std::make_unique<httplib::SSLServer>(tls.chain.toLocal8Bit().constData(),
                                                       tls.privateKey.toLocal8Bit().constData());
    if (!server->is_valid())
        throw std::runtime_error("the recording server could not load the test certificate");
    return server;
}

} // namespace

RecordingServer::RecordingServer(int port, Transport transport) : m_server(NewServer(transport))
{
    // Many requests per connection and a five-second idle limit keep client connections reused, so
    // connectionId stays the same across calls on one connection.
    m_server->set_keep_alive_max_count(100000);
    m_server->set_keep_alive_timeout(5);

    // Runs on the server's worker threads, possibly several at once. It holds no lock while
    // forwarding, delaying or sending, so other requests go on meanwhile.
    auto handle = [this](const httplib::Request& request, httplib::Response& response) {
        RecordedRequest recorded;
        recorded.httpMethod = request.method;
        recorded.path = request.path;
        recorded.body = request.body;
        recorded.pragma = request.get_header_value("Pragma");
        recorded.connectionId = request.remote_port;
        // "/datasnap/rest/TServerMethods1/EchoString/x" leaves rest
        // "TServerMethods1/EchoString/x", where first is 15 and second is 26, giving the key
        // "TServerMethods1/EchoString". With no second '/', the whole rest is the key.
        if (request.path.rfind(kRestPrefix, 0) == 0) {
            const std::string rest = request.path.substr(std::string(kRestPrefix).size());
            const auto first = rest.find('/');
            const auto second = first == std::string::npos ? first : rest.find('/', first + 1);
            recorded.key = rest.substr(0, second);
        } else {
            recorded.key = request.path; // a web page: "/resimgoster.ashx"
        }
        ScriptedAnswer answer = answerFor(recorded);
        if (answer.forward) {
            // The upstream port is copied under the lock because forwardTo may change it from the
            // test thread.
            int upstream = 0;
            {
                std::lock_guard lock(m_mutex);
                upstream = m_upstreamPort;
            }
            // Forwarding always uses HTTPS and trusts the test authority, whatever this server's
            // own transport is.
            httplib::Client client("https://127.0.0.1:" + std::to_string(upstream));
            client.set_ca_cert_path(Certificates().authority.toLocal8Bit().constData());
            client.enable_server_certificate_verification(true);
            client.set_read_timeout(60);
            httplib::Headers headers;
            if (!recorded.pragma.empty())
                headers.emplace("Pragma", recorded.pragma);
            // target keeps any query string that path would drop.
            const std::string& target = request.target; // as the client sent it
            const httplib::Result passed =
                request.method == "GET" ? client.Get(target.c_str(), headers)
                                        : client.Post(target.c_str(), headers, request.body, "application/json");
            // A failed forward, such as upstream down or timed out, closes the client's connection
            // unanswered.
            if (passed) {
                answer.status = passed->status;
                answer.body = passed->body;
                answer.pragma = passed->get_header_value("Pragma");
            } else {
                answer.ending = ScriptedAnswer::Ending::CloseWithoutAnswer;
            }
        }

        // The predicate checks only m_stopping, so unrelated notifications do not end the delay;
        // the destructor's notify_all cuts it short.
        if (answer.delayMs > 0) {
            std::unique_lock lock(m_mutex);
            m_changed.wait_for(lock, std::chrono::milliseconds(answer.delayMs), [this] { return m_stopping; });
        }
        switch (answer.ending) {
        case ScriptedAnswer::Ending::Complete:
            response.status = answer.status;
            if (!answer.pragma.empty())
                response.set_header("Pragma", answer.pragma);
            response.set_content(answer.body, answer.contentType.c_str());
            break;
        // The announced length is the full body, but only half is written before the provider
        // returns false and the connection is dropped. A 14-byte body sends 7 bytes. The
        // shared_ptr keeps the body alive after the handler returns.
        case ScriptedAnswer::Ending::CloseMidAnswer: {
            auto body = std::make_shared<std::string>(answer.body);
            response.status = answer.status;
            response.set_content_provider(body->size(), answer.contentType.c_str(),
                                          [body](size_t, size_t, httplib::DataSink& sink) {
                                              sink.write(body->data(), body->size() / 2);
                                              return false;  // abandons the answer half-way
                                          });
            break;
        }
        case ScriptedAnswer::Ending::CloseWithoutAnswer:
            // The response is left empty; the client sees its connection closed after sending the
            // request.
            CloseServerSide(m_port, request.remote_port);
            break;
        case ScriptedAnswer::Ending::Endless:
        case ScriptedAnswer::Ending::Huge: {
            // Spaces are valid JSON padding: the answer stays well-formed as far as it goes.
            auto block = std::make_shared<std::string>("{\"result\":[" + std::string(1 << 20, ' '));
            // sent is shared so that the count survives between provider calls.
            auto sent = std::make_shared<size_t>(0);
            auto provide = [block, sent](size_t, httplib::DataSink& sink) {
                *sent += block->size();
                // The count is raised before writing, so writing stops just under 3 GiB: the
                // 3072nd block of 1,048,587 bytes is never sent. It also stops as soon as the
                // client stops reading.
                return *sent < (size_t(3) << 30) && sink.write(block->data(), block->size());
            };
            response.status = 200;
            // Endless sends chunks with no length; Huge announces 2 GiB and ignores the offset it
            // is given.
            if (answer.ending == ScriptedAnswer::Ending::Endless)
                response.set_chunked_content_provider(answer.contentType.c_str(), provide);
            else
                response.set_content_provider(size_t(2) << 30, answer.contentType.c_str(),
                                              [provide](size_t offset, size_t, httplib::DataSink& sink) {
                                                  return provide(offset, sink);
                                              });
            break;
        }
        }
    };
    // The ".*" pattern routes every POST and GET path to the same handler.
    m_server->Post(".*", handle);
    m_server->Get(".*", handle);

    // Port 0 lets the system choose. A requested port that cannot be bound becomes -1, and then
    // the constructor throws.
    m_port = port == 0 ? m_server->bind_to_any_port("127.0.0.1") : (m_server->bind_to_port("127.0.0.1", port) ? port : -1);
    if (m_port <= 0)
        throw std::runtime_error("the recording server could not bind to 127.0.0.1");
    // Binding first means port() is known before the accept loop starts.
    m_thread = std::thread([this] { m_server->listen_after_bind(); });
    // Bounded wait until the accept loop runs.
    for (int i = 0; i < 2000 && !m_server->is_running(); ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
}

// m_stopping is raised and broadcast first, so held and delayed handlers return before stop()
// waits for them. Kept-alive connections are then shut down so the worker threads blocked on them
// end and join() returns.
RecordingServer::~RecordingServer()
{
    {
        std::lock_guard lock(m_mutex);
        m_stopping = true;
    }
    m_changed.notify_all();
    m_server->stop();
    // Clients keep their connections alive in their pools; the server does
    // not wait for them.
    CloseEveryServerSide(m_port);
    if (m_thread.joinable())
        m_thread.join();
}

void RecordingServer::enqueue(const std::string& key, ScriptedAnswer answer)
{
    {
        std::lock_guard lock(m_mutex);
        m_queued[normaliseKey(key)].push_back(std::move(answer));
    }
    // Wakes held requests, whose wait ends once their key's queue is non-empty.
    m_changed.notify_all();
}

// No notification: a held request takes the new default only after its hold times out or is
// released.
void RecordingServer::setDefault(const std::string& key, ScriptedAnswer answer)
{
    std::lock_guard lock(m_mutex);
    m_defaults[normaliseKey(key)] = std::move(answer);
}

void RecordingServer::forwardTo(int upstreamPort)
{
    std::lock_guard lock(m_mutex);
    m_upstreamPort = upstreamPort;
}

void RecordingServer::setHold(const std::string& key, int holdMs)
{
    std::lock_guard lock(m_mutex);
    m_holds[normaliseKey(key)] = holdMs;
}

// Erasing the hold makes every waiting request's predicate true.
void RecordingServer::release(const std::string& key)
{
    std::lock_guard lock(m_mutex);
    m_holds.erase(normaliseKey(key));
    m_changed.notify_all();
}

std::size_t RecordingServer::held(const std::string& key) const
{
    std::lock_guard lock(m_mutex);
    const auto found = m_held.find(normaliseKey(key));
    return found == m_held.end() ? 0 : found->second;
}

// The request is recorded and broadcast first, so waitForRequests sees it even while it is held.
// The answer then comes from the queue, the default, forwarding, the echo, or a plain 200 with
// {"result":[]}.
ScriptedAnswer RecordingServer::answerFor(const RecordedRequest& request)
{
    std::unique_lock lock(m_mutex);
    m_requests.push_back(request);
    m_changed.notify_all();

    // operator[] creates an empty queue for a key seen for the first time.
    auto& queue = m_queued[request.key];
    // m_held counts the waiting requests for held(). wait_for releases the mutex so that enqueue
    // and release can run.
    if (queue.empty() && m_holds.count(request.key)) {
        ++m_held[request.key];
        m_changed.wait_for(lock, std::chrono::milliseconds(m_holds[request.key]), [&] {
            return m_stopping || !m_queued[request.key].empty() || !m_holds.count(request.key);
        });
        --m_held[request.key];
    }
    auto& ready = m_queued[request.key];
    if (!ready.empty()) {
        ScriptedAnswer answer = std::move(ready.front());
        ready.pop_front();
        return answer;
    }
    if (auto found = m_defaults.find(request.key); found != m_defaults.end())
        return found->second;
    // Forwarding comes before the echo, so with an upstream set, EchoString goes to the real
    // server too.
    if (m_upstreamPort) {
        ScriptedAnswer forwarded;
        forwarded.forward = true;
        return forwarded;
    }
    if (request.key == "TServerMethods1/EchoString")
        return ScriptedAnswer::Json(EchoBody(request.body));
    return ScriptedAnswer{};
}

std::vector<RecordedRequest> RecordingServer::requests() const
{
    std::lock_guard lock(m_mutex);
    return m_requests;
}

// Filters a copy taken under the lock, comparing with the normalised key.
std::vector<RecordedRequest> RecordingServer::requests(const std::string& key) const
{
    const std::string wanted = normaliseKey(key);
    std::vector<RecordedRequest> matching;
    for (const auto& request : requests())
        if (request.key == wanted)
            matching.push_back(request);
    return matching;
}

// Returns false if fewer than count requests for the key have arrived when the limit runs out.
// Each recorded request notifies, so the count is checked again.
bool RecordingServer::waitForRequests(const std::string& key, std::size_t count,
                                      std::chrono::milliseconds limit) const
{
    const std::string wanted = normaliseKey(key);
    std::unique_lock lock(m_mutex);
    return m_changed.wait_for(lock, limit, [&] {
        std::size_t seen = 0;
        for (const auto& request : m_requests)
            seen += request.key == wanted ? 1 : 0;
        return seen >= count;
    });
}

// The port is chosen by binding to port 0, then the socket is closed. It stays free only until
// something else takes it.
int UnusedPort()
{
    const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    address.sin_port = 0;
    if (fd < 0 || ::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0)
        throw std::runtime_error("no free port on 127.0.0.1");
    const int port = LocalPort(fd);
    ::close(fd);
    return port;
}

SilentPeer::SilentPeer()
{
    m_socket = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    // With a backlog of 16, the kernel completes connects without accept ever being called, so
    // clients connect and then wait forever.
    if (m_socket < 0 || ::bind(m_socket, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0
        || ::listen(m_socket, 16) != 0)
        throw std::runtime_error("the silent peer could not listen on 127.0.0.1");
    m_port = LocalPort(m_socket);
}

// Closing the listening socket is the only clean-up; nothing else is held.
SilentPeer::~SilentPeer()
{
    if (m_socket >= 0)
        ::close(m_socket);
}

} // namespace testsupport
