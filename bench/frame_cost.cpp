// SPDX-License-Identifier: GPL-3.0-or-later
// The cost of one piece of frame work, repeatably: runs a scenario a fixed
// number of times after one warm-up run and prints the CPU time per run. On a
// busy machine wall times wander; CPU time on one thread, and instruction
// counts under callgrind (collection is switched on around the measured runs
// only), do not:
//
//   frame_cost compose 20 1            # scenario, runs, threads
//   valgrind --tool=callgrind --collect-atstart=no build/bench/frame_cost frame:spin+glow 3 1
//
// Scenarios: compose (moving photo + title + caption + watermark, as the
// Compose benchmark), layers (the same without decoding a photo file), moved
// (the moving photo alone, from its 8-bit prepared form), yuv, transition:KIND,
// effect:EFFECT, frame:KIND+EFFECT (two moving photos, the transition at 0.3, the effect), all
// (every transition, effect and the listed frames, one line each).

#include <vips/vips8>

#include <cmath>
#include <cstdio>
#include <ctime>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#if __has_include(<valgrind/callgrind.h>)
#include <valgrind/callgrind.h>
#define SORVIDA_COLLECT() CALLGRIND_TOGGLE_COLLECT
#else
#define SORVIDA_COLLECT() (void)0
#endif

#include "catalog/style.h"
#include "media/process.h"
#include "media/vips.h"
#include "bench_pictures.h"
#include "compose/effects.h"
#include "compose/renderer.h"
#include "compose/text.h"
#include "compose/transitions.h"

