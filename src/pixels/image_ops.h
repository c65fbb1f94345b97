// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The operations every frame is built from: explicit, fused, row-parallel
// passes over Images (image.h has the geometry and the pixel format; rows.h
// makes a frame row by row from pictures that are never made whole).
//
// Each operation writes its destination completely (or, for the "over"
// forms, only where its source lands) and evaluates any infinite input
// (colour, clamped edges) only over that destination: the destination is the
// final crop. Nothing here allocates once the destination images have their
// size, and every operation gives the same pixels on any number of threads.
//
// Image model, in these terms:
//   transform + crop     warp() with the affine map, into a W × H destination
//   clamp                Edge::clamp in warp(): edge pixels repeat outward
//   transparent outside  Edge::transparent in warp() (a plain translation)
//   composite (over)     compositeOver(), or warp(..., Blend::over) fused
//   colour image         fill(), fillRect()
//   alpha(image, a)      multiplyAlpha(), or the `alpha` argument of the
//                        compositing operations (fused, preferred)
//   colour controls      colorControls(): saturation, brightness, contrast
//   colour matrix        colorMatrix(): channels as dot products
//
// Colour arithmetic of the per-pixel operations happens on straight
// (un-premultiplied) colour and is clamped to 0 ... 1, like a filter of the
// image model; the result is stored premultiplied again.

#include <array>
#include <cstdint>
#include <memory>

#include "base/bitmap.h"
#include "pixels/image.h"
#include "pixels/thread_pool.h"

namespace sorvida {

class GrainNoise;  // compose/effects.h

// What the per-frame operations share: the thread pool and scratch images
// that live as long as the renderer, so that steady-state frames allocate
// nothing. One context per renderer; used by one thread at a time.
class RenderContext {
  public:
    explicit RenderContext(ThreadPool& pool) : pool_(&pool) {}
    // A context with a row pool of its own, one thread per hardware thread.
    RenderContext() : ownPool_(std::make_unique<ThreadPool>()), pool_(ownPool_.get()) {}

    ThreadPool& pool() const { return *pool_; }

    static constexpr int kScratchSlots = 16;
    // A scratch image of this size, reused from frame to frame; its contents
    // are unspecified. Slots are free for use within the making of one
    // transition (TransitionRows and its rows) or one call of applyEffect()
    // (or one step of the renderer); nothing is kept in them
    // from one call to the next, so never hand a scratch image to a call that
    // may itself use scratch slots, and never keep data in one across calls.
    Image& scratch(int slot, int width, int height) {
        Image& im = scratch_[static_cast<std::size_t>(slot)];
        im.reshape(width, height);
        return im;
    }

    // The fixed noise field of the grain effects: made on first use for the
    // frame size and kept for every later frame (never made per frame).
    std::shared_ptr<const GrainNoise> grainNoise;

