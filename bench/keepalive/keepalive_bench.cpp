// Calls per second to the reference server (EchoString through the client's
// own connection and proxy): on one kept-alive connection, over TLS and plain,
// against the same calls each on a connection of its own (with TLS, each a
// handshake of its own).
#include "platform/dsclient/dsconnection.h"
#include "server/servermethodsclient.h"
#include "support/referenceserver.h"

#include <benchmark/benchmark.h>

#include <memory>

namespace {

using Transport = testsupport::ReferenceServer::Transport;

testsupport::ReferenceServer& Server(Transport transport)
{
    static testsupport::ReferenceServer tls(Transport::Tls);
    static testsupport::ReferenceServer plain(Transport::Plain);
    return transport == Transport::Tls ? tls : plain;
}

// A connection with a pool of its own: its first call opens a connection.
std::unique_ptr<dsclient::DSConnection> NewConnection(Transport transport)
{
    auto connection = std::make_unique<dsclient::DSConnection>();
    connection->setHostName(QStringLiteral("127.0.0.1"));
    connection->setPort(QString::number(Server(transport).port()));
    connection->setEncrypted(transport == Transport::Tls);
    return connection;
}

void Report(benchmark::State& state)
{
    state.counters["calls_per_second"] = benchmark::Counter(double(state.iterations()), benchmark::Counter::kIsRate);
}

void EchoOnOneKeptAliveConnection(benchmark::State& state, Transport transport)
{
    auto connection = NewConnection(transport);
    ServerMethodsClient proxy(*connection);
    for (auto _ : state)
        benchmark::DoNotOptimize(proxy.EchoString(QStringLiteral("Merhaba")));
    Report(state);
}

void EchoOnAFreshConnectionEach(benchmark::State& state, Transport transport)
{
    for (auto _ : state) {
        auto connection = NewConnection(transport);
        ServerMethodsClient proxy(*connection);
        benchmark::DoNotOptimize(proxy.EchoString(QStringLiteral("Merhaba")));
    }
    Report(state);
}

void BM_EchoOnOneKeptAliveConnection_Tls(benchmark::State& state) { EchoOnOneKeptAliveConnection(state, Transport::Tls); }
void BM_EchoOnOneKeptAliveConnection_Plain(benchmark::State& state) { EchoOnOneKeptAliveConnection(state, Transport::Plain); }
void BM_EchoOnAFreshConnectionEach_Tls(benchmark::State& state) { EchoOnAFreshConnectionEach(state, Transport::Tls); }
void BM_EchoOnAFreshConnectionEach_Plain(benchmark::State& state) { EchoOnAFreshConnectionEach(state, Transport::Plain); }

} // namespace

BENCHMARK(BM_EchoOnOneKeptAliveConnection_Tls)->MinTime(3.0)->UseRealTime();
BENCHMARK(BM_EchoOnOneKeptAliveConnection_Plain)->MinTime(3.0)->UseRealTime();
BENCHMARK(BM_EchoOnAFreshConnectionEach_Tls)->MinTime(3.0)->UseRealTime();
BENCHMARK(BM_EchoOnAFreshConnectionEach_Plain)->MinTime(3.0)->UseRealTime();
