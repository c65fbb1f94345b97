// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The colour or light effect over every frame's photo layer (after motion
// and transitions, before any text).

#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string_view>
#include <variant>
#include <vector>

#include "catalog/destination.h"
#include "catalog/vocabulary.h"
#include "pixels/image_ops.h"
#include "pixels/kernels.h"
#include "pixels/rows.h"

namespace sorvida {

// The light leak's lights: two, moving over the frame.
inline constexpr std::size_t kLeakLights = 2;
// The sparkle's points, of which those lit at a moment are drawn.
inline constexpr std::size_t kSparkles = 36;

// An effect as a step on one row at a time (row pixels, y): the colour
// looks, the light leaks and the sparkles, whose every pixel depends only on
// itself and its place. Running it on every row of the image gives exactly
// applyEffect()'s pixels. A value, made for every frame: hand it on as a row
// step through std::cref, which allocates nothing.
class RowLook {
  public:
    using Lights = std::array<fx::RadialLight, kLeakLights>;
    struct Spots {
        std::array<fx::Spot, kSparkles> spots;
        std::size_t count = 0;  // the first `count` are drawn, in order
    };
    RowLook(const fx::LookPass& pass, PixelSize size) : step_(pass), size_(size) {}
    RowLook(const Lights& lights, PixelSize size) : step_(lights), size_(size) {}
    RowLook(const Spots& spots, PixelSize size) : step_(spots), size_(size) {}
    void operator()(std::uint16_t* row, int y) const;

  private:
    std::variant<fx::LookPass, Lights, Spots> step_;
    PixelSize size_;
};
// Where and when an effect is drawn: the frame at time t (seconds into the
// video), `beat` seconds per beat (0 or less: no beat), on a W × H photo
// layer (`size`) drawn at `scale` of its destination (below 1 for a frame
// drawn smaller: the effects' lengths, the glow's radius, the glitch's
// offset, the sparkles' size, the grain's noise, are destination pixels).
// Scratch images of ctx may be used within a hook, and the grain's noise
// field is made in ctx once, the first time a grain needs it.
struct EffectFrame {
    double t = 0;
    double beat = 0;
    PixelSize size;
    double scale = 1;
    RenderContext* ctx = nullptr;
};

// An effect's part in a moving photo's own motion: a map applied after the
// photo's zoom and pan (so the photo is resampled once), and the row step
// that goes with it.
struct EffectMotion {
    Affine map;
    RowLook rows;
};

// What an effect is, for the renderer: every hook is optional, and the
// renderer takes the cheapest that applies (effectFrame in renderer.cpp).
// Hooks are plain functions, called once per frame; what they return works
// per row at most.
struct EffectDescriptor {
    VideoEffect id = VideoEffect::none;
    std::string_view name;  // the catalogue's raw value
    // A colour look the same at every place and moment, done once on each
    // prepared photo between transitions instead of on every frame.
    fx::Look photoLook = fx::Look::none;
    // The effect as a step on single rows, whose every pixel depends only on
    // itself and its place; with `photoLookDone`, what is left of it once
    // photoLook is done on the photo (nothing when that is all of it).
    std::optional<RowLook> (*rows)(const EffectFrame& at, bool photoLookDone) = nullptr;
    // The effect on a whole picture, in place, the result keeping its extent
    // (0, 0, W, H): the only form of an effect that reads other rows; for a
    // row effect, optional (a faster whole-picture kernel), the same pixels
    // as its row step on every row.
    void (*whole)(Image& image, const EffectFrame& at) = nullptr;
    // A moving photo between transitions may take the effect into its own
    // motion instead of resampling the finished picture.
    EffectMotion (*motion)(const EffectFrame& at) = nullptr;
};

// The descriptor of every effect, registered once in effects.cpp.
const EffectDescriptor& effectDescriptor(VideoEffect effect);
std::span<const EffectDescriptor* const> effectDescriptors();

// Applies `effect` to `image` in place: the W × H photo layer (`size`) of the
// frame at time t, with `beat` seconds per beat. The result keeps the extent
// (0, 0, W, H). Pure: the same arguments always give the same pixels.
// VideoEffect::none leaves the image untouched.
void applyEffect(VideoEffect effect, Image& image, double t, double beat, PixelSize size,
                 RenderContext& ctx, double scale = 1);
// The effect's row step, when it is one; nothing for effects that read other
// rows (glow, pulse, glitch ...). With `photoLookDone`, the step for a picture
// whose photoLook() is already done: what is left of the pass (the vignette
// and the grain), or nothing when that is all of it.
std::optional<RowLook> effectOnRows(VideoEffect effect, double t, PixelSize size,
                                    RenderContext& ctx, double scale = 1,
                                    bool photoLookDone = false);
// The part of an effect that is a colour look the same at every place and
// moment (vivid, warm, cool, mono, and the looks under the vignette and grain
// of vintage and film), which can be done once on a photo instead of on every
// frame that shows it; none for any other effect.
fx::Look photoLook(VideoEffect effect);

// The fixed field of independent uniform random values the grain is made
// of: a grey value and an opacity per pixel, the same for every render. It
// covers what a W × H frame can see of it under any of the grain's
// translations (0 ... 499 in x and y).
class GrainNoise {
  public:
    static constexpr int kMargin = 500;
    GrainNoise(int width, int height, RenderContext& ctx);
    // The field a frame `size` drawn at `scale` (below 1) of its destination
    // sees: the destination's own field, every value the mean over a frame
    // pixel's footprint (the opacity, and the grey weighted by opacity as
    // the grain mixes it in), read through the footprints of the frame's
    // columns and rows, so the grain is the destination's grain scaled
    // rather than a coarser one. The translation stays in destination pixels.
    GrainNoise(PixelSize size, double scale, RenderContext& ctx);

