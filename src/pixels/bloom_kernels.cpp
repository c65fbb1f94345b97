// SPDX-License-Identifier: GPL-3.0-or-later
// The glow's bloom (kernels.h): a quarter-size glow of the bright parts,
// blurred, resampled and screened over the frame.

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

// A row of the quarter-size glow, with each thread: warm after the first frame.
thread_local std::vector<u16> tRow;

}  // namespace

namespace {

constexpr int kBloomScale = 4;
constexpr int kMaxTaps = 64;

// Gaussian taps of sigma s, 1/65536 fixed point summing to exactly 65536.
int gaussianTaps(double sigma, std::array<u32, 2 * kMaxTaps + 1>& w) {
    const int r = std::clamp(static_cast<int>(std::ceil(3 * sigma)), 1, kMaxTaps);
    double sum = 0;
    std::array<double, 2 * kMaxTaps + 1> g{};
    for (int i = -r; i <= r; ++i)
        sum += g[static_cast<std::size_t>(i + r)] = std::exp(-0.5 * i * i / (sigma * sigma));
    u32 total = 0;
    for (int i = 0; i <= 2 * r; ++i)
        total += w[static_cast<std::size_t>(i)] =
            static_cast<u32>(std::lround(g[static_cast<std::size_t>(i)] / sum * 65536));
    w[static_cast<std::size_t>(r)] += 65536 - total;  // rounding goes to the centre
    return r;
}

template <int>
SORVIDA_INLINE void downsampleRowBody(const Image& img, int j, u16* __restrict out, int sw) {
    using namespace simd;
    const int W = img.width(), H = img.height();
    const int ya = j * kBloomScale, yb = std::min(H, ya + kBloomScale);
    // Whole 4 × 4 blocks: two pixels per vector, rounded mean by a shift.
    const int whole = yb - ya == kBloomScale ? W / kBloomScale : 0;
    static_assert(kBloomScale == 4);
    for (int i = 0; i < whole; ++i) {
        v8u32 acc{};
        for (int y = ya; y < yb; ++y) {
            const u16* p = img.row(y) + 4 * kBloomScale * i;
            // Squared: the bright parts glow, the dark ones hardly at all.
            const v8u32 a = load8(p), b = load8(p + 8);
            acc += ((a * a) >> 16) + ((b * b) >> 16);
        }
        const v4u32 sum = __builtin_shufflevector(acc, acc, 0, 1, 2, 3) +
                          __builtin_shufflevector(acc, acc, 4, 5, 6, 7);
        store4(out + 4 * i, min4((sum + 8) >> 4, splat4(65535)));
    }
    for (int i = whole; i < sw; ++i) {
        const int xa = i * kBloomScale, xb = std::min(W, xa + kBloomScale);
        u32 acc[4] = {0, 0, 0, 0};
        for (int y = ya; y < yb; ++y) {
            const u16* p = img.row(y);
            for (int x = xa; x < xb; ++x) {
                for (int c = 0; c < 4; ++c)
                    acc[c] += (static_cast<u32>(p[4 * x + c]) * p[4 * x + c]) >> 16;
            }
        }
        const u32 count = static_cast<u32>((yb - ya) * (xb - xa));
        for (int c = 0; c < 4; ++c)
            out[4 * i + c] = static_cast<u16>(std::min<u32>(65535, (acc[c] + count / 2) / count));
    }
}
SORVIDA_KERNEL_BUILDS(downsampleRow, (const Image& img, int j, u16* __restrict out, int sw),
                      (img, j, out, sw))

// The horizontal Gaussian over a row `padded` with r edge pixels repeated on
// each side (n + 2r pixels): two output pixels per vector step. The taps are
// symmetric (w[k] = w[2r − k]): the two pixels at the same distance are
// added before their one product, which leaves every integer sum as it was.
template <int>
SORVIDA_INLINE void blurRowHBody(const u16* __restrict padded, u16* __restrict out, int n,
                                 const u32* __restrict w, int r) {
    using namespace simd;
    int i = 0;
    for (; i + 2 <= n; i += 2) {
        const u16* p = padded + 4 * i;
        v8u32 acc = splat8(32768) + load8(p + 4 * r) * w[r];
        for (int k = 0; k < r; ++k) acc += (load8(p + 4 * k) + load8(p + 4 * (2 * r - k))) * w[k];
        store8(out + 4 * i, acc >> 16);
    }
    for (; i < n; ++i) {
        const u16* p = padded + 4 * i;
        v4u32 acc = splat4(32768) + load4(p + 4 * r) * w[r];
        for (int k = 0; k < r; ++k) acc += (load4(p + 4 * k) + load4(p + 4 * (2 * r - k))) * w[k];
        store4(out + 4 * i, acc >> 16);
    }
}
SORVIDA_KERNEL_BUILDS(blurRowH,
                      (const u16* __restrict padded, u16* __restrict out, int n,
                       const u32* __restrict w, int r),
                      (padded, out, n, w, r))

// The vertical Gaussian for one output row: rows[k] is the input row at
// offset k − r (edges repeated), n channels, eight per vector step.
template <int>
SORVIDA_INLINE void blurColumnBody(const u16* const* __restrict rows, u16* __restrict out, int n,
                                   const u32* __restrict w, int r) {
    using namespace simd;
    int c = 0;
    for (; c + 8 <= n; c += 8) {
        v8u32 acc = splat8(32768) + load8(rows[r] + c) * w[r];
        for (int k = 0; k < r; ++k) acc += (load8(rows[k] + c) + load8(rows[2 * r - k] + c)) * w[k];
        store8(out + c, acc >> 16);
    }
    for (; c < n; ++c) {
        u32 acc = 32768 + rows[r][c] * w[r];
        for (int k = 0; k < r; ++k) acc += (rows[k][c] + rows[2 * r - k][c]) * w[k];
        out[c] = static_cast<u16>(acc >> 16);
    }
}
SORVIDA_KERNEL_BUILDS(blurColumn,
                      (const u16* const* __restrict rows, u16* __restrict out, int n,
                       const u32* __restrict w, int r),
                      (rows, out, n, w, r))

// One row of the glow at full width, screened over the image row p with
// intensity k16 (1/65536). The quarter-size row g (sw pixels) is resampled
// by 4: output x samples g at (x + 0.5) / 4 − 0.5, so inside the row each
// pair g[i], g[i + 1] gives four outputs at the fractions 1/8, 3/8, 5/8 and
// 7/8; the two outermost pixels at each end repeat the edge.
template <int>
SORVIDA_INLINE void upsampleScreenRowBody(const u16* __restrict g, int sw, u16* __restrict p, int W,
                                          u32 k16) {
    using namespace simd;
    static_assert(kBloomScale == 4);
    // gl + v − gl·v / 65535 (rounded) never exceeds 65535.
    auto screen8 = [&](const u16* q, v8u32 gl) {
        gl = (gl * k16 + 32768) >> 16;
        const v8u32 v = load8(q);
        const v8u32 t = gl * v + 32768;
        return gl + v - ((t + (t >> 16)) >> 16);
    };
    auto screen1 = [&](int x, const u16* a, const u16* b, u32 wb) {
        if (x < 0 || x >= W) return;
        for (int c = 0; c < 4; ++c) {
            const u32 gv = (a[c] * (8 - wb) + b[c] * wb + 4) >> 3;
            const u32 gl = (gv * k16 + 32768) >> 16;
            const u32 v = p[4 * x + c];
            const u32 t = gl * v + 32768;
            const u32 o = gl + v - ((t + (t >> 16)) >> 16);
            p[4 * x + c] = static_cast<u16>(o < 65535 ? o : 65535);
        }
    };
    for (int x = 0; x < 2 && x < W; ++x) screen1(x, g, g, 0);
    for (int i = 0; i + 1 < sw; ++i) {
        const u16* a = g + 4 * i;
        const int x = 4 * i + 2;
        if (x + 3 < W) {
            const v8u32 ab = load8(a);
            const v8u32 aa = __builtin_shufflevector(ab, ab, 0, 1, 2, 3, 0, 1, 2, 3);
            const v8u32 bb = __builtin_shufflevector(ab, ab, 4, 5, 6, 7, 4, 5, 6, 7);
            store16(p + 4 * x,
                    screen8(p + 4 * x, (aa * v8u32{7, 7, 7, 7, 5, 5, 5, 5} +
                                        bb * v8u32{1, 1, 1, 1, 3, 3, 3, 3} + 4) >>
                                           3),
                    screen8(p + 4 * x + 8, (aa * v8u32{3, 3, 3, 3, 1, 1, 1, 1} +
                                            bb * v8u32{5, 5, 5, 5, 7, 7, 7, 7} + 4) >>
                                               3));
        } else {
            for (int k = 0; k < 4; ++k) screen1(x + k, a, a + 4, static_cast<u32>(2 * k + 1));
        }
    }
    const u16* last = g + 4 * (sw - 1);
    for (int x = std::max(0, 4 * (sw - 1) + 2); x < W; ++x) screen1(x, last, last, 0);
}
SORVIDA_KERNEL_BUILDS(upsampleScreenRow,
                      (const u16* __restrict g, int sw, u16* __restrict p, int W, u32 k16),
                      (g, sw, p, W, k16))

}  // namespace

