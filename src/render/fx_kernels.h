#pragma once
// The per-pixel passes of the transitions and effects (fx_kernels.cpp, built
// with -O3). transitions.cpp and effects.cpp decide what to draw and with
// which parameters; these passes draw it, row-parallel, without allocating
// once the per-thread row buffers are warm.
//
// Unless a pass says otherwise, `out` (or `dst`) takes the size of its
// inputs, every one of its pixels is written, and it must not be one of the
// inputs.

#include <array>
#include <cstdint>
#include <functional>
#include <span>

#include "render/image_ops.h"

namespace sorvida::fx {

// --- transitions -------------------------------------------------------------

// out = (white × alpha) over base.
void flashOver(RenderContext& ctx, const Image& base, float alpha, Image& out);

// out = to × m(x) + from × (1 − m(x)) with a mask that depends on the column
// only; weights[x] is m(x) in 1/65536 (0 ... 65536), one per column of out.
void blendByColumn(RenderContext& ctx, const Image& from, const Image& to,
                   std::span<const std::uint32_t> weights, Image& out);

// A band of columns [x0, x1) in which `to` moved up by toDy over `from`
// moved up by fromDy (pixels, y up, fractions resampled, transparent outside).
// A joined band has `to` standing right below `from` (fromDy − toDy = H): the
// two are sampled as one picture, so no seam shows where they meet.
struct ShiftedBand {
    int x0 = 0, x1 = 0;
    double fromDy = 0, toDy = 0;
    bool joined = false;
};
// out = in every band, the moved `to` over the moved `from`. The bands must
// cover [0, W) without overlapping.
void shiftedBands(RenderContext& ctx, const Image& from, const Image& to,
                  std::span<const ShiftedBand> bands, Image& out);

// The push picture (to moved right by (1 − e)·W over from moved left by e·W,
// the two sampled as one picture so no seam shows where they meet), clamped
// to its extent (from's left edge, to's right edge repeat outward),
// blurred horizontally by a box of the given radius (fractional radii weigh
// the two outermost pixels in part), cropped to the frame.
void pushBlurred(RenderContext& ctx, const Image& from, const Image& to, double e, double radius,
                 Image& out);

// --- effects -----------------------------------------------------------------

// The fixed noise field of grain (see GrainNoise in effects.h): two planes of
// 8-bit uniform values, a grey value and an opacity per pixel, over the
// region (−margin, −margin) … (W, H) of the noise's own coordinates.
struct NoisePlanes {
    const std::uint8_t* grey = nullptr;
    const std::uint8_t* alpha = nullptr;
    int width = 0;   // W + margin
    int height = 0;  // H + margin
    int margin = 0;
};
// Fills the planes (each width × height) with the fixed values, in parallel.
void fillNoise(RenderContext& ctx, std::uint8_t* grey, std::uint8_t* alpha, int width, int height);

// The per-pixel colour looks; each is a fixed chain of steps on straight
// colour (see effect_kernels.cpp for the arithmetic).
enum class Look { none, vivid, warm, cool, vintage, mono, film };

struct LookPass {
    Look look = Look::none;
    float brightness = 0;      // added after the look (pulse)
    float vignette = 0;        // intensity k; 0 = none
    float vignetteRadius = 0;  // pixels
    float vignetteFalloff = 0;
    float grain = 0;           // amount; 0 = none
    NoisePlanes noise;         // needed when grain > 0
    int noiseX = 0, noiseY = 0;  // the noise's translation (0 ... margin − 1)
};
// dst = the pass applied to src; src and dst may be the same image.
void lookPass(RenderContext& ctx, const Image& src, Image& dst, const LookPass& pass);
// The pass on one row of a width × height frame: row y of src into dst
// (the same row or another).
void lookPassRow(const LookPass& pass, int width, int height, int y, const std::uint16_t* src,
                 std::uint16_t* dst);

// dst = src warped by m (as warp() with Blend::replace, dst keeping its
// size), each row then handed to `after` (its pixels and y) while it is still
// in cache: a per-row pass fused with the warp (image_kernels.cpp).
void warpThen(RenderContext& ctx, const Image& src, const Affine& m, Edge edge, Image& dst,
              const std::function<void(std::uint16_t* row, int y)>& after);
void warpThen(RenderContext& ctx, const Image8& src, const Affine& m, Edge edge, Image& dst,
              const std::function<void(std::uint16_t* row, int y)>& after);
// warpOver() with the same per-row step.
void warpOverThen(RenderContext& ctx, const Image& src, const Affine& m, Edge edge, const Image& bottom,
                  Image& out, float alpha, const std::function<void(std::uint16_t* row, int y)>& after);
// warpOverThen() over `photo` moved by `photoMap` with clamped edges (a
// zoom and pan, as the renderer moves its photos) instead of over a picture
// of it: the same pixels, but each bottom row is made just before the warp
// puts src over it, so the frame-sized bottom picture is never made. out
// keeps its size (the frame's).
void warpOverMovedThen(RenderContext& ctx, const Image& src, const Affine& m, Edge edge, const Image8& photo,
                       const Affine& photoMap, Image& out, float alpha,
                       const std::function<void(std::uint16_t* row, int y)>& after);
// The same with the top a moved photo too: the frame-sized picture of `top`
// (its photo moved and cut to out's extent) transformed by m with
// transparent edges, faded by alpha, over `bottom`, then `after` on each
// row. The top photo is resampled once, straight into the frame, so the
// pixels are those of warping its picture to within resampling; the cut
// edge is soft over one pixel as the picture's would be.
void warpMovedOverMovedThen(RenderContext& ctx, const MovedPhoto& top, const Affine& m, const MovedPhoto& bottom,
                            Image& out, float alpha, const std::function<void(std::uint16_t* row, int y)>& after);

// The glitch's channel split: red from src moved by (d, 0), green in place,
// blue moved by (−d, 0.3·d), src clamped at its edges, the three one-channel
// layers screened together.
void channelSplit(RenderContext& ctx, const Image& src, double d, Image& dst);

// A radial light: `color` at the centre fading linearly (premultiplied) to
// transparent black at `radius`.
struct RadialLight {
    double x = 0, y = 0, radius = 1;
    Color color;
};
// Every light in turn screened over img, in place.
void screenLights(RenderContext& ctx, Image& img, std::span<const RadialLight> lights);

// A spot: `inner` inside r0, blending linearly to `outer` at r1 (between the
// premultiplied colours, as generated gradients are), drawn over the square of
// half-side r1 around its centre only.
struct Spot {
    double x = 0, y = 0, r0 = 0, r1 = 1;
    Color inner, outer;
};
// Every spot in turn composited over img (source-over), in place.
void spotsOver(RenderContext& ctx, Image& img, std::span<const Spot> spots);

// A bloom: img screened with `intensity` × a soft glow of its bright parts.
// The glow is made at a quarter of the resolution (squared colour, Gaussian
// blur of sigma radius ÷ 4, edges clamped) and resampled bilinearly.
void bloom(RenderContext& ctx, Image& img, double radius, double intensity);

}  // namespace sorvida::fx
