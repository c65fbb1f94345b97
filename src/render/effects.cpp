// SPDX-License-Identifier: GPL-3.0-or-later
#include "render/effects.h"

#include <array>
#include <cmath>
#include <functional>
#include <utility>

#include "render/kernels.h"
#include "render/rows.h"

namespace sorvida {

namespace {

// vignette(image, k): centre of the frame, radius 0.75·H, falloff 0.6.
constexpr float kVignetteRadius = 0.75f, kVignetteFalloff = 0.6f;
constexpr float kVintageVignette = 1.0f, kVintageGrain = 0.35f;
constexpr float kFilmVignette = 0.7f, kFilmGrain = 0.25f;
constexpr double kGlowRadius = 18, kGlowIntensity = 0.7;
constexpr double kGlitchLength = 0.14, kGlitchOffset = 18;

struct Leak {
    double phase;
    Color color;
};
constexpr std::array<Leak, kLeakLights> kLeaks{
    {{0.0, {1.0f, 0.55f, 0.2f, 0.75f}}, {2.1, {1.0f, 0.3f, 0.5f, 0.6f}}}};

// The noise field for this frame, made the first time a grain needs it and
// kept in the context for every later frame.
const GrainNoise& noiseFor(RenderContext& ctx, PixelSize size, double scale) {
    const auto& n = ctx.grainNoise;
    if (!n || n->frameWidth() != size.width || n->frameHeight() != size.height ||
        n->scale() != scale) {
        ctx.grainNoise = scale == 1
                             ? std::make_shared<const GrainNoise>(size.width, size.height, ctx)
                             : std::make_shared<const GrainNoise>(size, scale, ctx);
    }
    return *ctx.grainNoise;
}

fx::LookPass lookWithGrain(fx::Look look, float vignette, float grain, double t, PixelSize size,
                           double scale, RenderContext& ctx) {
    const GrainNoise& noise = noiseFor(ctx, size, scale);
    const NoiseOffset off = grainOffset(t);
    fx::LookPass pass{.look = look,
                      .vignette = vignette,
                      .vignetteRadius = kVignetteRadius * static_cast<float>(size.height),
                      .vignetteFalloff = kVignetteFalloff,
                      .grain = grain};
    pass.noise = noise.planes();
    pass.noiseX = off.x;
    pass.noiseY = off.y;
    return pass;
}

// The noise column (or row) whose footprint box of `box` pixels is centred
// on that of frame column i of a frame at `scale`, within [0, last].
std::vector<int> footprints(int count, double scale, int box, int last) {
    std::vector<int> out(static_cast<std::size_t>(std::max(0, count)));
    for (int i = 0; i < count; ++i) {
        const double start = (i + 0.5) / scale - box / 2.0;
        out[static_cast<std::size_t>(i)] =
            std::clamp(static_cast<int>(std::lround(start)), 0, std::max(0, last));
    }
    return out;
}

}  // namespace

GrainNoise::GrainNoise(int width, int height, RenderContext& ctx)
    : frame_{width, height},
      width_(std::max(0, width) + kMargin),
      height_(std::max(0, height) + kMargin) {
    const auto n = static_cast<std::size_t>(width_) * static_cast<std::size_t>(height_);
    grey_.resize(n);
    alpha_.resize(n);
    fx::fillNoise(ctx, grey_.data(), alpha_.data(), width_, height_);
}

GrainNoise::GrainNoise(PixelSize size, double scale, RenderContext& ctx)
    : GrainNoise(static_cast<int>(std::lround(size.width / scale)),
                 static_cast<int>(std::lround(size.height / scale)), ctx) {
    frame_ = size;
    scale_ = scale;
    // A frame pixel covers 1 ÷ scale destination pixels each way: boxes of
    // that many, whole, as the half-size frame's 2 × 2.
    const int box = std::max(1, static_cast<int>(std::lround(1 / scale)));
    columns_ = footprints(size.width, scale, box, width_ - kMargin - 1);
    rows_ = footprints(size.height, scale, box, height_ - kMargin - 1);
    if (box == 1) return;
    // Each value becomes the mean of the box whose lower-left corner it is
    // (clamped at the far edges), into new planes: every box reads the
    // original values.
    std::vector<std::uint8_t> grey(grey_.size()), alpha(alpha_.size());
    const int W = width_, H = height_;
    ctx.pool().forRows(H, [&](int y0, int y1) {
        for (int y = y0; y < y1; ++y) {
            for (int x = 0; x < W; ++x) {
                int sumA = 0, sumAG = 0, sumG = 0;
                for (int j = 0; j < box; ++j) {
                    const std::size_t row = static_cast<std::size_t>(std::min(y + j, H - 1)) *
                                            static_cast<std::size_t>(W);
                    for (int i = 0; i < box; ++i) {
                        const std::size_t at =
                            row + static_cast<std::size_t>(std::min(x + i, W - 1));
                        sumA += alpha_[at];
                        sumAG += alpha_[at] * grey_[at];
                        sumG += grey_[at];
                    }
                }
                const int n = box * box;
                const std::size_t at = static_cast<std::size_t>(y) * static_cast<std::size_t>(W) +
                                       static_cast<std::size_t>(x);
                alpha[at] = static_cast<std::uint8_t>((sumA + n / 2) / n);
                // Grey weighted by opacity: the grain mixes in opacity ×
                // (grey's light − colour), so this mean gives the mean mix.
                grey[at] = static_cast<std::uint8_t>(sumA > 0 ? (sumAG + sumA / 2) / sumA
                                                              : (sumG + n / 2) / n);
            }
        }
    });
    grey_ = std::move(grey);
    alpha_ = std::move(alpha);
}

fx::NoisePlanes GrainNoise::planes() const {
    return {grey_.data(),
            alpha_.data(),
            width_,
            height_,
            kMargin,
            columns_.empty() ? nullptr : columns_.data(),
            rows_.empty() ? nullptr : rows_.data()};
}

double beatPhase(double t, double beat) {
    if (!(beat > 0)) return 0;
    return std::fmod(t, beat) / beat;
}

PulseStep pulseAt(double t, double beat) {
    const double phi = beatPhase(t, beat);
    return {1 + 0.045 * std::exp(-7 * phi), 0.06 * std::exp(-9 * phi)};
}

Pulse pulseOf(double t, double beat, PixelSize size) {
    const PulseStep step = pulseAt(t, beat);
    return {Affine::about(size.width / 2.0, size.height / 2.0, Affine::scale(step.scale)),
            RowLook(fx::LookPass{.brightness = static_cast<float>(step.brightness)}, size)};
}

std::optional<double> glitchOffset(double t, double beat) {
    if (!(beat > 0)) return std::nullopt;
    const double g = std::fmod(t, 2 * beat);
    // fmod keeps the sign of t: before the start there is no glitch either.
    if (!(g >= 0 && g < kGlitchLength)) return std::nullopt;
    return (1 - g / kGlitchLength) * kGlitchOffset;
}

NoiseOffset grainOffset(double t) {
    // Integer remainders of the truncated products; kept in 0 ... 499 (also
    // for negative t) so the translation stays inside the stored field.
    auto wrap = [](double v) {
        double r = std::fmod(std::trunc(v), 500.0);
        if (!(r >= 0)) r = r < 0 ? r + 500 : 0;  // negative, or not a number
        return static_cast<int>(r);
    };
    return {wrap(97 * t), wrap(61 * t)};
}

Point lightLeakCentre(int light, double t, PixelSize size) {
    const double psi = kLeaks.at(static_cast<std::size_t>(light)).phase;
    return {(std::sin(0.45 * t + psi) * 0.6 + 0.5) * size.width,
            (std::cos(1.7 * psi + 0.33 * t) * 0.45 + 0.5) * size.height};
}

SparklePoint sparklePoint(int i, double t, PixelSize size, double scale) {
    const double s = i * 12.9898;
    const double a = std::sin(s) * 43758.5453;
    const double q = std::sin(1.7 * s) * 24634.6345;
    const double w = std::sin(((i % 5) * 0.6 + 2.2) * t + s);
    return {std::abs(a - std::trunc(a)) * size.width, std::abs(q - std::trunc(q)) * size.height,
            static_cast<double>((i % 4) * 9 + 16) * scale, w > 0 ? w : 0};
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

// The colour look an effect is, if it is one.
std::optional<fx::LookPass> lookOf(VideoEffect effect, double t, PixelSize size, double scale,
                                   RenderContext& ctx) {
    const fx::Look look = photoLook(effect);
    switch (effect) {
        case VideoEffect::vintage:
            return lookWithGrain(look, kVintageVignette, kVintageGrain, t, size, scale, ctx);
        case VideoEffect::film:
            return lookWithGrain(look, kFilmVignette, kFilmGrain, t, size, scale, ctx);
        default:
            if (look == fx::Look::none) return std::nullopt;
            return fx::LookPass{.look = look};
    }
}

}  // namespace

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
    if (effect == VideoEffect::lightLeak) return RowLook(leakLights(t, size), size);
    if (effect == VideoEffect::sparkle) return RowLook(sparkleSpots(t, size, scale), size);
    std::optional<fx::LookPass> look = lookOf(effect, t, size, scale, ctx);
    if (!look) return std::nullopt;
    if (photoLookDone) {
        look->look = fx::Look::none;
        if (look->vignette == 0 && look->grain == 0) return std::nullopt;
    }
    return RowLook(*look, size);
}

