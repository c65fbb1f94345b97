// SPDX-License-Identifier: GPL-3.0-or-later
#include "compose/effects.h"

#include <array>

#include "pixels/kernels.h"
#include "pixels/rows.h"

namespace sorvida {

// Each effect's descriptor is defined in its own file (effect_<name>.cpp).
extern const EffectDescriptor kVividEffect, kWarmEffect, kCoolEffect, kMonoEffect, kVintageEffect,
    kFilmEffect, kGlowEffect, kLightLeakEffect, kPulseEffect, kGlitchEffect, kSparkleEffect;

namespace {

const EffectDescriptor kNoEffect{.id = VideoEffect::none, .name = "none"};

// Every effect, once, in the order of VideoEffect.
constexpr std::array<const EffectDescriptor*, kAllVideoEffects.size()> kEffects{
    &kNoEffect,        &kVividEffect, &kWarmEffect,   &kCoolEffect,
    &kVintageEffect,   &kMonoEffect,  &kFilmEffect,   &kGlowEffect,
    &kLightLeakEffect, &kPulseEffect, &kGlitchEffect, &kSparkleEffect};

}  // namespace

const EffectDescriptor& effectDescriptor(VideoEffect effect) {
    const auto i = static_cast<std::size_t>(effect);
    return i < kEffects.size() ? *kEffects[i] : kNoEffect;
}

std::span<const EffectDescriptor* const> effectDescriptors() { return kEffects; }

double beatPhase(double t, double beat) {
    if (!(beat > 0)) return 0;
    return std::fmod(t, beat) / beat;
}

void RowLook::operator()(std::uint16_t* row, int y) const {
    if (const auto* pass = std::get_if<fx::LookPass>(&step_)) {
        fx::lookPassRow(*pass, size_.width, size_.height, y, row, row);
    } else if (const auto* lights = std::get_if<Lights>(&step_)) {
        fx::screenLightsRow(*lights, size_.width, y, row);
    } else {
        const Spots& s = std::get<Spots>(step_);
        fx::spotsOverRow(std::span(s.spots.data(), s.count), size_.width, y, row);
    }
}

std::optional<RowLook> effectOnRows(VideoEffect effect, double t, PixelSize size,
                                    RenderContext& ctx, double scale, bool photoLookDone) {
    const EffectDescriptor& d = effectDescriptor(effect);
    if (d.rows == nullptr) return std::nullopt;
    return d.rows({.t = t, .size = size, .scale = scale, .ctx = &ctx}, photoLookDone);
}

fx::Look photoLook(VideoEffect effect) { return effectDescriptor(effect).photoLook; }

void applyEffect(VideoEffect effect, Image& image, double t, double beat, PixelSize size,
                 RenderContext& ctx, double scale) {
    const EffectDescriptor& d = effectDescriptor(effect);
    const EffectFrame at{.t = t, .beat = beat, .size = size, .scale = scale, .ctx = &ctx};
    if (d.whole != nullptr) {
        d.whole(image, at);
        return;
    }
    // An effect that is only a row step is that step on every row.
    if (d.rows == nullptr) return;
    const std::optional<RowLook> step = d.rows(at, false);
    if (!step) return;
    ctx.pool().forRows(size.height, [&](int y0, int y1) {
        for (int y = y0; y < y1; ++y) (*step)(image.row(y), y);
    });
}

}  // namespace sorvida
