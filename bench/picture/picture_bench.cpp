// Decoding a JPEG of about 1 MB through the picture layer (format recognised
// by content, a QImage made for it) against the raw TurboJPEG call on the
// same bytes into a buffer made once.
#include "platform/picture/picture.h"

#include <QBuffer>
#include <QGuiApplication>
#include <QImage>

#include <benchmark/benchmark.h>
#include <turbojpeg.h>

#include <chrono>
#include <vector>

namespace {

// A photograph-like picture: smooth areas with fine detail, about 1 MB as JPEG.
QByteArray PictureOfAboutOneMegabyte()
{
    // The channels vary with x, y and their products, so at quality 92 the JPEG keeps much detail.
    // The encoded size is not checked; the MB counter reports the actual size.
    QImage image(1600, 1200, QImage::Format_RGB32);
    for (int y = 0; y < image.height(); ++y) {
        auto* line = reinterpret_cast<QRgb*>(image.scanLine(y));
        for (int x = 0; x < image.width(); ++x)
            line[x] = qRgb((x / 7 + y / 5) % 256, (x * y / 97) % 256, ((x ^ y) * 3) % 256);
    }
    QByteArray jpeg;
    QBuffer buffer(&jpeg);
    buffer.open(QIODevice::WriteOnly);
    // Written by Qt's JPEG image writer, which needs the QGuiApplication made in main.
    image.save(&buffer, "JPG", 92);
    return jpeg;
}

const QByteArray& Jpeg()
{
    // Encoded once on first use and shared by every benchmark, so the encoding stays outside the
    // timed loops.
    static const QByteArray jpeg = PictureOfAboutOneMegabyte();
    return jpeg;
}

// Keeps one TurboJPEG handle and one pixel buffer across calls, so after the first decode the raw
// side makes no allocation for pictures of the same size.
struct RawDecoder {
    tjhandle handle = tjInitDecompress();
    std::vector<unsigned char> pixels;
    ~RawDecoder() { tjDestroy(handle); }

    void decode(const QByteArray& jpeg)
    {
        int width = 0, height = 0, subsampling = 0, colorspace = 0;
        const auto* data = reinterpret_cast<const unsigned char*>(jpeg.constData());
        tjDecompressHeader3(handle, data, static_cast<unsigned long>(jpeg.size()), &width, &height, &subsampling,
                            &colorspace);
        // Four bytes a pixel, matching TJPF_BGRX. Resizing to an unchanged size does not
        // reallocate.
        pixels.resize(size_t(width) * size_t(height) * 4);
        tjDecompress2(handle, data, static_cast<unsigned long>(jpeg.size()), pixels.data(), width, width * 4, height,
                      TJPF_BGRX, 0);
    }
};

void BM_RawTurboJpeg(benchmark::State& state)
{
    RawDecoder raw;
    for (auto _ : state) {
        raw.decode(Jpeg());
        // Passing the buffer to DoNotOptimize stops the decode from being dropped as unused.
        benchmark::DoNotOptimize(raw.pixels.data());
    }
    state.counters["MB"] = double(Jpeg().size()) / 1e6;
}

void BM_PictureLayer(benchmark::State& state)
{
    for (auto _ : state)
        benchmark::DoNotOptimize(picture::Decode(Jpeg()));
}

// Both decodes are timed in each iteration with their own clock, so the ratio compares them under
// the same conditions; a ratio above 1 means the layer is slower. MinTime of 2 s gives enough
// iterations.
void BM_PictureLayerAgainstRaw(benchmark::State& state)
{
    using Clock = std::chrono::steady_clock;
    RawDecoder raw;
    double rawSeconds = 0, layerSeconds = 0;
    for (auto _ : state) {
        const auto t0 = Clock::now();
        raw.decode(Jpeg());
        benchmark::DoNotOptimize(raw.pixels.data());
        const auto t1 = Clock::now();
        benchmark::DoNotOptimize(picture::Decode(Jpeg()));
        const auto t2 = Clock::now();
        rawSeconds += std::chrono::duration<double>(t1 - t0).count();
        layerSeconds += std::chrono::duration<double>(t2 - t1).count();
    }
    // Example: 2.0 s raw and 3.0 s layer over 100 iterations give raw_ms 20, layer_ms 30 and ratio
    // 1.5.
    const double n = double(state.iterations());
    state.counters["MB"] = double(Jpeg().size()) / 1e6;
    state.counters["raw_ms"] = rawSeconds * 1000 / n;
    state.counters["layer_ms"] = layerSeconds * 1000 / n;
    state.counters["ratio"] = layerSeconds / rawSeconds;
}

} // namespace

BENCHMARK(BM_RawTurboJpeg)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PictureLayer)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PictureLayerAgainstRaw)->Unit(benchmark::kMillisecond)->MinTime(2.0);

int main(int argc, char** argv)
{
    QGuiApplication app(argc, argv); // QImage's JPEG writer makes the test picture
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
