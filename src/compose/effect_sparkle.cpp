// SPDX-License-Identifier: GPL-3.0-or-later
// Sparkles: points that twinkle in and out, each a soft spot over the frame.
#include <cmath>
#include <span>

#include "compose/effects.h"
#include "pixels/kernels.h"

namespace sorvida {

extern const EffectDescriptor kSparkleEffect;

SparklePoint sparklePoint(int i, double t, PixelSize size, double scale) {
    const double s = i * 12.9898;
    const double a = std::sin(s) * 43758.5453;
    const double q = std::sin(1.7 * s) * 24634.6345;
    const double w = std::sin(((i % 5) * 0.6 + 2.2) * t + s);
    return {std::abs(a - std::trunc(a)) * size.width, std::abs(q - std::trunc(q)) * size.height,
            static_cast<double>((i % 4) * 9 + 16) * scale, w > 0 ? w : 0};
}

namespace {

// The sparkles lit at t on a `size` frame drawn at `scale`.
RowLook::Spots sparkleSpots(double t, PixelSize size, double scale) {
    RowLook::Spots out;
    for (std::size_t i = 0; i < kSparkles; ++i) {
        const SparklePoint sp = sparklePoint(static_cast<int>(i), t, size, scale);
        if (!sp.lit()) continue;
        out.spots[out.count++] = {sp.x,
                                  sp.y,
                                  0.15 * sp.radius,
                                  sp.radius,
                                  {1.0f, 0.95f, 0.8f, static_cast<float>(sp.twinkle)},
                                  {1, 1, 1, 0}};
    }
    return out;
}

std::optional<RowLook> sparkleRows(const EffectFrame& at, bool) {
    return RowLook(sparkleSpots(at.t, at.size, at.scale), at.size);
}

void sparkleWhole(Image& image, const EffectFrame& at) {
    const RowLook::Spots s = sparkleSpots(at.t, at.size, at.scale);
    fx::spotsOver(*at.ctx, image, std::span(s.spots.data(), s.count));
}

}  // namespace

const EffectDescriptor kSparkleEffect{
    .id = VideoEffect::sparkle, .name = "sparkle", .rows = sparkleRows, .whole = sparkleWhole};

}  // namespace sorvida