  private:
    std::unique_ptr<ThreadPool> ownPool_;
    ThreadPool* pool_;
    std::array<Image, kScratchSlots> scratch_;
};

// How a warp reads outside its source's extent.
enum class Edge {
    clamp,        // the edge pixels repeat outward without end (clamp-to-extent)
    transparent,  // transparent black: the picture simply ends
};

// How an operation puts its result into the destination.
enum class Blend {
    replace,  // destination = result (every destination pixel is written)
    over,     // destination = result over destination (source-over)
};

// --- colour images -------------------------------------------------------

// Every pixel of dst = c.
void fill(RenderContext& ctx, Image& dst, Color c);
// The colour image c cropped to `rect` (frame pixels, clipped to dst),
// faded by `alpha`, composited over dst.
void fillRectOver(RenderContext& ctx, Image& dst, IRect rect, Color c, float alpha = 1);

// dst = src (dst takes src's size).
void copy(RenderContext& ctx, const Image& src, Image& dst);

// --- geometry --------------------------------------------------------------

// Transforms `src` by `m` (source to destination coordinates, y up; the
// image model's transform) and evaluates the result over the whole of `dst`
// with bilinear sampling, faded by `alpha`, then puts it into dst as `blend`
// says. With Edge::clamp the result is infinite (every dst pixel is covered);
// with Edge::transparent it ends with a soft one-pixel edge.
// Maps without rotation or shear (zoom, pan, translation) take a separable
// path with per-row and per-column taps; others (spin) the general path. Both
// give the same result to within rounding.
void warp(RenderContext& ctx, const Image& src, const Affine& m, Edge edge, Image& dst,
          Blend blend = Blend::replace, float alpha = 1);
// The same from an 8-bit picture (a prepared photo), read as its widened
// 16-bit pixels.
void warp(RenderContext& ctx, const Image8& src, const Affine& m, Edge edge, Image& dst,
          Blend blend = Blend::replace, float alpha = 1);
// out = (src transformed by m, faded by alpha) over `bottom`: the same
// pixels as copying bottom into out and warping with Blend::over, in one pass.
// out takes bottom's size and must be neither src nor bottom.
void warpOver(RenderContext& ctx, const Image& src, const Affine& m, Edge edge, const Image& bottom,
              Image& out, float alpha = 1);

// --- compositing ------------------------------------------------------------

// out = (top × alpha) over bottom. All three have the same size; out may be
// the same image as bottom (in place) or as top.
void compositeOver(RenderContext& ctx, const Image& top, float alpha, const Image& bottom,
                   Image& out);
// A placed image faded by `alpha` over dst, clipped to dst; only the rows and
// columns it covers are touched.
void compositeOver(RenderContext& ctx, const PlacedImage& top, float alpha, Image& dst);

// --- per-pixel colour -------------------------------------------------------

// The image model's alpha(image, a): opacity multiplied by a, colours kept.
// On premultiplied pixels that scales all four channels.
void multiplyAlpha(RenderContext& ctx, Image& img, float a);

// Colour controls: saturation s (1 = unchanged, mixing with Rec. 709 luma),
// then brightness b (added), then contrast k about 0.5 (1 = unchanged).
struct ColorControls {
    float saturation = 1;
    float brightness = 0;
    float contrast = 1;
};
void colorControls(RenderContext& ctx, Image& img, ColorControls cc);
// The same on one row of `width` pixels, in place.
void colorControlsRow(const ColorControls& cc, std::uint16_t* row, int width);
// The same on one straight colour (r, g, b in 0 ... 1); for kernels that fuse
// it into their own pass.
inline void applyColorControls(const ColorControls& cc, float& r, float& g, float& b) {
    float luma = 0.2126f * r + 0.7152f * g + 0.0722f * b;
    r = luma + (r - luma) * cc.saturation;
    g = luma + (g - luma) * cc.saturation;
    b = luma + (b - luma) * cc.saturation;
    r = (r + cc.brightness - 0.5f) * cc.contrast + 0.5f;
    g = (g + cc.brightness - 0.5f) * cc.contrast + 0.5f;
    b = (b + cc.brightness - 0.5f) * cc.contrast + 0.5f;
}

// Colour matrix: each output channel is the dot product of its row with the
// straight (r, g, b, a), plus the bias (default none).
struct ColorMatrix {
    std::array<float, 4> r{1, 0, 0, 0};
    std::array<float, 4> g{0, 1, 0, 0};
    std::array<float, 4> b{0, 0, 1, 0};
    std::array<float, 4> a{0, 0, 0, 1};
    std::array<float, 4> bias{0, 0, 0, 0};
};
void colorMatrix(RenderContext& ctx, Image& img, const ColorMatrix& m);

// --- conversions ------------------------------------------------------------

// Three planes of one yuv420p picture (BT.709, limited range), borrowed for
// the duration of one call. Chroma planes are (width + 1) / 2 × (height + 1) / 2.
struct YuvPlanes {
    std::uint8_t* y = nullptr;
    std::uint8_t* u = nullptr;
    std::uint8_t* v = nullptr;
    int strideY = 0;
    int strideU = 0;
    int strideV = 0;
    int width = 0;
    int height = 0;
};

// The frame as 8-bit Y'CbCr 4:2:0, BT.709 matrix, limited (video) range, top
// row first, chroma sited at the centre of each 2 × 2 block (the average of
// its four pixels). Alpha is ignored: the colour is drawn over black. Odd
// sizes take the last row/column's chroma from the pixels that exist.
void convertToYuv420(RenderContext& ctx, const Image& frame, std::uint8_t* y, int yStride,
                     std::uint8_t* u, int uStride, std::uint8_t* v, int vStride);
// The image as 8-bit sRGB RGBA with straight alpha, top row first.
void convertToRgba8(RenderContext& ctx, const Image& img, Bitmap& out);
// An image from 8-bit RGBA rows, top row first (`stride` in bytes), with
// straight or premultiplied alpha.
void imageFromRgba8(const std::uint8_t* data, int width, int height, std::ptrdiff_t stride,
                    bool premultiplied, Image& out);

}  // namespace sorvida
