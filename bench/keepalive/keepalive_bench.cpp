// Calls per second of one kept-alive connection to the reference server
// (EchoString through the client's own connection and proxy), against the
// same calls each on a connection of its own.
#include "platform/dsclient/dsconnection.h"
#include "server/proxim.h"
#include "support/referenceserver.h"

#include <benchmark/benchmark.h>

#include <memory>

namespace {

testsupport::ReferenceServer& Server()
{
    static testsupport::ReferenceServer server;
    return server;
}

std::unique_ptr<dsclient::DSConnection> ConnectionToServer()
{
    auto connection = std::make_unique<dsclient::DSConnection>();
    connection->setHostName(QStringLiteral("127.0.0.1"));
    connection->setPort(QString::number(Server().port()));
    return connection;
}

void Report(benchmark::State& state)
{
    state.counters["calls_per_second"] = benchmark::Counter(double(state.iterations()), benchmark::Counter::kIsRate);
}

void BM_EchoOnOneKeptAliveConnection(benchmark::State& state)
{
    auto connection = ConnectionToServer();
    connection->open();
    TServerMethods1Client proxy(*connection);
    for (auto _ : state)
        benchmark::DoNotOptimize(proxy.EchoString(QStringLiteral("Merhaba")));
    Report(state);
}

void BM_EchoOnAFreshConnectionEach(benchmark::State& state)
{
    const auto model = ConnectionToServer();
    for (auto _ : state) {
        auto connection = model->clone();
        connection->open();
        TServerMethods1Client proxy(*connection);
        benchmark::DoNotOptimize(proxy.EchoString(QStringLiteral("Merhaba")));
        connection->close();
    }
    Report(state);
}

} // namespace

BENCHMARK(BM_EchoOnOneKeptAliveConnection)->MinTime(3.0)->UseRealTime();
BENCHMARK(BM_EchoOnAFreshConnectionEach)->MinTime(3.0)->UseRealTime();
