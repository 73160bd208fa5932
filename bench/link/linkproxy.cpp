/*
 * Relays TCP connections accepted on a loopback port to a server on another loopback port, pacing
 * each direction to a bit rate and adding a one-way delay. The constructor opens the listener and
 * starts an accept thread. Each accepted client gets its own upstream socket and a Connection
 * holding two Lanes, client to server and server to client. Each Lane has a reader thread that
 * stamps chunks with a due time from its side's Direction, and a writer thread that sends each
 * chunk when it is due. The two Directions are shared by all connections, so simultaneous
 * connections queue behind one another on the same simulated link.
 */
#include "linkproxy.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <sys/socket.h>
#include <unistd.h>

#include <condition_variable>
#include <deque>
#include <stdexcept>
#include <string>

namespace {

using Clock = std::chrono::steady_clock;

int listenOnLoopback(int* port)
{
    const int s = ::socket(AF_INET, SOCK_STREAM, 0);
    const int yes = 1;
    ::setsockopt(s, SOL_SOCKET, SO_REUSEADDR, &yes, sizeof yes);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    if (::bind(s, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 || ::listen(s, 64) != 0)
        throw std::runtime_error("the link cannot listen");
    socklen_t length = sizeof address;
    ::getsockname(s, reinterpret_cast<sockaddr*>(&address), &length);
    *port = ntohs(address.sin_port);
    return s;
}

// Returns -1 rather than throwing, so the accept loop can drop just that client. TCP_NODELAY stops
// small writes from being held back, which would add delay on top of the simulated one.
int connectToLoopback(int port)
{
    const int s = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    address.sin_port = htons(std::uint16_t(port));
    if (::connect(s, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0) {
        ::close(s);
        return -1;
    }
    const int yes = 1;
    ::setsockopt(s, IPPROTO_TCP, TCP_NODELAY, &yes, sizeof yes);
    return s;
}

} // namespace

// One direction of the link, shared by every connection: it carries one
// chunk at a time at its bit rate.
struct LinkProxy::Direction {
    // Set by the LinkProxy constructor from the LinkShape before the acceptor starts, so before
    // any Lane can call carry.
    double bitsPerSecond;
    std::mutex mutex;
    // The moment the link finishes the last chunk it took. It starts at the clock's epoch, so the
    // first chunk departs at its ready time.
    Clock::time_point free{};

    // When a chunk of n bytes that is ready at `ready` has crossed the link
    // (before the one-way delay).
    Clock::time_point carry(Clock::time_point ready, std::size_t n)
    {
        std::lock_guard lock(mutex);
        // Example at 2e6 bit/s: a 16384-byte chunk takes 16384*8/2e6 = 65.5 ms. If free is 10 ms
        // after ready, the chunk departs then and free moves to 75.5 ms after ready. The lock
        // makes chunks of all connections in this direction take turns.
        const Clock::time_point departs = std::max(ready, free);
        free = departs + std::chrono::duration_cast<Clock::duration>(
                             std::chrono::duration<double>(double(n) * 8.0 / bitsPerSecond));
        return free;
    }
};

namespace {

// One direction of one connection: what the reader took off one socket waits
// in the queue until the link has carried it, then the writer hands it on.
class Lane {
public:
    // The threads start in the body, after every member they use, including the queue and mutex,
    // has been constructed. firstDelay postpones when anything read counts as ready.
    Lane(int from, int to, LinkProxy::Direction& link, std::chrono::milliseconds oneWay, Clock::duration firstDelay,
         std::atomic<std::uint64_t>& bytes)
        : m_from(from), m_to(to), m_link(link), m_oneWay(oneWay), m_firstDelay(firstDelay), m_bytes(bytes)
    {
        m_reader = std::thread([this] { read(); });
        m_writer = std::thread([this] { write(); });
    }
    // stop comes before join because the reader may be blocked in recv and the writer in a wait,
    // and only stop wakes them.
    ~Lane()
    {
        stop();
        m_reader.join();
        m_writer.join();
    }
    // The flag is set under the mutex so the writer cannot miss the notify between checking its
    // predicate and waiting. Shutting the read side makes a blocked recv return 0, which ends the
    // reader.
    void stop()
    {
        {
            std::lock_guard lock(m_mutex);
            m_stopping = true;
        }
        m_changed.notify_all();
        ::shutdown(m_from, SHUT_RD);
    }

private:
    // Chunks are queued in read order with non-decreasing due times, so the writer only ever waits
    // on the front one.
    struct Chunk {
        std::string bytes; // empty: the end of the stream
        Clock::time_point due;
    };

    void read()
    {
        char buffer[16 * 1024];
        // Nothing counts as ready before opened. For the upstream lane that is two one-way delays
        // after the lane starts.
        const Clock::time_point opened = Clock::now() + m_firstDelay;
        Clock::time_point lastDue{};
        for (;;) {
            // 0 means end of stream, including after stop's shutdown; below 0 is an error. Both
            // become an empty end chunk.
            const ssize_t n = ::recv(m_from, buffer, sizeof buffer, 0);
            const Clock::time_point ready = std::max(Clock::now(), opened);
            Chunk chunk;
            if (n > 0) {
                m_bytes += std::uint64_t(n);
                chunk.bytes.assign(buffer, size_t(n));
                // It leaves when the link is free, takes its serialisation
                // time, then travels the one-way delay.
                chunk.due = std::max(lastDue, m_link.carry(ready, size_t(n)) + m_oneWay);
            } else {
                // The end chunk takes no link time but still waits the delay and trails every
                // earlier chunk, so the write side is shut only after all data has gone out.
                chunk.due = std::max(lastDue, ready + m_oneWay);
            }
            // Keeps due times non-decreasing even when the end chunk's ready plus delay falls
            // before the last data chunk's due time.
            lastDue = chunk.due;
            {
                std::lock_guard lock(m_mutex);
                m_queue.push_back(std::move(chunk));
            }
            m_changed.notify_all();
            if (n <= 0)
                return;
        }
    }

    void write()
    {
        for (;;) {
            Chunk chunk;
            {
                std::unique_lock lock(m_mutex);
                // The wait returns with an empty queue only when stopping, which ends the writer.
                m_changed.wait(lock, [this] { return m_stopping || !m_queue.empty(); });
                if (m_queue.empty())
                    return;
                const Clock::time_point due = m_queue.front().due;
                // Returns true if stopping became true, ending the writer even with chunks still
                // queued. False means due has passed; the front is still the same chunk because
                // only this thread pops.
                if (m_changed.wait_until(lock, due, [this] { return m_stopping; }))
                    return;
                chunk = std::move(m_queue.front());
                m_queue.pop_front();
            }
            // The empty chunk forwards end of stream as a half-close, so the other lane keeps
            // running until its own end.
            if (chunk.bytes.empty()) {
                ::shutdown(m_to, SHUT_WR);
                return;
            }
            size_t sent = 0;
            while (sent < chunk.bytes.size()) {
                // MSG_NOSIGNAL turns a closed peer into an error return instead of SIGPIPE; the
                // loop sends the rest after a partial send.
                const ssize_t n = ::send(m_to, chunk.bytes.data() + sent, chunk.bytes.size() - sent, MSG_NOSIGNAL);
                // Shutting the source's read side makes the reader see end of stream and stop
                // queuing.
                if (n <= 0) {
                    ::shutdown(m_from, SHUT_RD);
                    return;
                }
                sent += size_t(n);
            }
        }
    }

    int m_from;
    int m_to;
    // Shared with every lane in the same direction and owned by LinkProxy, whose destructor clears
    // the connections before its Directions are destroyed.
    LinkProxy::Direction& m_link;
    std::chrono::milliseconds m_oneWay;
    Clock::duration m_firstDelay;
    std::atomic<std::uint64_t>& m_bytes;
    std::mutex m_mutex;
    std::condition_variable m_changed;
    std::deque<Chunk> m_queue;
    // Guarded by m_mutex and read by both wait predicates.
    bool m_stopping = false;
    std::thread m_reader;
    std::thread m_writer;
};

} // namespace

struct LinkProxy::Connection {
    int client = -1;
    int server = -1;
    std::unique_ptr<Lane> up;
    std::unique_ptr<Lane> down;
    // Stops both lanes before destroying either, so the two pairs of threads wind down together.
    // The sockets are closed only after the resets have joined all four threads.
    ~Connection()
    {
        if (up)
            up->stop();
        if (down)
            down->stop();
        up.reset();
        down.reset();
        ::close(client);
        ::close(server);
    }
};

// m_up serves client-to-server traffic at the upload rate and m_down the reverse. The acceptor
// starts last, once the listener and both directions are ready.
LinkProxy::LinkProxy(int upstreamPort, LinkShape shape)
    : m_shape(shape), m_upstreamPort(upstreamPort), m_up(std::make_unique<Direction>()),
      m_down(std::make_unique<Direction>())
{
    m_up->bitsPerSecond = shape.upBitsPerSecond;
    m_down->bitsPerSecond = shape.downBitsPerSecond;
    m_listener = listenOnLoopback(&m_port);
    m_acceptor = std::thread([this] { acceptLoop(); });
}

// Setting m_stopping before shutting the listener lets acceptLoop treat the failing accept as the
// end. Connections are cleared only after the acceptor has joined, so none can be added meanwhile.
LinkProxy::~LinkProxy()
{
    m_stopping = true;
    ::shutdown(m_listener, SHUT_RDWR);
    ::close(m_listener);
    m_acceptor.join();
    std::lock_guard lock(m_mutex);
    m_connections.clear();
}

LinkProxy::Counters LinkProxy::counters() const
{
    // Each counter is loaded separately, so the three values need not come from the same instant.
    return {m_bytesUp.load(), m_bytesDown.load(), m_connectionCount.load()};
}

void LinkProxy::acceptLoop()
{
    for (;;) {
        const int client = ::accept(m_listener, nullptr, nullptr);
        // A failed accept while not stopping is simply retried.
        if (client < 0) {
            if (m_stopping)
                return;
            continue;
        }
        const int yes = 1;
        ::setsockopt(client, IPPROTO_TCP, TCP_NODELAY, &yes, sizeof yes);
        // If the server refuses, the client is closed and is not counted.
        const int server = connectToLoopback(m_upstreamPort);
        if (server < 0) {
            ::close(client);
            continue;
        }
        ++m_connectionCount;
        auto connection = std::make_shared<Connection>();
        connection->client = client;
        connection->server = server;
        // The handshake's round trip comes before the client's first byte.
        const auto handshake = std::chrono::duration_cast<Clock::duration>(2 * m_shape.oneWay);
        // Only the upstream lane waits for the handshake; the downstream one forwards whatever the
        // server sends as soon as it arrives. With a 50 ms one-way delay, the client's first byte
        // counts as ready 100 ms after accept and reaches the server at about 150 ms.
        connection->up = std::make_unique<Lane>(client, server, *m_up, m_shape.oneWay, handshake, m_bytesUp);
        connection->down = std::make_unique<Lane>(server, client, *m_down, m_shape.oneWay, Clock::duration::zero(),
                                                   m_bytesDown);
        std::lock_guard lock(m_mutex);
        // Connections stay in the list until the proxy is destroyed.
        m_connections.push_back(std::move(connection));
    }
}
