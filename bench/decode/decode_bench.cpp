// Decoding a large stock packet into a dataset, against simdjson's own parse and
// walk of the same bytes (every value touched). BM_DecodeAgainstRawParse reports
// the ratio of the two, measured in the same iterations: with parsers kept
// between calls (ratio), and each with a parser of its own, as an answer is
// decoded (fresh_ratio). BM_LoadedRowMemory: what a loaded row keeps in memory
// against its JSON bytes.
#include "stocktable.h"

#include "platform/dataset/clientdataset.h"
#include "platform/dsclient/tablecodec.h"

#include <benchmark/benchmark.h>

#include <QFile>

#include <chrono>
#include <malloc.h>

namespace {

constexpr int kRows = 100000;

// The packet as an answer holds it: with room after its end for the parsers'
// reading ahead, so neither copies it.
const std::string& packet()
{
    static const std::string text = [] {
        std::string t = dsclient::encodeTable(makeStockTable(kRows));
        t.reserve(t.size() + simdjson::SIMDJSON_PADDING);
        return t;
    }();
    return text;
}

int packetColumns()
{
    return makeStockTable(1).fieldCount();
}

// What any consumer of the bytes must do at least: parse, then visit every value.
size_t rawParseAndWalk(simdjson::dom::parser& parser, const std::string& text)
{
    simdjson::dom::element root = parser.parse(text);
    size_t touched = 0;
    for (auto field : root.get_object()) {
        for (simdjson::dom::element v : field.value.get_array()) {
            switch (v.type()) {
            case simdjson::dom::element_type::INT64: touched += size_t(int64_t(v)); break;
            case simdjson::dom::element_type::DOUBLE: touched += size_t(double(v)); break;
            case simdjson::dom::element_type::STRING: touched += std::string_view(v).size(); break;
            case simdjson::dom::element_type::BOOL: touched += bool(v); break;
            case simdjson::dom::element_type::ARRAY: touched += v.get_array().size(); break;
            default: ++touched; break;
            }
        }
    }
    return touched;
}

void BM_RawParseAndWalk(benchmark::State& state)
{
    const std::string& text = packet();
    simdjson::dom::parser parser;
    for (auto _ : state)
        benchmark::DoNotOptimize(rawParseAndWalk(parser, text));
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(text.size()));
}

void BM_DecodeIntoDataSet(benchmark::State& state)
{
    const std::string& text = packet();
    ClientDataSet ds;
    for (auto _ : state) {
        ds.setData(dsclient::decodeTable(text, text.capacity()));
        benchmark::DoNotOptimize(ds.recordCount());
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(text.size()));
}

// With a parser kept between calls by the caller.
void BM_DecodeElementIntoDataSet(benchmark::State& state)
{
    const std::string& text = packet();
    simdjson::ondemand::parser parser;
    ClientDataSet ds;
    for (auto _ : state) {
        ds.setData(dsclient::decodeTable(text, text.capacity(), parser));
        benchmark::DoNotOptimize(ds.recordCount());
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(text.size()));
}

void BM_DecodeAgainstRawParse(benchmark::State& state)
{
    using Clock = std::chrono::steady_clock;
    const std::string& text = packet();
    simdjson::dom::parser rawParser;
    simdjson::ondemand::parser decodeParser;
    ClientDataSet ds;
    double raw = 0, kept = 0, fresh = 0, rawFresh = 0;
    for (auto _ : state) {
        const auto t0 = Clock::now();
        benchmark::DoNotOptimize(rawParseAndWalk(rawParser, text));
        const auto t1 = Clock::now();
        ds.setData(dsclient::decodeTable(text, text.capacity(), decodeParser));
        const auto t2 = Clock::now();
        ds.setData(dsclient::decodeTable(text, text.capacity())); // a parser of its own
        const auto t3 = Clock::now();
        {
            simdjson::dom::parser freshParser; // as an answer is parsed: a parser of its own
            benchmark::DoNotOptimize(rawParseAndWalk(freshParser, text));
        }
        const auto t4 = Clock::now();
        raw += std::chrono::duration<double>(t1 - t0).count();
        kept += std::chrono::duration<double>(t2 - t1).count();
        fresh += std::chrono::duration<double>(t3 - t2).count();
        rawFresh += std::chrono::duration<double>(t4 - t3).count();
    }
    const double n = double(state.iterations());
    state.counters["MB"] = double(text.size()) / 1e6;
    state.counters["raw_ms"] = raw * 1000 / n;
    state.counters["decode_ms"] = kept * 1000 / n;
    state.counters["ratio"] = kept / raw;
    state.counters["fresh_parser_ms"] = fresh * 1000 / n;
    state.counters["raw_fresh_parser_ms"] = rawFresh * 1000 / n;
    // Both with a parser of their own, as the client parses an answer.
    state.counters["fresh_ratio"] = fresh / rawFresh;
}

// The resident memory (kB) of this process now, freed memory given back first.
qint64 ResidentKB()
{
    malloc_trim(0);
    QFile status(QStringLiteral("/proc/self/status"));
    status.open(QIODevice::ReadOnly);
    for (const QByteArray& line : status.readAll().split('\n'))
        if (line.startsWith("VmRSS:"))
            return line.mid(6).trimmed().split(' ').first().toLongLong();
    return 0;
}

// What a loaded row keeps in memory against the bytes its JSON takes: the
// growth of the resident memory while the dataset holds the packet's rows
// (the parser gone), and the bytes its columns take.
void BM_LoadedRowMemory(benchmark::State& state)
{
    const std::string& text = packet();
    double resident = 0, stored = 0;
    for (auto _ : state) {
        const qint64 before = ResidentKB();
        auto ds = std::make_unique<ClientDataSet>();
        ds->setData(dsclient::decodeTable(text, text.capacity()));
        const qint64 after = ResidentKB();
        resident = double(after - before) * 1024;
        stored = 0;
        for (int c = 0; c < ds->data().fieldCount(); ++c)
            stored += double(ds->data().column(c).memoryBytes());
        ds.reset();
    }
    state.counters["rows"] = kRows;
    state.counters["columns"] = packetColumns();
    state.counters["json_bytes_per_row"] = double(text.size()) / kRows;
    state.counters["resident_bytes_per_row"] = resident / kRows;
    state.counters["resident_ratio"] = resident / double(text.size());
    state.counters["stored_ratio"] = stored / double(text.size());
}

void BM_Encode(benchmark::State& state)
{
    const DataTable table = makeStockTable(kRows);
    for (auto _ : state)
        benchmark::DoNotOptimize(dsclient::encodeTable(table).size());
}

} // namespace

BENCHMARK(BM_RawParseAndWalk)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DecodeIntoDataSet)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DecodeElementIntoDataSet)->Unit(benchmark::kMillisecond);
// Enough rounds that the first one's cold pages do not decide the ratio.
BENCHMARK(BM_DecodeAgainstRawParse)->Unit(benchmark::kMillisecond)->MinTime(3.0);
BENCHMARK(BM_LoadedRowMemory)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_Encode)->Unit(benchmark::kMillisecond);
BENCHMARK_MAIN();
