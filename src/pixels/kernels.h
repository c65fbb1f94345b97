// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The per-pixel passes the transitions, effects and row sources are drawn
// with, by topic; each topic has its kernel file (pixels/<topic>_kernels.cpp,
// built with -O3, its hottest loops in two builds: kernel_math.h).
// transitions.cpp and effects.cpp decide what to draw and with which
// parameters; these passes draw it, without allocating once the per-thread
// buffers are warm.
//
// Row kernels work on one row of a frame W pixels wide (4 × W channels);
// their rows must not overlap unless a kernel says otherwise. The
// whole-picture passes write every pixel of their output (`out` or `dst`),
// which takes the size of their input and must not be one of the inputs,
// unless the pass says otherwise.

#include <array>
#include <cstdint>
#include <span>

#include "pixels/image_ops.h"
#include "pixels/rows.h"

namespace sorvida::fx {

// --- transitions (transition_kernels.cpp) ------------------------------------

// out = (white × a16 / 65536) over base.
void flashRow(const std::uint16_t* base, std::uint16_t* out, int width, std::uint32_t a16);

// out = to × m(x) + from × (1 − m(x)) with a mask that depends on the column
// only; weights[x] is m(x) in 1/65536 (0 ... 65536).
void blendByColumnRow(const std::uint16_t* from, const std::uint16_t* to,
                      const std::uint32_t* weights, std::uint16_t* out, int width);

// A band of columns [x0, x1) in which `to` moved up by toDy over `from`
// moved up by fromDy (pixels, y up, fractions resampled, transparent outside).
// A joined band has `to` standing right below `from` (fromDy − toDy = H): the
// two are sampled as one picture, so no seam shows where they meet.
struct ShiftedBand {
    int x0 = 0, x1 = 0;
    double fromDy = 0, toDy = 0;
    bool joined = false;
};
// Row y of: in every band, the moved `to` over the moved `from`. The bands
// must cover [0, W) without overlapping.
void shiftedBandsRow(const Image& from, const Image& to, std::span<const ShiftedBand> bands, int y,
                     std::uint16_t* out);

// A row of the push picture (`to` moved right by (1 − e)·W over `from` moved
// left by e·W, the two sampled as one picture so no seam shows where they
// meet), clamped to its extent (from's left edge, to's right edge repeat
// outward), blurred horizontally by a box of the given radius (fractional
// radii weigh the two outermost pixels in part), cropped to the frame;
// `from` and `to` are the two pictures' rows.
void pushRow(const std::uint16_t* from, const std::uint16_t* to, int width, double e, double radius,
             std::uint16_t* out);

// --- compositing (composite_kernels.cpp) -------------------------------------

// out = (top × alpha16 / 65536) over bottom for n pixels; out may be bottom
// (in place: transparent runs of top are only read).
void overRow(const std::uint16_t* top, const std::uint16_t* bottom, std::uint16_t* out, int n,
             std::uint32_t alpha16);
// Row y of a frame `width` pixels wide: the part of `top` that lies on it
// faded by alpha16 / 65536, over it in place (nothing when it misses the row).
void placedOverRow(const PlacedImage& top, std::uint32_t alpha16, int y, std::uint16_t* row,
                   int width);
// out = r0 × w0 + r1 × w1 for n pixels: two rows mixed by weights in
// 1/65536 that sum to 65536.
void mixRows(const std::uint16_t* r0, const std::uint16_t* r1, std::uint32_t w0, std::uint32_t w1,
             std::uint16_t* out, int n);

// --- warp (warp_kernels.cpp) ---------------------------------------------------

// A moved photo's frame-sized picture (the photo under its map, cut to the
// frame's extent) transformed by m with transparent edges and faded by
// alpha, made straight from the photo through the combined map: the photo is
// resampled once, so the pixels are those of warping its picture to within
// resampling; the cut edge is soft over one pixel as the picture's would be.
class TurnedPhoto {
  public:
    // Whether the photo can be read so: a zoom and pan, an invertible m, and
    // something to show.
    static bool applies(const MovedPhoto& top, const Affine& m, float alpha);
    TurnedPhoto(const MovedPhoto& top, const Affine& m, int width, int height, float alpha);
    // Row y of it over `row`, in place.
    void over(int y, std::uint16_t* row) const;

