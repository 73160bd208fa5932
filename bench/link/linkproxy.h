#pragma once

#include <atomic>
#include <chrono>
#include <cstdint>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

// A dealer's internet link between the client and a server on this machine,
// in-process on loopback: every byte waits for the link's one-way delay, each
// direction carries only so many bits a second, and a new connection costs a
// round trip before its first byte goes (the TCP handshake). No root, no
// kernel module: a TCP relay with two paced queues per connection.
struct LinkShape {
    std::chrono::milliseconds oneWay{50};
    double downBitsPerSecond = 8e6; // server to client
    double upBitsPerSecond = 2e6;   // client to server
};

class LinkProxy {
public:
    LinkProxy(int upstreamPort, LinkShape shape);
    ~LinkProxy();
    LinkProxy(const LinkProxy&) = delete;
    LinkProxy& operator=(const LinkProxy&) = delete;

    int port() const { return m_port; }

    struct Counters {
        std::uint64_t bytesUp = 0;
        std::uint64_t bytesDown = 0;
        std::uint64_t connections = 0;
    };
    Counters counters() const;
    const LinkShape& shape() const { return m_shape; }

    struct Direction;

private:
    struct Connection;
    void acceptLoop();

    LinkShape m_shape;
    int m_upstreamPort;
    std::unique_ptr<Direction> m_up;
    std::unique_ptr<Direction> m_down;
    int m_listener = -1;
    int m_port = 0;
    std::atomic<bool> m_stopping{false};
    std::thread m_acceptor;
    std::mutex m_mutex;
    std::vector<std::shared_ptr<Connection>> m_connections;
    std::atomic<std::uint64_t> m_bytesUp{0};
    std::atomic<std::uint64_t> m_bytesDown{0};
    std::atomic<std::uint64_t> m_connectionCount{0};
};
