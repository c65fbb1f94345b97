// SPDX-License-Identifier: GPL-3.0-or-later
// The dreamy glow: a soft bloom of the frame's bright parts over it.
#include "compose/effects.h"
#include "pixels/kernels.h"

namespace sorvida {

extern const EffectDescriptor kGlowEffect;

namespace {

constexpr double kGlowRadius = 18, kGlowIntensity = 0.7;

void glowWhole(Image& image, const EffectFrame& at) {
    fx::bloom(*at.ctx, image, kGlowRadius * at.scale, kGlowIntensity);
}

}  // namespace

const EffectDescriptor kGlowEffect{.id = VideoEffect::glow, .name = "glow", .whole = glowWhole};

}  // namespace sorvida
