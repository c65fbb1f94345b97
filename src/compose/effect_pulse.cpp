// SPDX-License-Identifier: GPL-3.0-or-later
// The beat pulse: on every beat a zoom about the centre and a brightening,
// both decaying until the next.
#include <cmath>
#include <functional>
#include <utility>

#include "compose/effects.h"
#include "pixels/rows.h"

namespace sorvida {

extern const EffectDescriptor kPulseEffect;

PulseStep pulseAt(double t, double beat) {
    const double phi = beatPhase(t, beat);
    return {1 + 0.045 * std::exp(-7 * phi), 0.06 * std::exp(-9 * phi)};
}

EffectMotion pulseOf(double t, double beat, PixelSize size) {
    const PulseStep step = pulseAt(t, beat);
    return {Affine::about(size.width / 2.0, size.height / 2.0, Affine::scale(step.scale)),
            RowLook(fx::LookPass{.brightness = static_cast<float>(step.brightness)}, size)};
}

namespace {

EffectMotion pulseMotion(const EffectFrame& at) { return pulseOf(at.t, at.beat, at.size); }

void pulseWhole(Image& image, const EffectFrame& at) {
    const int W = at.size.width, H = at.size.height;
    const EffectMotion pulse = pulseOf(at.t, at.beat, at.size);
    // Each zoomed row brightened as soon as it is made, then the result
    // handed over whole: one pass over the frame, not two.
    Image& zoomed = at.ctx->scratch(2, W, H);
    const MovedRows zoom(image, pulse.map, Edge::clamp, W, H);
    composeRows(*at.ctx, zoomed, zoom, std::cref(pulse.rows));
    std::swap(image, zoomed);
}

}  // namespace

const EffectDescriptor kPulseEffect{
    .id = VideoEffect::pulse, .name = "pulse", .whole = pulseWhole, .motion = pulseMotion};

}  // namespace sorvida