namespace sorvida {
namespace {

constexpr PixelSize kSize{1080, 1920};

double cpuSeconds() {
    timespec ts{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &ts);
    return static_cast<double>(ts.tv_sec) + 1e-9 * static_cast<double>(ts.tv_nsec);
}
double wallSeconds() {
    timespec ts{};
    clock_gettime(CLOCK_MONOTONIC, &ts);
    return static_cast<double>(ts.tv_sec) + 1e-9 * static_cast<double>(ts.tv_nsec);
}

using bench::photo;

std::filesystem::path benchPhoto() {
    ensureVips();
    return bench::noisePhoto("sorvida-frame-cost-photo.jpg", 2200, 1650);
}

RenderJob composeJob() {
    RenderJob job;
    job.style = Style::named("travel");
    job.effect = VideoEffect::none;
    job.shape = Shape::vertical;
    job.photos.push_back(benchPhoto());
    job.captions.push_back("Day 1 by the sea");
    job.timeline = std::get<Timeline>(
        buildTimeline(1, job.style, 0.5, Destination::instagramReel, Pace::normal));
    job.title = "Summer in Lisbon";
    job.endLine = "See you next year";
    job.watermark = "@sorvida";
    return job;
}

template <typename E, std::size_t N>
std::optional<E> named(const std::array<E, N>& all, const std::string& name) {
    for (E e : all) {
        if (rawValue(e) == name) return e;
    }
    return std::nullopt;
}

struct Pictures {
    Image from = photo(kSize.width, kSize.height, 0);
    Image to = photo(kSize.width, kSize.height, 1);
    // A prepared photo as the renderer keeps it: 8 bits per channel.
    Image8 prepared{photo(1300, 2300, 2)};
};
Pictures& pictures() {
    static Pictures p;
    return p;
}

// The work of one scenario, set up and ready to run repeatedly.
std::function<const Image*()> scenario(const std::string& name, ThreadPool& pool) {
    auto ctx = std::make_shared<RenderContext>(pool);
    if (name == "compose") {
        auto r = std::make_shared<Renderer>(composeJob(), &pool);
        return [r] { return &r->frameAt(1.0); };
    }
    if (name == "layers") {
        // The compose frame's work without the photo decoder (libvips does
        // not start under valgrind here): the moving photo, then title,
        // caption and watermark as the renderer places them.
        struct Layers {
            Image frame;
            PlacedImage title, caption, watermark;
        };
        auto l = std::make_shared<Layers>();
        l->title = {*textImage("Summer in Lisbon", TitleStyle::bold, kSize.width, true), 0, 346};
        l->caption = {*textImage("Day 1 by the sea", TitleStyle::bold, kSize.width, false), 0, 115};
        Image mark = *textImage("@sorvida", TitleStyle::clean, kSize.width, false);
        l->watermark = {Image(static_cast<int>(mark.width() * 0.55) + 1,
                              static_cast<int>(mark.height() * 0.55) + 1),
                        0, 1800};
        warp(*ctx, mark, Affine::scale(0.55), Edge::transparent, l->watermark.image);
        return [ctx, l] {
            const Affine motion =
                Affine::about(540, 960, Affine::scale(1.05)).then(Affine::translation(3.7, 0));
            l->frame.reshape(kSize.width, kSize.height);
            warp(*ctx, pictures().from, motion, Edge::clamp, l->frame);
            compositeOver(*ctx, l->title, 1.0f, l->frame);
            compositeOver(*ctx, l->caption, 1.0f, l->frame);
            compositeOver(*ctx, l->watermark, 1.0f, l->frame);
            return &l->frame;
        };
    }
    if (name == "moved") {
        // The moving photo alone, as the make draws most frames: the prepared
        // photo zoomed and panned, row by row.
        auto out = std::make_shared<Image>();
        return [ctx, out] {
            const Affine zoom = Affine::about(650, 1150, Affine::scale(1.07))
                                    .then(Affine::translation(-110.4, -190.2));
            composeRows(
                *ctx, *out,
                MovedRows(MovedPhoto{pictures().prepared, zoom}, kSize.width, kSize.height));
            return out.get();
        };
    }
    if (name == "yuv") {
        auto frame = std::make_shared<Image>(pictures().from);
        auto planes =
            std::make_shared<std::vector<std::uint8_t>>(kSize.width * kSize.height * 3 / 2);
        return [ctx, frame, planes] {
            std::uint8_t* y = planes->data();
            std::uint8_t* u = y + kSize.width * kSize.height;
            std::uint8_t* v = u + kSize.width * kSize.height / 4;
            convertToYuv420(*ctx, *frame, y, kSize.width, u, kSize.width / 2, v, kSize.width / 2);
            return nullptr;
        };
    }
    const auto colon = name.find(':');
    const std::string kindName = name.substr(0, colon),
                      arg = colon == std::string::npos ? "" : name.substr(colon + 1);
    if (kindName == "transition") {
        if (auto kind = named(kAllTransitionKinds, arg)) {
            auto out = std::make_shared<Image>();
            return [ctx, out, k = *kind] {
                composeRows(*ctx, *out,
                            TransitionRows(*ctx, k, PictureRows(pictures().from),
                                           PictureRows(pictures().to), 0.3));
                return out.get();
            };
        }
    }
    if (kindName == "effect") {
        if (auto effect = named(kAllVideoEffects, arg)) {
            auto im = std::make_shared<Image>(pictures().from);
            auto t = std::make_shared<double>(0.02);
            return [ctx, im, t, e = *effect] {
                // From the same picture every time, so the result can be compared.
                *im = pictures().from;
                applyEffect(e, *im, *t, 0.5, kSize, *ctx);
                *t = *t == 0.02 ? 1.02 : 0.02;  // both in the glitch window, moving grain
                return im.get();
            };
        }
    }
    if (kindName == "frame") {
        const auto plus = arg.find('+');
        auto kind = named(kAllTransitionKinds, arg.substr(0, plus));
        auto effect = plus == std::string::npos ? std::nullopt
                                                : named(kAllVideoEffects, arg.substr(plus + 1));
        if (kind && effect) {
            auto a = std::make_shared<Image>(kSize.width, kSize.height);
            auto b = std::make_shared<Image>(kSize.width, kSize.height);
            auto out = std::make_shared<Image>();
            return [=, k = *kind, e = *effect] {
                const Affine zoomA = Affine::about(650, 1150, Affine::scale(1.07))
                                         .then(Affine::translation(-110, -190));
                const Affine zoomB = Affine::about(650, 1150, Affine::scale(1.03))
                                         .then(Affine::translation(-110 + 7.3, -190));
                // As the renderer does: the photos made as the transition
                // wants them, a colour look on each row as the transition
                // makes it, any other effect after.
                const auto look = effectOnRows(e, 0.02, kSize, *ctx);
                const RowStep step = look ? RowStep(std::cref(*look)) : RowStep();
                const MovedRows from(MovedPhoto{pictures().prepared, zoomA}, kSize.width,
                                     kSize.height);
                const MovedRows to(MovedPhoto{pictures().prepared, zoomB}, kSize.width,
                                   kSize.height);
                composeRows(*ctx, *out, TransitionRows(*ctx, k, from, to, 0.3, {a.get(), b.get()}),
                            step);
                if (!look) applyEffect(e, *out, 0.02, 0.5, kSize, *ctx);
                return out.get();
            };
        }
    }
    return {};
}

void measure(const std::string& name, int runs, ThreadPool& pool) {
    auto work = scenario(name, pool);
    if (!work) {
        std::fprintf(stderr, "unknown scenario: %s\n", name.c_str());
        std::exit(2);
    }
    work();  // warm: buffers sized, noise made, pages touched
    const Image* last = nullptr;
    const double c0 = cpuSeconds(), w0 = wallSeconds();
    SORVIDA_COLLECT();
    for (int i = 0; i < runs; ++i) last = work();
    SORVIDA_COLLECT();
    const double c1 = cpuSeconds(), w1 = wallSeconds();
    // A digest of the last result: equal digests, equal pixels (to compare
    // builds and thread counts).
    std::uint64_t digest = 1469598103934665603ULL;
    for (int y = 0; last != nullptr && y < last->height(); ++y) {
        for (std::ptrdiff_t i = 0; i < last->stride(); ++i)
            digest = (digest ^ last->row(y)[i]) * 1099511628211ULL;
    }
    std::printf("%-28s cpu %7.2f ms  wall %7.2f ms  (%d threads)  digest %016llx\n", name.c_str(),
                1e3 * (c1 - c0) / runs, 1e3 * (w1 - w0) / runs, pool.threadCount(),
                static_cast<unsigned long long>(digest));
    std::fflush(stdout);
}

}  // namespace
}  // namespace sorvida

int main(int argc, char** argv) {
    using namespace sorvida;
    initProcess({.cleanUpOnSignals = false});
    if (argc < 2) {
        std::fprintf(stderr, "usage: frame_cost SCENARIO [RUNS] [THREADS]\n");
        return 2;
    }
    const std::string name = argv[1];
    const int runs = argc > 2 ? std::max(1, std::atoi(argv[2])) : 10;
    ThreadPool pool(argc > 3 ? std::atoi(argv[3]) : 1);
    if (name != "all") {
        measure(name, runs, pool);
        return 0;
    }
    std::vector<std::string> names{"compose", "layers", "moved", "yuv"};
    for (auto k : kAllTransitionKinds) names.push_back("transition:" + std::string(rawValue(k)));
    for (auto e : kAllVideoEffects) names.push_back("effect:" + std::string(rawValue(e)));
    for (auto k : {"spin", "whip", "zoomIn", "bars"})
        for (auto e : {"film", "glow", "pulse", "glitch"})
            names.push_back(std::string("frame:") + k + "+" + e);
    for (const auto& n : names) measure(n, runs, pool);
    return 0;
}
