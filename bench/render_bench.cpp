// SPDX-License-Identifier: GPL-3.0-or-later
// Milliseconds to compose one 1080 × 1920 frame (a moving photo with its
// title, caption and watermark) on one thread and on every thread, the
// conversion of a frame to YUV 4:2:0, and the once-per-photo preparation.
//
//   bench_render --benchmark_filter=Compose

#include <benchmark/benchmark.h>

#include <vips/vips8>

#include <filesystem>
#include <fstream>
#include <thread>

#include "base/files.h"
#include "catalog/style.h"
#include "media/process.h"
#include "media/vips.h"
#include "bench_pictures.h"
#include "compose/renderer.h"

namespace sorvida {
namespace {

// A 12-megapixel-like photo with detail everywhere, written once.
std::filesystem::path benchPhoto() {
    // The initializer runs on the first call only, and later calls return the same path. Every
    // benchmark calls this before its timed loop, so writing the picture is never part of a
    // measurement.
    static const std::filesystem::path file = [] {
        ensureVips();
        return bench::noisePhoto("sorvida-bench-photo.jpg", 4000, 3000);
    }();
    return file;
}

// Builds a complete job in memory. Every entry in `photos` is the same file, and captions are
// added in step so that each photo has one at its own index: with two photos, "Day 1 by the sea"
// and "Day 2 by the sea".
RenderJob benchJob(int photos) {
    RenderJob job;
    job.style = Style::named("travel");
    job.effect = VideoEffect::none;
    job.shape = Shape::vertical;
    for (int i = 0; i < photos; ++i) {
        job.photos.push_back(benchPhoto());
        job.captions.push_back("Day " + std::to_string(i + 1) + " by the sea");
    }
    auto tl = buildTimeline(photos, job.style, 0.5, Destination::instagramReel, Pace::normal);
    job.timeline = std::get<Timeline>(tl);
    job.title = "Summer in Lisbon";
    job.endLine = "See you next year";
    job.watermark = "@sorvida";
    return job;
}

void composeFrame(benchmark::State& state) {
    ThreadPool pool(static_cast<int>(state.range(0)));
    // The renderer is given a pointer to the pool, so the pool is declared first and destroyed
    // last.
    Renderer r(benchJob(1), &pool);
    // Inside the first photo, title and caption visible, no transition.
    const double t = 1.0;
    // One frame is composed before the clock runs, which keeps work needed only for the first
    // frame out of the figure.
    r.frameAt(t);
    for (auto _ : state) {
        benchmark::DoNotOptimize(&r.frameAt(t));
    }
    state.counters["threads"] = pool.threadCount();
}
// hardware_concurrency() may return 0 when the count is unknown, hence the floor of 1. Wall time
// is reported because the calling thread's CPU time would miss work done on the pool's other
// threads.
BENCHMARK(composeFrame)
    ->Arg(1)
    ->Arg(static_cast<int>(std::max(1u, std::thread::hardware_concurrency())))
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Name("Compose1080x1920");

void convertYuv(benchmark::State& state) {
    ThreadPool pool(static_cast<int>(state.range(0)));
    Renderer r(benchJob(1), &pool);
    // Composed once, outside the loop, so only the conversion is timed. The reference comes from
    // `r`, which has to stay alive while it is used.
    const Image& frame = r.frameAt(1.0);
    // 4:2:0 halves the colour planes in both directions: 1080 × 1920 bytes of Y, but 540 × 960
    // each for U and V. The strides passed below are these widths.
    std::vector<std::uint8_t> y(1080 * 1920), u(540 * 960), v(540 * 960);
    for (auto _ : state) {
        convertToYuv420(r.context(), frame, y.data(), 1080, u.data(), 540, v.data(), 540);
        benchmark::DoNotOptimize(y.data());
    }
}
BENCHMARK(convertYuv)
    ->Arg(1)
    ->Arg(static_cast<int>(std::max(1u, std::thread::hardware_concurrency())))
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Name("ConvertYuv420");

void preparePhotoBench(benchmark::State& state) {
    // Argument 1 fits the landscape photo to a 1080 × 1920 frame, argument 0 to a 1920 × 1080 one.
    const bool landscapeOnVertical = state.range(0) != 0;
    auto file = benchPhoto();  // 4:3 landscape
    for (auto _ : state) {
        Image im = preparePhotoFile(
            file, landscapeOnVertical ? PixelSize{1080, 1920} : PixelSize{1920, 1080});
        benchmark::DoNotOptimize(im.row(0));
    }
}
BENCHMARK(preparePhotoBench)
    ->Arg(0)
    ->Arg(1)
    ->Unit(benchmark::kMillisecond)
    ->Name("PreparePhoto12MP");

void decodePhotoBench(benchmark::State& state) {
    // Read before the loop, so the figure is for decoding from memory, without file access.
    auto bytes = *readFile(benchPhoto());
    for (auto _ : state) {
        benchmark::DoNotOptimize(PhotoLoader::imageFrom(bytes, PhotoLoader::kMaxPixel));
    }
}
BENCHMARK(decodePhotoBench)->Unit(benchmark::kMillisecond)->Name("DecodePhoto12MP");

void fitPhotoBench(benchmark::State& state) {
    // Decoded once up front, leaving only the fitting to the frame in the timed loop.
    auto decoded = PhotoLoader::imageFrom(*readFile(benchPhoto()), PhotoLoader::kMaxPixel);
    for (auto _ : state) {
        Image im = preparePhoto(
            decoded, state.range(0) != 0 ? PixelSize{1080, 1920} : PixelSize{1920, 1080});
        benchmark::DoNotOptimize(im.row(0));
    }
}
BENCHMARK(fitPhotoBench)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->Name("FitDecodedPhoto");

}  // namespace
}  // namespace sorvida

int main(int argc, char** argv) {
    sorvida::initProcess({.cleanUpOnSignals = false});
    benchmark::Initialize(&argc, argv);
    // Initialize has already removed the flags it knows from argv. Whatever is left is reported,
    // and the program ends before running a benchmark.
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) {
        return 1;
    }
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
