// SPDX-License-Identifier: GPL-3.0-or-later
// Light leaks: two warm lights moving over the frame, screened over it.
#include <array>
#include <cmath>

#include "compose/effects.h"
#include "pixels/kernels.h"

namespace sorvida {

// A const at namespace scope is private to its file unless first declared extern; without this
// line other files could not link to the descriptor.
extern const EffectDescriptor kLightLeakEffect;

namespace {

struct Leak {
    double phase;
    Color color;
};
constexpr std::array<Leak, kLeakLights> kLeaks{
    {{0.0, {1.0f, 0.55f, 0.2f, 0.75f}}, {2.1, {1.0f, 0.3f, 0.5f, 0.6f}}}};

}  // namespace

Point lightLeakCentre(int light, double t, PixelSize size) {
    // A light outside the table, negative ones included since the cast makes them huge, throws
    // here.
    const double psi = kLeaks.at(static_cast<std::size_t>(light)).phase;
    // The centre spans -0.1 to 1.1 of the width and 0.05 to 0.95 of the height; light 0 at t = 0
    // sits at (0.5, 0.95).
    return {(std::sin(0.45 * t + psi) * 0.6 + 0.5) * size.width,
            (std::cos(1.7 * psi + 0.33 * t) * 0.45 + 0.5) * size.height};
}

namespace {

// The light leaks' lights at t on a `size` frame.
std::array<fx::RadialLight, kLeaks.size()> leakLights(double t, PixelSize size) {
    std::array<fx::RadialLight, kLeaks.size()> lights;
    for (std::size_t i = 0; i < kLeaks.size(); ++i) {
        const Point c = lightLeakCentre(static_cast<int>(i), t, size);
        lights[i] = {c.x, c.y, 0.75 * size.width, kLeaks[i].color};
    }
    return lights;
}

// The flag is ignored: the lights are still due once a photo has its look.
std::optional<RowLook> leakRows(const EffectFrame& at, bool) {
    return RowLook(leakLights(at.t, at.size), at.size);
}

void leakWhole(Image& image, const EffectFrame& at) {
    fx::screenLights(*at.ctx, image, leakLights(at.t, at.size));
}

}  // namespace

const EffectDescriptor kLightLeakEffect{
    .id = VideoEffect::lightLeak, .name = "lightLeak", .rows = leakRows, .whole = leakWhole};

}  // namespace sorvida
