// From exec to the login window on screen: the program against a bare Qt
// window started the same way, in the same run (offscreen), with the peak
// memory and the threads of each at that moment.
#include <benchmark/benchmark.h>

#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

#include <algorithm>
#include <vector>

namespace {

// One start of a process: milliseconds until it reported its window, then its peak resident memory
// in MB and its thread count. All three stay zero if it never reported.
struct Start {
    double ms = 0;
    double peakMB = 0;
    int threads = 0;
};

// A field of /proc/PID/status ("VmHWM:   51234 kB").
qint64 StatusField(qint64 pid, const QByteArray& name)
{
    // Returns 0 if the file cannot be opened or the field is absent. Otherwise it cuts after the
    // colon, trims, and takes the text before the first space, giving 51234 in the example.
    QFile status(QStringLiteral("/proc/%1/status").arg(pid));
    if (!status.open(QIODevice::ReadOnly))
        return 0;
    for (const QByteArray& line : status.readAll().split('\n'))
        if (line.startsWith(name + ':'))
            return line.mid(name.size() + 1).trimmed().split(' ').first().toLongLong();
    return 0;
}

Start StartOnce(const QString& program, const QString& home)
{
    QProcess process;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    // The environment asks for the shown report on stdout, selects the offscreen platform, and
    // points config and data at the benchmark's temporary home.
    env.insert(QStringLiteral("VELKORA_REPORT_SHOWN"), QStringLiteral("1"));
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    env.insert(QStringLiteral("XDG_CONFIG_HOME"), home + QStringLiteral("/config"));
    env.insert(QStringLiteral("XDG_DATA_HOME"), home + QStringLiteral("/data"));
    process.setProcessEnvironment(env);
    process.setProcessChannelMode(QProcess::SeparateChannels);
    QElapsedTimer clock;
    clock.start();
    process.start(program, {});
    Start start;
    // Each wait allows 30 s for new output. A process that exits or stays silent ends the loop
    // with start still zero.
    while (process.waitForReadyRead(30000)) {
        if (process.readAllStandardOutput().contains("shown")) {
            start.ms = double(clock.nsecsElapsed()) / 1e6;
            // VmHWM is in kB: 51234 kB / 1024 is about 50.0 MB. It is read while the process is
            // still alive, before the kill.
            start.peakMB = double(StatusField(process.processId(), "VmHWM")) / 1024;
            start.threads = int(StatusField(process.processId(), "Threads"));
            break;
        }
    }
    process.kill();
    process.waitForFinished();
    return start;
}

double Median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    // Takes the upper middle element for an even count and returns 0 for an empty list. With 9
    // values it is the fifth smallest.
    return values.empty() ? 0 : values[values.size() / 2];
}

void BM_StartUpToTheLoginWindow(benchmark::State& state)
{
    // One temporary home serves both programs in every iteration, so later starts find what
    // earlier ones left there.
    QTemporaryDir home;
    std::vector<double> program, bare, programMB, bareMB, threads;
    for (auto _ : state) {
        const Start p = StartOnce(QStringLiteral(VELKORA_CLIENT_BINARY), home.path());
        const Start b = StartOnce(QStringLiteral(VELKORA_BARE_WINDOW_BINARY), home.path());
        if (p.ms == 0 || b.ms == 0) {
            state.SkipWithError("a window was never shown");
            return;
        }
        program.push_back(p.ms);
        bare.push_back(b.ms);
        programMB.push_back(p.peakMB);
        bareMB.push_back(b.peakMB);
        threads.push_back(p.threads);
    }
    state.counters["login_window_ms"] = Median(program);
    state.counters["bare_window_ms"] = Median(bare);
    state.counters["ratio"] = Median(program) / Median(bare);
    state.counters["login_peak_MB"] = Median(programMB);
    state.counters["bare_peak_MB"] = Median(bareMB);
    state.counters["memory_ratio"] = Median(programMB) / Median(bareMB);
    state.counters["login_threads"] = Median(threads);
}

} // namespace

// Nine iterations give each median an odd number of values.
BENCHMARK(BM_StartUpToTheLoginWindow)->Unit(benchmark::kMillisecond)->Iterations(9);
