#include "render/transitions.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <numbers>
#include <vector>

#include "render/fx_kernels.h"

namespace sorvida {

namespace {

// The wipe's soft edge: the blur's sigma and how far both rectangles reach
// beyond the frame.
constexpr double kWipeSigma = 40, kWipeReach = 200;
// The whip's motion blur at the middle of the transition.
constexpr double kWhipRadius = 60;
constexpr float kFlashPeak = 0.95f;

// The bars swipe, from its parameters: angle π/2, bar width 0.125·W, bar
// offset 10, time e.
//
// The frame is cut into bars of the given width across the direction of
// motion (cos angle, sin angle); at π/2 the motion is straight up, so the
// bars are vertical columns, counted from the left. In every bar the
// outgoing picture slides up out of the frame while the incoming one follows
// right below it, as a push of that bar alone. The bars do not move
// together: each lags its left neighbour by `offset` per cent of the
// transition, so the swipe ripples across the frame from left to right.
// With n bars, bar k's own progress is
//     τk = smoothstep(clamp(time·(1 + (n − 1)·g) − k·g, 0, 1)),  g = offset ÷ 100,
// which is 0 for every bar at time 0 and 1 for every bar at time 1.
constexpr double kBarsAngle = std::numbers::pi / 2;
constexpr double kBarsWidth = 0.125;  // of W
constexpr double kBarsOffset = 10;
constexpr int kMaxBars = 64;

double smoothstep01(double v) {
    v = std::clamp(v, 0.0, 1.0);
    return v * v * (3 - 2 * v);
}

double standardNormalCdf(double z) { return 0.5 * std::erfc(-z / std::numbers::sqrt2); }

// Column weights of the wipe, kept with the calling thread so a frame
// allocates nothing once warm.
thread_local std::vector<std::uint32_t> tWipeWeights;

void wipe(const Image& from, const Image& to, double e, Image& out, RenderContext& ctx) {
    const int W = from.width();
    auto& weights = tWipeWeights;
    weights.resize(static_cast<std::size_t>(W));
    for (int x = 0; x < W; ++x) {
        const double m = wipeMask(x + 0.5, e, W);
        weights[static_cast<std::size_t>(x)] = static_cast<std::uint32_t>(std::lround(std::clamp(m, 0.0, 1.0) * 65536));
    }
    fx::blendByColumn(ctx, from, to, weights, out);
}

void bars(const Image& from, const Image& to, double e, Image& out, RenderContext& ctx) {
    const int W = from.width(), H = from.height();
    // At π/2 the bars stand upright; the motion is along +y.
    static_assert(kBarsAngle == std::numbers::pi / 2);
    const double barWidth = std::max(1.0, kBarsWidth * W);
    const int n = std::clamp(static_cast<int>(std::ceil(W / barWidth)), 1, kMaxBars);
    const double g = kBarsOffset / 100;
    std::array<fx::ShiftedBand, kMaxBars> bands{};
    for (int k = 0; k < n; ++k) {
        const double tau = smoothstep01(e * (1 + (n - 1) * g) - k * g);
        // Whole columns: a column belongs to the bar its centre lies in.
        const int x0 = k == 0 ? 0 : static_cast<int>(std::ceil(k * barWidth - 0.5));
        const int x1 = k == n - 1 ? W : static_cast<int>(std::ceil((k + 1) * barWidth - 0.5));
        bands[static_cast<std::size_t>(k)] = {x0, x1, tau * H, -(1 - tau) * H, true};
    }
    fx::shiftedBands(ctx, from, to, std::span(bands.data(), static_cast<std::size_t>(n)), out);
}

// The spin's map at eased progress e: first the rotation, then the scale,
// both about the centre (cx, cy).
Affine spinMap(double e, double cx, double cy) {
    return Affine::about(cx, cy, Affine::rotation(0.5 * std::numbers::pi * e).then(Affine::scale(1 - 0.6 * e)));
}

// For the fused forms when there is nothing to finish.
const RowStep kNoStep = [](std::uint16_t*, int) {};

}  // namespace

double easedProgress(double p) { return p * p * (3 - 2 * p); }

double wipeMask(double x, double e, int width) {
    const double edge = std::max(0.0, (1.3 * e - 0.15) * width);
    // The premultiplied white of (white [−200, edge) over black
    // [−200, W + 200)) blurred along x. Along y both rectangles reach 200
    // pixels (5 sigma) beyond the frame, so the vertical blur leaves 1 to
    // within 3·10⁻⁷ inside it.
    return standardNormalCdf((edge - x) / kWipeSigma) - standardNormalCdf((-kWipeReach - x) / kWipeSigma);
}

void transition(TransitionKind kind, const Image& from, const Image& to, double p,
                PixelSize size, Image& out, RenderContext& ctx) {
    const int W = size.width, H = size.height;
    out.reshape(W, H);
    const double e = easedProgress(p);
    const double cx = W / 2.0, cy = H / 2.0;
    switch (kind) {
        case TransitionKind::dissolve:
            compositeOver(ctx, to, static_cast<float>(e), from, out);
            return;
        case TransitionKind::push:
            fx::pushBlurred(ctx, from, to, e, 0, out);
            return;
        case TransitionKind::slideUp: {
            const fx::ShiftedBand band{0, W, 0.35 * e * H, -(1 - e) * H};
            fx::shiftedBands(ctx, from, to, std::span(&band, 1), out);
            return;
        }
        case TransitionKind::zoomIn: {
            // Scaled up by s ≥ 1 about the centre, from covers the whole frame.
            const double s = 1 + 0.9 * e;
            warpOver(ctx, from, Affine::about(cx, cy, Affine::scale(s)), Edge::clamp, to, out,
                     static_cast<float>(1 - e));
            return;
        }
        case TransitionKind::whip:
            fx::pushBlurred(ctx, from, to, e, kWhipRadius * std::sin(std::numbers::pi * p), out);
            return;
        case TransitionKind::flash:
            fx::flashOver(ctx, p < 0.5 ? from : to, static_cast<float>((1 - 2 * std::abs(p - 0.5)) * kFlashPeak), out);
            return;
        case TransitionKind::wipe:
            wipe(from, to, e, out, ctx);
            return;
        case TransitionKind::bars:
            bars(from, to, e, out, ctx);
            return;
        case TransitionKind::spin:
            warpOver(ctx, from, spinMap(e, cx, cy), Edge::transparent, to, out, static_cast<float>(1 - e));
            return;
        case TransitionKind::cut:
            copy(ctx, p < 0.5 ? from : to, out);
            return;
    }
}

void transition(TransitionKind kind, const Image& from, const Image& to, double p, PixelSize size, Image& out,
                RenderContext& ctx, const RowStep& finish) {
    if (kind == TransitionKind::spin) {
        const double e = easedProgress(p);
        fx::warpOverThen(ctx, from, spinMap(e, size.width / 2.0, size.height / 2.0), Edge::transparent, to, out,
                         static_cast<float>(1 - e), finish);
        return;
    }
    transition(kind, from, to, p, size, out, ctx);
    ctx.pool().forRows(out.height(), [&](int y0, int y1) {
        for (int y = y0; y < y1; ++y) finish(out.row(y), y);
    });
}

void transition(TransitionKind kind, const Image& from, const MovedPhoto& to, double p, PixelSize size,
                Image& out, Image& toPicture, RenderContext& ctx, const RowStep* finish) {
    if (kind == TransitionKind::spin) {
        const double e = easedProgress(p);
        out.reshape(size.width, size.height);
        fx::warpOverMovedThen(ctx, from, spinMap(e, size.width / 2.0, size.height / 2.0), Edge::transparent,
                              to.photo, to.map, out, static_cast<float>(1 - e), finish != nullptr ? *finish : kNoStep);
        return;
    }
    toPicture.reshape(size.width, size.height);
    warp(ctx, to.photo, to.map, Edge::clamp, toPicture);
    if (finish != nullptr) {
        transition(kind, from, toPicture, p, size, out, ctx, *finish);
    } else {
        transition(kind, from, toPicture, p, size, out, ctx);
    }
}

void transition(TransitionKind kind, const MovedPhoto& from, const MovedPhoto& to, double p, PixelSize size,
                Image& out, Image& fromPicture, Image& toPicture, RenderContext& ctx, const RowStep* finish) {
    if (kind == TransitionKind::spin) {
        const double e = easedProgress(p);
        out.reshape(size.width, size.height);
        fx::warpMovedOverMovedThen(ctx, from, spinMap(e, size.width / 2.0, size.height / 2.0), to, out,
                                   static_cast<float>(1 - e), finish != nullptr ? *finish : kNoStep);
        return;
    }
    fromPicture.reshape(size.width, size.height);
    warp(ctx, from.photo, from.map, Edge::clamp, fromPicture);
    transition(kind, fromPicture, to, p, size, out, toPicture, ctx, finish);
}

}  // namespace sorvida
