// SPDX-License-Identifier: GPL-3.0-or-later
// The colour looks: vivid, warm, cool and mono, and vintage and film, whose
// look comes with a vignette and a moving grain.
#include <algorithm>
#include <cmath>
#include <memory>

#include "compose/effects.h"
#include "pixels/kernels.h"

namespace sorvida {

extern const EffectDescriptor kVividEffect, kWarmEffect, kCoolEffect, kMonoEffect, kVintageEffect,
    kFilmEffect;

namespace {

// vignette(image, k): centre of the frame, radius 0.75·H, falloff 0.6.
constexpr float kVignetteRadius = 0.75f, kVignetteFalloff = 0.6f;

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

// The vignette's intensity and the grain's amount over a look (as types:
// not every compiler takes a float as a template argument).
struct Plain {
    static constexpr float vignette = 0.0f, grain = 0.0f;
};
struct VintageGrain {
    static constexpr float vignette = 1.0f, grain = 0.35f;
};
struct FilmGrain {
    static constexpr float vignette = 0.7f, grain = 0.25f;
};

// A colour look, under a vignette and a grain when they are not 0 (both
// move with t): once the photo has the look, what is left is the vignette
// and the grain.
template <fx::Look look, typename Over = Plain>
struct LookEffect {
    static fx::LookPass pass(const EffectFrame& at) {
        if constexpr (Over::vignette == 0 && Over::grain == 0) {
            return fx::LookPass{.look = look};
        } else {
            return lookWithGrain(look, Over::vignette, Over::grain, at.t, at.size, at.scale,
                                 *at.ctx);
        }
    }
    static std::optional<RowLook> rows(const EffectFrame& at, bool photoLookDone) {
        fx::LookPass p = pass(at);
        if (photoLookDone) {
            p.look = fx::Look::none;
            if (p.vignette == 0 && p.grain == 0) return std::nullopt;
        }
        return RowLook(p, at.size);
    }
    static void whole(Image& image, const EffectFrame& at) {
        fx::lookPass(*at.ctx, image, image, pass(at));
    }
    static constexpr EffectDescriptor describe(VideoEffect id, std::string_view name) {
        return {.id = id, .name = name, .photoLook = look, .rows = rows, .whole = whole};
    }
};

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

const EffectDescriptor kVividEffect =
    LookEffect<fx::Look::vivid>::describe(VideoEffect::vivid, "vivid");
const EffectDescriptor kWarmEffect =
    LookEffect<fx::Look::warm>::describe(VideoEffect::warm, "warm");
const EffectDescriptor kCoolEffect =
    LookEffect<fx::Look::cool>::describe(VideoEffect::cool, "cool");
const EffectDescriptor kMonoEffect =
    LookEffect<fx::Look::mono>::describe(VideoEffect::mono, "mono");
const EffectDescriptor kVintageEffect =
    LookEffect<fx::Look::vintage, VintageGrain>::describe(VideoEffect::vintage, "vintage");
const EffectDescriptor kFilmEffect =
    LookEffect<fx::Look::film, FilmGrain>::describe(VideoEffect::film, "film");

}  // namespace sorvida