fx::Look photoLook(VideoEffect effect) {
    switch (effect) {
        case VideoEffect::vivid: return fx::Look::vivid;
        case VideoEffect::warm: return fx::Look::warm;
        case VideoEffect::cool: return fx::Look::cool;
        case VideoEffect::mono: return fx::Look::mono;
        case VideoEffect::vintage: return fx::Look::vintage;
        case VideoEffect::film: return fx::Look::film;
        default: return fx::Look::none;
    }
}

void applyEffect(VideoEffect effect, Image& image, double t, double beat, PixelSize size,
                 RenderContext& ctx, double scale) {
    const int W = size.width, H = size.height;
    switch (effect) {
        case VideoEffect::none: return;
        case VideoEffect::vivid:
        case VideoEffect::warm:
        case VideoEffect::cool:
        case VideoEffect::vintage:
        case VideoEffect::mono:
        case VideoEffect::film:
            fx::lookPass(ctx, image, image, *lookOf(effect, t, size, scale, ctx));
            return;
        case VideoEffect::glow: fx::bloom(ctx, image, kGlowRadius * scale, kGlowIntensity); return;
        case VideoEffect::lightLeak: fx::screenLights(ctx, image, leakLights(t, size)); return;
        case VideoEffect::pulse: {
            const Pulse pulse = pulseOf(t, beat, size);
            // Each zoomed row brightened as soon as it is made, then the
            // result handed over whole: one pass over the frame, not two.
            Image& zoomed = ctx.scratch(2, W, H);
            const MovedRows zoom(image, pulse.zoom, Edge::clamp, W, H);
            composeRows(ctx, zoomed, zoom, std::cref(pulse.brighter));
            std::swap(image, zoomed);
            return;
        }
        case VideoEffect::glitch: {
            const std::optional<double> d = glitchOffset(t, beat);
            if (!d) return;
            Image& split = ctx.scratch(2, W, H);
            fx::channelSplit(ctx, image, *d * scale, split);
            // The result is the scratch image's storage; hand it over whole.
            std::swap(image, split);
            return;
        }
        case VideoEffect::sparkle: {
            const RowLook::Spots s = sparkleSpots(t, size, scale);
            fx::spotsOver(ctx, image, std::span(s.spots.data(), s.count));
            return;
        }
    }
}

}  // namespace sorvida
