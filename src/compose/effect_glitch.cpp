// SPDX-License-Identifier: GPL-3.0-or-later
// The glitch: every second beat, for a moment, the colour channels split apart.
#include <cmath>
#include <optional>
#include <utility>

#include "compose/effects.h"
#include "pixels/kernels.h"

namespace sorvida {

extern const EffectDescriptor kGlitchEffect;

namespace {
constexpr double kGlitchLength = 0.14, kGlitchOffset = 18;
}  // namespace

std::optional<double> glitchOffset(double t, double beat) {
    if (!(beat > 0)) return std::nullopt;
    const double g = std::fmod(t, 2 * beat);
    // fmod keeps the sign of t: before the start there is no glitch either.
    if (!(g >= 0 && g < kGlitchLength)) return std::nullopt;
    return (1 - g / kGlitchLength) * kGlitchOffset;
}

namespace {

void glitchWhole(Image& image, const EffectFrame& at) {
    const std::optional<double> d = glitchOffset(at.t, at.beat);
    if (!d) return;
    Image& split = at.ctx->scratch(2, at.size.width, at.size.height);
    fx::channelSplit(*at.ctx, image, *d * at.scale, split);
    // The result is the scratch image's storage; hand it over whole.
    std::swap(image, split);
}

}  // namespace

const EffectDescriptor kGlitchEffect{
    .id = VideoEffect::glitch, .name = "glitch", .whole = glitchWhole};

}  // namespace sorvida
