// A full load of the home content in the real main window (in the program's
// own look) against a server that answers every call only after a while, with
// banners of real size: the longest time the main thread could not react
// while a load ran (median and worst of the loads), beside the same window
// left alone for as long, and the load's time against the server's waiting.
#include "stallprobe.h"

#include "app/mainwindow.h"
#include "app/visualstyle.h"
#include "content/homecontent.h"
#include "platform/dsclient/tablecodec.h"
#include "platform/dataset/datatable.h"

#include <benchmark/benchmark.h>
#include <httplib.h>

#include <QApplication>
#include <QBuffer>
#include <QEventLoop>
#include <QFile>
#include <QImage>
#include <QTimer>

#include <chrono>
#include <algorithm>
#include <thread>
#include <vector>

namespace {

constexpr int kAnswerDelayMs = 100;
constexpr int kContentCalls = 6; // scrolling text, three banners, advertisement count, badges

std::string BannerAnswer(const QByteArray& bytes)
{
    return "{\"result\":[" + std::to_string(bytes.size()) + ",\"" + bytes.toBase64().toStdString() + "\"]}";
}

std::string BadgeAnswer()
{
    DataTable table;
    for (const char* name : {"SEPET", "YENI", "KAMPANYA", "DUYURU"})
        table.addField({QString::fromLatin1(name), FieldType::Int32});
    table.addField({QStringLiteral("BAKIYE"), FieldType::Double});
    const QVariantList row{3, 184, 218, 4, 94.0};
    for (int c = 0; c < row.size(); ++c)
        table.column(c).appendValue(row[c]);
    return "{\"result\":[" + dsclient::encodeTable(table) + "]}";
}

// Every content call is answered after kAnswerDelayMs; opening a connection is not.
class SlowContentServer {
public:
    SlowContentServer()
    {
        QFile gif(QStringLiteral(":/pictures/banner.gif"));
        gif.open(QIODevice::ReadOnly);
        const QByteArray header = gif.readAll();
        QByteArray bmp;
        QBuffer buffer(&bmp);
        buffer.open(QIODevice::WriteOnly);
        QImage(1600, 100, QImage::Format_RGB888).save(&buffer, "BMP");

        answer("KayanYaziGetir", "{\"result\":[\"<b>Velkora</b> ile aynı gün kargo\"]}");
        answer("BannerResimVer", BannerAnswer(header));
        answer("BannerResimVer2", BannerAnswer(header));
        answer("BannerResimVer3", BannerAnswer(bmp));
        answer("AcilisReklamAdet", "{\"result\":[0]}");
        answer("BalonGetir", BadgeAnswer());
        m_server.Post("/datasnap/rest/TServerMethods1/EchoString", [](const httplib::Request&, httplib::Response& res) {
            res.set_content("{\"result\":[\"ping\"]}", "application/json");
        });
        m_port = m_server.bind_to_any_port("127.0.0.1");
        m_thread = std::thread([this] { m_server.listen_after_bind(); });
        while (!m_server.is_running())
            std::this_thread::yield();
        m_bannerBytes = 2 * header.size() + bmp.size();
    }
    ~SlowContentServer()
    {
        m_server.stop();
        m_thread.join();
    }
    int port() const { return m_port; }
    qint64 bannerBytes() const { return m_bannerBytes; }

private:
    void answer(const char* method, std::string body)
    {
        m_server.Post(std::string("/datasnap/rest/TServerMethods1/") + method,
                      [body = std::move(body)](const httplib::Request&, httplib::Response& res) {
                          std::this_thread::sleep_for(std::chrono::milliseconds(kAnswerDelayMs));
                          res.set_content(body, "application/json");
                      });
    }

    httplib::Server m_server;
    std::thread m_thread;
    int m_port = 0;
    qint64 m_bannerBytes = 0;
};

void BM_HomeContentLoadAgainstASlowServer(benchmark::State& state)
{
    using Clock = std::chrono::steady_clock;
    SlowContentServer server;
    // The program's own look, as the user sees it.
    ApplyVisualStyle(QStringLiteral("velkora"));
    MainWindow window;
    window.session().connection().setHostName(QStringLiteral("127.0.0.1"));
    window.session().connection().setPort(QString::number(server.port()));
    window.setWindowState(Qt::WindowNoState);
    window.resize(1366, 768);
    window.show();
    HomeContent* home = window.homeContent();
    // The first paint of the whole window is not part of any load.
    {
        QEventLoop settle;
        QTimer::singleShot(1000, &settle, &QEventLoop::quit);
        settle.exec();
    }

    // The same window left alone as long as a load takes: what painting and
    // the running banners cost the main thread without any load.
    qint64 idleStall = 0;
    {
        StallProbe probe;
        probe.start();
        QEventLoop idle;
        QTimer::singleShot(kContentCalls * kAnswerDelayMs + 200, &idle, &QEventLoop::quit);
        idle.exec();
        probe.stop();
        idleStall = probe.longestMs();
    }

    double seconds = 0;
    std::vector<qint64> stalls;
    for (auto _ : state) {
        QEventLoop loop;
        auto done = QObject::connect(home, &HomeContent::loadFinished, &loop, &QEventLoop::quit);
        StallProbe probe;
        probe.start();
        const auto t0 = Clock::now();
        home->load();
        loop.exec();
        window.repaint();
        const auto t1 = Clock::now();
        probe.stop();
        QObject::disconnect(done);
        stalls.push_back(probe.longestMs());
        seconds += std::chrono::duration<double>(t1 - t0).count();
    }
    const double n = double(state.iterations());
    state.counters["load_ms"] = seconds * 1000 / n;
    state.counters["server_wait_ms"] = double(kContentCalls * kAnswerDelayMs);
    state.counters["banner_MB"] = double(server.bannerBytes()) / 1e6;
    std::sort(stalls.begin(), stalls.end());
    state.counters["median_stall_ms"] = double(stalls[stalls.size() / 2]);
    state.counters["longest_stall_ms"] = double(stalls.back());
    state.counters["idle_stall_ms"] = double(idleStall);
}

} // namespace

BENCHMARK(BM_HomeContentLoadAgainstASlowServer)->Unit(benchmark::kMillisecond)->Iterations(15);