void bloom(RenderContext& ctx, Image& img, double radius, double intensity) {
    const int W = img.width(), H = img.height();
    if (W == 0 || H == 0) return;
    const int sw = (W + kBloomScale - 1) / kBloomScale, sh = (H + kBloomScale - 1) / kBloomScale;
    Image& small = ctx.scratch(0, sw, sh);
    Image& tmp = ctx.scratch(1, sw, sh);
    std::array<u32, 2 * kMaxTaps + 1> w{};
    const int r = gaussianTaps(std::max(radius / kBloomScale, 0.3), w);

    // Each quarter-size row is blurred along itself as soon as it is made.
    ctx.pool().forRows(sh, [&](int j0, int j1) {
        auto& px = tRow;
        const auto need = 4 * static_cast<std::size_t>(sw + 2 * r + 1);
        if (px.size() < need) px.resize(need);
        u16* padded = px.data();
        for (int j = j0; j < j1; ++j) {
            u16* in = padded + 4 * r;
            kernel::kernels().downsampleRow(img, j, in, sw);
            for (int k = 0; k < r; ++k) std::memcpy(padded + 4 * k, in, 4 * sizeof(u16));
            for (int k = 0; k < r; ++k)
                std::memcpy(padded + 4 * (r + sw + k), in + 4 * (sw - 1), 4 * sizeof(u16));
            kernel::kernels().blurRowH(padded, small.row(j), sw, w.data(), r);
        }
    });
    ctx.pool().forRows(sh, [&](int j0, int j1) {
        std::array<const u16*, 2 * kMaxTaps + 1> rows;
        for (int j = j0; j < j1; ++j) {
            for (int k = -r; k <= r; ++k)
                rows[static_cast<std::size_t>(k + r)] = small.row(std::clamp(j + k, 0, sh - 1));
            kernel::kernels().blurColumn(rows.data(), tmp.row(j), 4 * sw, w.data(), r);
        }
    });
    const u32 k16 = fixedWeight(std::clamp(intensity, 0.0, 1.0));
    ctx.pool().forRows(H, [&](int y0, int y1) {
        auto& px = tRow;
        // One pixel of padding: the last pair's vector reads past the row.
        const auto need = 4 * static_cast<std::size_t>(sw + 1);
        if (px.size() < need) px.resize(need);
        u16* mixed = px.data();
        for (int y = y0; y < y1; ++y) {
            const Tap tv = tapAt((y + 0.5) / kBloomScale - 0.5, sh, Edge::clamp);
            mixRows(tmp.row(tv.i0), tmp.row(tv.i1), tv.w0, tv.w1, mixed, sw);
            kernel::kernels().upsampleScreenRow(mixed, sw, img.row(y), W, k16);
        }
    });
}

}  // namespace sorvida::fx

// This file's kernels in both builds, for the kernel table.
void sorvida::kernel::detail::fillBloomKernels(KernelTable& base, KernelTable& avx2) {
    base.downsampleRow = sorvida::fx::downsampleRowBase;
    avx2.downsampleRow = sorvida::fx::downsampleRowAvx2;
    base.blurRowH = sorvida::fx::blurRowHBase;
    avx2.blurRowH = sorvida::fx::blurRowHAvx2;
    base.blurColumn = sorvida::fx::blurColumnBase;
    avx2.blurColumn = sorvida::fx::blurColumnAvx2;
    base.upsampleScreenRow = sorvida::fx::upsampleScreenRowBase;
    avx2.upsampleScreenRow = sorvida::fx::upsampleScreenRowAvx2;
}