    int frameWidth() const { return frame_.width; }
    int frameHeight() const { return frame_.height; }
    double scale() const { return scale_; }
    // The values (0 ... 255) of noise pixel (x, y), −500 ≤ x < W, −500 ≤ y < H
    // (W × H the destination's frame).
    std::uint8_t grey(int x, int y) const { return grey_[index(x, y)]; }
    std::uint8_t alpha(int x, int y) const { return alpha_[index(x, y)]; }
    // As the look pass reads them; they stay valid while this lives.
    fx::NoisePlanes planes() const;

  private:
    std::size_t index(int x, int y) const {
        return static_cast<std::size_t>(y + kMargin) * static_cast<std::size_t>(width_) +
               static_cast<std::size_t>(x + kMargin);
    }
    PixelSize frame_;
    double scale_ = 1;
    int width_, height_;
    std::vector<std::uint8_t> grey_, alpha_;
    std::vector<int> columns_, rows_;  // a reduced frame's footprints
};

// --- the time-driven parameters (pure functions of t) ----------------------

// Where in the beat t lies: fmod(t, beat) ÷ beat, 0 when beat ≤ 0.
double beatPhase(double t, double beat);

// The pulse: zoom about the centre and added brightness.
struct PulseStep {
    double scale = 1;
    double brightness = 0;
};
PulseStep pulseAt(double t, double beat);

// The pulse at t on a `size` frame as the two steps it is made of: a zoom
// about the frame's centre and a brightening row step. The whole-picture
// pulse zooms the finished picture with it; a frame that is one moving photo
// takes the zoom into the photo's own motion instead (one resampling, not two).
EffectMotion pulseOf(double t, double beat, PixelSize size);

// The glitch's channel offset in destination pixels, or nothing outside its
// windows (every second beat, for 0.14 s).
std::optional<double> glitchOffset(double t, double beat);

// The translation of the grain's noise at t: ((int)(97t) mod 500, (int)(61t) mod 500).
struct NoiseOffset {
    int x = 0, y = 0;
    bool operator==(const NoiseOffset&) const = default;
};
NoiseOffset grainOffset(double t);

// The centre of light leak `light` (0 or 1) at t, frame pixels (y up).
struct Point {
    double x = 0, y = 0;
};
Point lightLeakCentre(int light, double t, PixelSize size);

// Sparkle point i (0 ... 35) at t: its fixed position and size (frame
// pixels, in a frame at `scale` of its destination) and its twinkle w (0 when
// it is dark at t).
struct SparklePoint {
    double x = 0, y = 0;
    double radius = 0;
    double twinkle = 0;
    bool lit() const { return twinkle > 0.05; }
};
SparklePoint sparklePoint(int i, double t, PixelSize size, double scale = 1);

}  // namespace sorvida
