// SPDX-License-Identifier: GPL-3.0-or-later
// Compositing: colour images, copies, one picture put over another, fades
// (image_ops.h), and the row of it the transitions use (kernels.h).

#include <algorithm>
#include <cstring>

#include "pixels/image_ops.h"
#include "pixels/kernel_math.h"
#include "pixels/kernels.h"
#include "pixels/simd.h"

// Vector types stay inside the kernels of this file.
#pragma GCC diagnostic ignored "-Wpsabi"

namespace sorvida {

using namespace kernel;

// --- colour images -------------------------------------------------------

void fill(RenderContext& ctx, Image& dst, Color c) {
    // The colour is converted once, outside the row jobs, and then stored into all four channels
    // of each pixel. Nothing is blended, so what `dst` held before is lost, alpha included.
    const Pixel16 p = Pixel16::from(c);
    const int W = dst.width();
    ctx.pool().forRows(dst.height(), [&](int y0, int y1) {
        for (int y = y0; y < y1; ++y) {
            u16* r = dst.row(y);
            for (int x = 0; x < W; ++x) {
                r[4 * x] = p.r, r[4 * x + 1] = p.g, r[4 * x + 2] = p.b, r[4 * x + 3] = p.a;
            }
        }
    });
}

void fillRectOver(RenderContext& ctx, Image& dst, IRect rect, Color c, float alpha) {
    // Clips the rectangle to the image, since the loop below writes without further checks: x =
    // -10 with width 30 becomes columns 0 to 19. A rectangle wholly outside gives x0 >= x1 or y0
    // >= y1 and draws nothing.
    const int x0 = std::max(0, rect.x), x1 = std::min(dst.width(), rect.x + rect.width);
    const int y0 = std::max(0, rect.y), y1 = std::min(dst.height(), rect.y + rect.height);
    if (x0 >= x1 || y0 >= y1) return;
    Color faded = c;
    // The fade goes into the colour's alpha before the conversion, so putPixel below can run at
    // full weight (65536). An alpha of 0.5 faded by 0.5 paints at 0.25.
    faded.a = std::clamp(c.a * alpha, 0.0f, 1.0f);
    const Pixel16 p = Pixel16::from(faded);
    if (p.a == 0) return;
    // forRows counts from 0, so y0 is added back inside the job.
    ctx.pool().forRows(y1 - y0, [&](int a, int b) {
        for (int y = y0 + a; y < y0 + b; ++y) {
            u16* r = dst.row(y);
            for (int x = x0; x < x1; ++x)
                putPixel(r + 4 * x, p.r, p.g, p.b, p.a, 65536, Blend::over);
        }
    });
}

void copy(RenderContext& ctx, const Image& src, Image& dst) {
    // memcpy must not be given overlapping rows, and an image copied onto itself already holds the
    // result.
    if (&src == &dst) return;
    dst.reshape(src.width(), src.height());
    // stride() counts 16-bit channels, not bytes or pixels.
    const std::size_t bytes = static_cast<std::size_t>(src.stride()) * sizeof(u16);
    ctx.pool().forRows(src.height(), [&](int y0, int y1) {
        for (int y = y0; y < y1; ++y) std::memcpy(dst.row(y), src.row(y), bytes);
    });
}

// --- compositing ------------------------------------------------------------

namespace {

// out = (top × alpha) over bottom for n pixels, two per vector step. A
// transparent top pixel leaves the bottom one as it is; in place (out ==
// bottom) runs of them, most of a text layer, are only read.
template <int>
SORVIDA_INLINE void overRowBody(const u16* __restrict top, const u16* bottom, u16* out, int n,
                                u32 alpha16) {
    using namespace simd;
    // 65536 stands for full opacity. Scaling by it would return each channel unchanged, so
    // skipping it only saves work.
    const bool inPlace = out == bottom, scaled = alpha16 != 65536;
    int x = 0;
    for (; x + 2 <= n; x += 2) {
        v8u32 t = load8(top + 4 * x);
        // Spreads each pixel's alpha over its four lanes, so that the choice at the end of the
        // step is made for whole pixels.
        const v8u32 ta = __builtin_shufflevector(t, t, 3, 3, 3, 3, 7, 7, 7, 7);
        const v8u32 clear = ta == 0;
        // Lanes 0 and 4 speak for the two pixels. The pair is skipped only when both are clear;
        // with just one clear, the select below still keeps that pixel's bottom value.
        if (inPlace && (clear[0] & clear[4]) != 0) continue;
        const v8u32 b = load8(bottom + 4 * x);
        // All four channels shrink together, which keeps colour and alpha in proportion. With
        // alpha16 = 32768, 65535 becomes (65535 · 32768 + 32768) >> 16 = 32768.
        if (scaled) t = (t * alpha16 + 32768) >> 16;
        store8(out + 4 * x, clear ? b : over8(t, b));
    }
    // The pixel left over when n is odd, by the same arithmetic: for n = 5 the vector loop ends at
    // x = 4.
    for (; x < n; ++x) {
        v4u32 t = load4(top + 4 * x);
        const v4u32 b = load4(bottom + 4 * x);
        if (t[3] == 0) {
            // A separate `out` holds unrelated data, so the bottom pixel has to be written even
            // where the top adds nothing.
            if (!inPlace) store4(out + 4 * x, b);
            continue;
        }
        if (scaled) t = (t * alpha16 + 32768) >> 16;
        store4(out + 4 * x, over4(t, b));
    }
}
SORVIDA_KERNEL_BUILDS(overRow,
                      (const u16* __restrict top, const u16* bottom, u16* out, int n, u32 alpha16),
                      (top, bottom, out, n, alpha16))

// out = r0·w0 + r1·w1 (weights in 1/65536 summing to 65536) for n pixels.
template <int>
SORVIDA_INLINE void mixRowsBody(const u16* __restrict r0, const u16* __restrict r1, u32 w0, u32 w1,
                                u16* __restrict out, int n) {
    // Works on channels, hence 4 * n. As the weights sum to 65536, the total is at most 65535 ·
    // 65536 + 32768, which still fits in 32 bits. Channels 1000 and 2000 at weights 49152 and
    // 16384 give 1250.
    for (int i = 0; i < 4 * n; ++i)
        out[i] = static_cast<u16>((r0[i] * w0 + r1[i] * w1 + 32768) >> 16);
}
SORVIDA_KERNEL_BUILDS(mixRows,
                      (const u16* __restrict r0, const u16* __restrict r1, u32 w0, u32 w1,
                       u16* __restrict out, int n),
                      (r0, r1, w0, w1, out, n))

}  // namespace

void fx::mixRows(const std::uint16_t* r0, const std::uint16_t* r1, std::uint32_t w0,
                 std::uint32_t w1, std::uint16_t* out, int n) {
    kernel::kernels().mixRows(r0, r1, w0, w1, out, n);
}

void fx::overRow(const std::uint16_t* top, const std::uint16_t* bottom, std::uint16_t* out, int n,
                 std::uint32_t alpha16) {
    kernel::kernels().overRow(top, bottom, out, n, alpha16);
}

void compositeOver(RenderContext& ctx, const Image& top, float alpha, const Image& bottom,
                   Image& out) {
    const u32 alpha16 = alphaFixed(alpha);
    if (&out != &bottom) {
        // Nothing of the top shows, so the result is the bottom picture alone; in place it is
        // already there.
        if (alpha16 == 0) {
            copy(ctx, bottom, out);
            return;
        }
        out.reshape(bottom.width(), bottom.height());
    } else if (alpha16 == 0) {
        return;
    }
    const int W = std::min(top.width(), bottom.width());
    const int H = std::min(top.height(), bottom.height());
    ctx.pool().forRows(H, [&](int y0, int y1) {
        for (int y = y0; y < y1; ++y)
            kernel::kernels().overRow(top.row(y), bottom.row(y), out.row(y), W, alpha16);
    });
}

void compositeOver(RenderContext& ctx, const PlacedImage& top, float alpha, Image& dst) {
    const u32 alpha16 = alphaFixed(alpha);
    if (alpha16 == 0 || top.image.empty()) return;
    // Only rows are clipped here; placedOverRow clips the columns. A 20-row picture at y = -5
    // touches rows 0 to 14.
    const int y0 = std::max(0, top.y), y1 = std::min(dst.height(), top.y + top.image.height());
    if (y0 >= y1) return;
    ctx.pool().forRows(y1 - y0, [&](int a, int b) {
        for (int y = y0 + a; y < y0 + b; ++y)
            fx::placedOverRow(top, alpha16, y, dst.row(y), dst.width());
    });
}

void fx::placedOverRow(const PlacedImage& top, std::uint32_t alpha16, int y, std::uint16_t* row,
                       int width) {
    // Repeats the row test because this function can also be called for a single row, without the
    // clipping done in compositeOver.
    if (y < top.y || y >= top.y + top.image.height()) return;
    const int x0 = std::max(0, top.x), x1 = std::min(width, top.x + top.image.width());
    if (x0 >= x1) return;
    // Skips the part of the picture left of the frame: with top.x = -3, x0 is 0 and reading starts
    // at the picture's column 3.
    const u16* t = top.image.row(y - top.y) + 4 * (x0 - top.x);
    u16* d = row + 4 * x0;
    // Passing `d` as both bottom and output selects the in-place path, which leaves pixels under
    // clear pairs unwritten.
    kernel::kernels().overRow(t, d, d, x1 - x0, alpha16);
}

// --- fades -------------------------------------------------------------------

void multiplyAlpha(RenderContext& ctx, Image& img, float a) {
    const u32 alpha16 = alphaFixed(a);
    if (alpha16 == 65536) return;
    const std::ptrdiff_t n = img.stride();
    ctx.pool().forRows(img.height(), [&](int y0, int y1) {
        for (int y = y0; y < y1; ++y) {
            u16* r = img.row(y);
            // Colour is scaled along with alpha. At alpha16 = 32768 a channel of 1001 becomes 501,
            // and at 0 the rounding term alone shifts down to 0.
            for (std::ptrdiff_t i = 0; i < n; ++i)
                r[i] = static_cast<u16>((r[i] * alpha16 + 32768) >> 16);
        }
    });
}

}  // namespace sorvida

// This file's kernels in both builds, for the kernel table.
void sorvida::kernel::detail::fillCompositeKernels(KernelTable& base, KernelTable& avx2) {
    // Each kernel needs an entry in both tables, since callers reach it only through the table
    // that kernels() returns.
    base.overRow = sorvida::overRowBase;
    avx2.overRow = sorvida::overRowAvx2;
    base.mixRows = sorvida::mixRowsBase;
    avx2.mixRows = sorvida::mixRowsAvx2;
}
