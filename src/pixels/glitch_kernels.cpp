// SPDX-License-Identifier: GPL-3.0-or-later
// The glitch's channel split (kernels.h).

#include <algorithm>
#include <cmath>
#include <cstring>
#include <vector>

#include "pixels/image_ops.h"
#include "pixels/kernel_math.h"
#include "pixels/kernels.h"
#include "pixels/simd.h"

// Vector types stay inside the kernels of this file.
#pragma GCC diagnostic ignored "-Wpsabi"

namespace sorvida::fx {

using namespace kernel;

namespace {

// The split for the pixels [x0, x1) one at a time (the right edge, where a
// pair of taps would read past the row).
inline void splitPixels(const u16* __restrict rowR, const u16* __restrict rowG,
                        const u16* __restrict rowB0, const u16* __restrict rowB1, u32 bw0, u32 bw1,
                        const int* __restrict rx, const u32* __restrict rw,
                        const int* __restrict bx, const u32* __restrict bwx, u16* __restrict out,
                        int W, int x0, int x1) {
    for (int x = x0; x < x1; ++x) {
        // Red layer: red and alpha of the sample at x − d (a horizontal pair).
        const int r0 = rx[x], r1 = std::min(r0 + 1, W - 1);
        const u32 rw1 = rw[x], rw0 = 65536 - rw1;
        const u32 redR = (rowR[4 * r0] * rw0 + rowR[4 * r1] * rw1 + 32768) >> 16;
        const u32 redA = (rowR[4 * r0 + 3] * rw0 + rowR[4 * r1 + 3] * rw1 + 32768) >> 16;
        // Blue layer: blue and alpha of the sample at (x + d, y − 0.3 d).
        const int b0 = bx[x], b1 = std::min(b0 + 1, W - 1);
        const u32 bx1 = bwx[x], bx0 = 65536 - bx1;
        auto blueAt = [&](int c) {
            const u32 top = (rowB0[4 * b0 + c] * bx0 + rowB0[4 * b1 + c] * bx1 + 32768) >> 16;
            const u32 bot = (rowB1[4 * b0 + c] * bx0 + rowB1[4 * b1 + c] * bx1 + 32768) >> 16;
            return (top * bw0 + bot * bw1 + 32768) >> 16;
        };
        const u32 blueB = blueAt(2), blueA = blueAt(3);
        const u32 greenG = rowG[4 * x + 1], greenA = rowG[4 * x + 3];
        // Screen of the three one-channel layers: each colour channel comes
        // from its own layer; the opacities screen together.
        const u32 a1 = redA + greenA - div65535(redA * greenA);
        const u32 a2 = a1 + blueA - div65535(a1 * blueA);
        out[4 * x] = static_cast<u16>(redR);
        out[4 * x + 1] = static_cast<u16>(greenG);
        out[4 * x + 2] = static_cast<u16>(blueB);
        out[4 * x + 3] = static_cast<u16>(std::min<u32>(a2, 65535));
    }
}

// The glitch's split along a row. Column x reads red at the pair rx[x],
// rx[x] + 1 (weight rw[x] on the second) of rowR, green at x of rowG, blue
// at the pair bx[x], bx[x] + 1 of rows B0 and B1 (weights bw0, bw1), two
// pixels per vector step wherever the pairs lie inside the row.
template <int>
SORVIDA_INLINE void splitRowBody(const u16* __restrict rowR, const u16* __restrict rowG,
                                 const u16* __restrict rowB0, const u16* __restrict rowB1, u32 bw0,
                                 u32 bw1, const int* __restrict rx, const u32* __restrict rw,
                                 const int* __restrict bx, const u32* __restrict bwx,
                                 const u32* __restrict rwv, const u32* __restrict bwv,
                                 u16* __restrict out, int W) {
    using namespace simd;
    auto pairWeights = [](const u32* lanes, v8u32& w) { std::memcpy(&w, lanes, sizeof w); };
    auto sumPairs = [](v8u32 a, v8u32 b) {
        return (__builtin_shufflevector(a, b, 0, 1, 2, 3, 8, 9, 10, 11) +
                __builtin_shufflevector(a, b, 4, 5, 6, 7, 12, 13, 14, 15) + 32768) >>
               16;
    };
    const v8u32 vw{bw0, bw0, bw0, bw0, bw1, bw1, bw1, bw1};
    int x = 0;
    // Taps grow with x: once a pair reaches the last pixel, the rest do.
    for (; x + 2 <= W && rx[x + 1] < W - 1 && bx[x + 1] < W - 1; x += 2) {
        v8u32 wr0, wr1, wb0, wb1;
        pairWeights(rwv + 8 * x, wr0), pairWeights(rwv + 8 * x + 8, wr1);
        pairWeights(bwv + 8 * x, wb0), pairWeights(bwv + 8 * x + 8, wb1);
        const v8u32 red =
            sumPairs(load8(rowR + 4 * rx[x]) * wr0, load8(rowR + 4 * rx[x + 1]) * wr1);
        const v8u32 top =
            sumPairs(load8(rowB0 + 4 * bx[x]) * wb0, load8(rowB0 + 4 * bx[x + 1]) * wb1);
        const v8u32 bot =
            sumPairs(load8(rowB1 + 4 * bx[x]) * wb0, load8(rowB1 + 4 * bx[x + 1]) * wb1);
        // Vertical mix of blue: pixel x's (top, bottom), then pixel x + 1's.
        const v8u32 blue =
            sumPairs(__builtin_shufflevector(top, bot, 0, 1, 2, 3, 8, 9, 10, 11) * vw,
                     __builtin_shufflevector(top, bot, 4, 5, 6, 7, 12, 13, 14, 15) * vw);
        const v8u32 green = load8(rowG + 4 * x);
        // Screen of the three one-channel layers: each colour channel comes
        // from its own layer; the opacities screen together.
        const v8u32 redA = __builtin_shufflevector(red, red, 3, 3, 3, 3, 7, 7, 7, 7);
        const v8u32 greenA = __builtin_shufflevector(green, green, 3, 3, 3, 3, 7, 7, 7, 7);
        const v8u32 blueA = __builtin_shufflevector(blue, blue, 3, 3, 3, 3, 7, 7, 7, 7);
        const v8u32 a1 = redA + greenA - simd::div65535(redA * greenA);
        const v8u32 a2 = min8(a1 + blueA - simd::div65535(a1 * blueA), splat8(65535));
        const v8u32 rg = __builtin_shufflevector(red, green, 0, 9, 2, 3, 4, 13, 6, 7);
        const v8u32 rgb = __builtin_shufflevector(rg, blue, 0, 1, 10, 3, 4, 5, 14, 7);
        store8(out + 4 * x, __builtin_shufflevector(rgb, a2, 0, 1, 2, 11, 4, 5, 6, 15));
    }
    splitPixels(rowR, rowG, rowB0, rowB1, bw0, bw1, rx, rw, bx, bwx, out, W, x, W);
}
SORVIDA_KERNEL_BUILDS(splitRow,
                      (const u16* __restrict rowR, const u16* __restrict rowG,
                       const u16* __restrict rowB0, const u16* __restrict rowB1, u32 bw0, u32 bw1,
                       const int* __restrict rx, const u32* __restrict rw, const int* __restrict bx,
                       const u32* __restrict bwx, const u32* __restrict rwv,
                       const u32* __restrict bwv, u16* __restrict out, int W),
                      (rowR, rowG, rowB0, rowB1, bw0, bw1, rx, rw, bx, bwx, rwv, bwv, out, W))

struct ColumnTaps {
    std::vector<int> rx, bx;
    std::vector<u32> rw, bw;
    // The same weights as vector lanes: 4 × (1 − w), 4 × w per column.
    std::vector<u32> rwv, bwv;
};
thread_local ColumnTaps tColumns;

}  // namespace

void channelSplit(RenderContext& ctx, const Image& src, double d, Image& dst) {
    const int W = src.width(), H = src.height();
    dst.reshape(W, H);
    // The horizontal taps are the same on every row: made once per call (on
    // the calling thread, into its own warm buffers).
    auto& cols = tColumns;
    cols.rx.resize(static_cast<std::size_t>(W)), cols.bx.resize(static_cast<std::size_t>(W));
    cols.rw.resize(static_cast<std::size_t>(W)), cols.bw.resize(static_cast<std::size_t>(W));
    cols.rwv.resize(8 * static_cast<std::size_t>(W)),
        cols.bwv.resize(8 * static_cast<std::size_t>(W));
    for (int x = 0; x < W; ++x) {
        const Tap tr = tapAt(x - d, W, Edge::clamp);
        const Tap tb = tapAt(x + d, W, Edge::clamp);
        // Clamped taps: both indices repeat the edge; keep the lower index
        // and the weight of the upper one.
        cols.rx[static_cast<std::size_t>(x)] = tr.i0,
        cols.rw[static_cast<std::size_t>(x)] = tr.i0 == tr.i1 ? 0 : tr.w1;
        cols.bx[static_cast<std::size_t>(x)] = tb.i0,
        cols.bw[static_cast<std::size_t>(x)] = tb.i0 == tb.i1 ? 0 : tb.w1;
        for (int c = 0; c < 4; ++c) {
            const auto at = 8 * static_cast<std::size_t>(x) + static_cast<std::size_t>(c);
            cols.rwv[at] = 65536 - cols.rw[static_cast<std::size_t>(x)],
            cols.rwv[at + 4] = cols.rw[static_cast<std::size_t>(x)];
            cols.bwv[at] = 65536 - cols.bw[static_cast<std::size_t>(x)],
            cols.bwv[at + 4] = cols.bw[static_cast<std::size_t>(x)];
        }
    }
    const ColumnTaps& c = cols;
    ctx.pool().forRows(H, [&](int y0, int y1) {
        for (int y = y0; y < y1; ++y) {
            const Tap tv = tapAt(y - 0.3 * d, H, Edge::clamp);
            kernel::kernels().splitRow(src.row(y), src.row(y), src.row(tv.i0), src.row(tv.i1),
                                       tv.w0, tv.w1, c.rx.data(), c.rw.data(), c.bx.data(),
                                       c.bw.data(), c.rwv.data(), c.bwv.data(), dst.row(y), W);
        }
    });
}

}  // namespace sorvida::fx

// This file's kernels in both builds, for the kernel table.
void sorvida::kernel::detail::fillGlitchKernels(KernelTable& base, KernelTable& avx2) {
    base.splitRow = sorvida::fx::splitRowBase;
    avx2.splitRow = sorvida::fx::splitRowAvx2;
}
