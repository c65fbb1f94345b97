// SPDX-License-Identifier: GPL-3.0-or-later
// The cost per 1080 × 1920 frame of every transition and every effect, on
// 8 threads and on 1. Target: any frame, with any transition and effect,
// composed in under 5 ms on 8 threads.
//
//   build/bench/fx_bench --benchmark_filter=Effect
//   build/bench/fx_bench --benchmark_filter='Frame/.*/8'

#include <benchmark/benchmark.h>

#include <cmath>
#include <map>
#include <memory>

#include "bench_pictures.h"
#include "compose/effects.h"
#include "compose/transitions.h"

namespace sorvida {
namespace {

constexpr PixelSize kSize{1080, 1920};

// A pool per thread count, made once.
ThreadPool& poolOf(int threads) {
    static std::map<int, std::unique_ptr<ThreadPool>> pools;
    auto& p = pools[threads];
    if (!p) p = std::make_unique<ThreadPool>(threads);
    return *p;
}

using sorvida::bench::photo;

struct Pictures {
    Image from = photo(kSize.width, kSize.height, 0);
    Image to = photo(kSize.width, kSize.height, 1);
    Image prepared = photo(1300, 2300, 2);
};
Pictures& pictures() {
    static Pictures p;
    return p;
}

void Transition(benchmark::State& state) {
    const auto kind = kAllTransitionKinds[static_cast<std::size_t>(state.range(0))];
    const double p = static_cast<double>(state.range(1)) / 100;
    RenderContext ctx(poolOf(static_cast<int>(state.range(2))));
    Image out;
    const PictureRows from(pictures().from), to(pictures().to);
    composeRows(ctx, out, TransitionRows(ctx, kind, from, to, p));
    for (auto _ : state) {
        composeRows(ctx, out, TransitionRows(ctx, kind, from, to, p));
        benchmark::DoNotOptimize(out.row(0));
    }
    state.SetLabel(std::string(rawValue(kind)));
}

void Effect(benchmark::State& state) {
    const auto effect = kAllVideoEffects[static_cast<std::size_t>(state.range(0))];
    RenderContext ctx(poolOf(static_cast<int>(state.range(1))));
    Image im = pictures().from;
    // t = 0.02: inside the glitch's window with a beat of 0.5 s; the grain's
    // noise is made on the first frame, outside the timing.
    applyEffect(effect, im, 0.02, 0.5, kSize, ctx);
    double t = 0.02;
    for (auto _ : state) {
        applyEffect(effect, im, t, 0.5, kSize, ctx);
        t = t == 0.02 ? 1.02 : 0.02;  // both in the glitch window, moving grain
        benchmark::DoNotOptimize(im.row(0));
    }
    state.SetLabel(std::string(rawValue(effect)));
}

// The photo layer of one transition frame as frame composition builds it:
// two moving photos (zoom and pan of a prepared photo), the transition and
// the effect.
void Frame(benchmark::State& state) {
    const auto kind = kAllTransitionKinds[static_cast<std::size_t>(state.range(0))];
    const auto effect = kAllVideoEffects[static_cast<std::size_t>(state.range(1))];
    RenderContext ctx(poolOf(static_cast<int>(state.range(2))));
    Image a(kSize.width, kSize.height), b(kSize.width, kSize.height), out;
    const Affine zoomA =
        Affine::about(650, 1150, Affine::scale(1.07)).then(Affine::translation(-110, -190));
    const Affine zoomB =
        Affine::about(650, 1150, Affine::scale(1.03)).then(Affine::translation(-110 + 7.3, -190));
    applyEffect(effect, a, 0.02, 0.5, kSize, ctx);
    for (auto _ : state) {
        warp(ctx, pictures().prepared, zoomA, Edge::clamp, a);
        warp(ctx, pictures().prepared, zoomB, Edge::clamp, b);
        composeRows(ctx, out, TransitionRows(ctx, kind, PictureRows(a), PictureRows(b), 0.3));
        applyEffect(effect, out, 0.02, 0.5, kSize, ctx);
        benchmark::DoNotOptimize(out.row(0));
    }
    state.SetLabel(std::string(rawValue(kind)) + " + " + std::string(rawValue(effect)));
}

void transitionArgs(benchmark::internal::Benchmark* b) {
    for (int threads : {8, 1})
        for (int k = 0; k < static_cast<int>(kAllTransitionKinds.size()); ++k)
            b->Args({k, 30, threads});
}
void effectArgs(benchmark::internal::Benchmark* b) {
    for (int threads : {8, 1})
        for (int e = 0; e < static_cast<int>(kAllVideoEffects.size()); ++e) b->Args({e, threads});
}
void frameArgs(benchmark::internal::Benchmark* b) {
    // The heaviest transitions with the heaviest effects.
    for (int threads : {8, 1})
        for (auto k : {TransitionKind::spin, TransitionKind::whip, TransitionKind::bars})
            for (auto e :
                 {VideoEffect::film, VideoEffect::glow, VideoEffect::vivid, VideoEffect::pulse})
                b->Args({static_cast<int>(k), static_cast<int>(e), threads});
}

BENCHMARK(Transition)->Apply(transitionArgs)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(Effect)->Apply(effectArgs)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(Frame)->Apply(frameArgs)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
}  // namespace sorvida

BENCHMARK_MAIN();