  private:
    const Image8& photo_;
    Affine inv_, toPhoto_, back_;
    int width_, height_;
    std::uint32_t alpha16_;
};

// --- colour looks (look_kernels.cpp) -----------------------------------------

// The fixed noise field of grain (see GrainNoise in effects.h): two planes of
// 8-bit uniform values, a grey value and an opacity per pixel, over the
// region (−margin, −margin) … (W, H) of the noise's own coordinates.
struct NoisePlanes {
    const std::uint8_t* grey = nullptr;
    const std::uint8_t* alpha = nullptr;
    int width = 0;   // W + margin
    int height = 0;  // H + margin
    int margin = 0;
    // A frame drawn smaller than the field's: the noise column and row
    // (before the translation) each frame column and row shows. Null: frame
    // pixel (x, y) shows noise pixel (x, y).
    const int* columns = nullptr;
    const int* rows = nullptr;
};
// Fills the planes (each width × height) with the fixed values, in parallel.
void fillNoise(RenderContext& ctx, std::uint8_t* grey, std::uint8_t* alpha, int width, int height);

// The per-pixel colour looks; each is a fixed chain of steps on straight
// colour (see look_kernels.cpp for the arithmetic).
enum class Look { none, vivid, warm, cool, vintage, mono, film };

struct LookPass {
    Look look = Look::none;
    float brightness = 0;      // added after the look (pulse)
    float vignette = 0;        // intensity k; 0 = none
    float vignetteRadius = 0;  // pixels
    float vignetteFalloff = 0;
    float grain = 0;             // amount; 0 = none
    NoisePlanes noise;           // needed when grain > 0
    int noiseX = 0, noiseY = 0;  // the noise's translation (0 ... margin − 1)
};
// dst = the pass applied to src; src and dst may be the same image.
void lookPass(RenderContext& ctx, const Image& src, Image& dst, const LookPass& pass);
// The pass on one row of a width × height frame: row y of src into dst
// (the same row or another).
void lookPassRow(const LookPass& pass, int width, int height, int y, const std::uint16_t* src,
                 std::uint16_t* dst);

// --- glitch (glitch_kernels.cpp) ---------------------------------------------

// The glitch's channel split: red from src moved by (d, 0), green in place,
// blue moved by (−d, 0.3·d), src clamped at its edges, the three one-channel
// layers screened together.
void channelSplit(RenderContext& ctx, const Image& src, double d, Image& dst);

// --- light (light_kernels.cpp) -----------------------------------------------

// A radial light: `color` at the centre fading linearly (premultiplied) to
// transparent black at `radius`.
struct RadialLight {
    double x = 0, y = 0, radius = 1;
    Color color;
};
// Every light in turn screened over img, in place.
void screenLights(RenderContext& ctx, Image& img, std::span<const RadialLight> lights);
// The same on row y of a frame `width` wide, in place.
void screenLightsRow(std::span<const RadialLight> lights, int width, int y, std::uint16_t* row);

// A spot: `inner` inside r0, blending linearly to `outer` at r1 (between the
// premultiplied colours, as generated gradients are), drawn over the square of
// half-side r1 around its centre only.
struct Spot {
    double x = 0, y = 0, r0 = 0, r1 = 1;
    Color inner, outer;
};
// Every spot in turn composited over img (source-over), in place.
void spotsOver(RenderContext& ctx, Image& img, std::span<const Spot> spots);
// The same on row y of a frame `width` wide, in place.
void spotsOverRow(std::span<const Spot> spots, int width, int y, std::uint16_t* row);

// --- bloom (bloom_kernels.cpp) -----------------------------------------------

// A bloom: img screened with `intensity` × a soft glow of its bright parts.
// The glow is made at a quarter of the resolution (squared colour, Gaussian
// blur of sigma radius ÷ 4, edges clamped) and resampled bilinearly.
void bloom(RenderContext& ctx, Image& img, double radius, double intensity);

}  // namespace sorvida::fx
