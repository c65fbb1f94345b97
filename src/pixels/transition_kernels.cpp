// SPDX-License-Identifier: GPL-3.0-or-later
// The rows of the transitions (kernels.h): flash, the wipe's column mask,
// slide and bars, push and whip.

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

using simd::fromFloat8;
using simd::toFloat8;
using simd::v8f;

// Row buffers that live with each thread: warm after the first frame.
struct PushScratch {
    std::vector<u16> px;
    std::vector<u32> sums;
};
thread_local PushScratch tPush;

template <int>
SORVIDA_INLINE void flashChannelsBody(const u16* __restrict base, u16* __restrict out, int n,
                                      u32 a16) {
    const u32 keep = 65536 - a16;
    const u32 white = 65535 * a16 + 32768;
    for (int i = 0; i < n; ++i) out[i] = static_cast<u16>((base[i] * keep + white) >> 16);
}
SORVIDA_KERNEL_BUILDS(flashChannels,
                      (const u16* __restrict base, u16* __restrict out, int n, u32 a16),
                      (base, out, n, a16))

template <int>
SORVIDA_INLINE void maskRowBody(const u16* __restrict from, const u16* __restrict to,
                                const u32* __restrict m, u16* __restrict out, int W) {
    for (int x = 0; x < W; ++x) {
        const u32 w = m[x], k = 65536 - w;
        for (int c = 0; c < 4; ++c) {
            out[4 * x + c] =
                static_cast<u16>((to[4 * x + c] * w + from[4 * x + c] * k + 32768) >> 16);
        }
    }
}
SORVIDA_KERNEL_BUILDS(maskRow,
                      (const u16* __restrict from, const u16* __restrict to,
                       const u32* __restrict m, u16* __restrict out, int W),
                      (from, to, m, out, W))

// out[c] = (t over f) for one span, each layer a vertical two-tap mix.
template <int>
SORVIDA_INLINE void shiftedSpanBody(const u16* __restrict f0, const u16* __restrict f1, u32 fw0,
                                    u32 fw1, const u16* __restrict t0, const u16* __restrict t1,
                                    u32 tw0, u32 tw1, u16* __restrict out, int n) {
    for (int x = 0; x < n; ++x) {
        u32 f[4], t[4];
        for (int c = 0; c < 4; ++c) {
            f[c] = (f0[4 * x + c] * fw0 + f1[4 * x + c] * fw1 + 32768) >> 16;
            t[c] = (t0[4 * x + c] * tw0 + t1[4 * x + c] * tw1 + 32768) >> 16;
        }
        const u32 k = 65535 - t[3];
        for (int c = 0; c < 4; ++c)
            out[4 * x + c] = static_cast<u16>(std::min<u32>(65535, t[c] + div65535(f[c] * k)));
    }
}
SORVIDA_KERNEL_BUILDS(shiftedSpan,
                      (const u16* __restrict f0, const u16* __restrict f1, u32 fw0, u32 fw1,
                       const u16* __restrict t0, const u16* __restrict t1, u32 tw0, u32 tw1,
                       u16* __restrict out, int n),
                      (f0, f1, fw0, fw1, t0, t1, tw0, tw1, out, n))

}  // namespace

void flashRow(const std::uint16_t* base, std::uint16_t* out, int width, std::uint32_t a16) {
    kernel::kernels().flashChannels(base, out, 4 * width, a16);
}

void blendByColumnRow(const std::uint16_t* from, const std::uint16_t* to,
                      const std::uint32_t* weights, std::uint16_t* out, int width) {
    kernel::kernels().maskRow(from, to, weights, out, width);
}

void shiftedBandsRow(const Image& from, const Image& to, std::span<const ShiftedBand> bands, int y,
                     std::uint16_t* o) {
    const int W = from.width(), H = from.height();
    for (const ShiftedBand& band : bands) {
        const int x0 = std::max(0, band.x0), x1 = std::min(W, band.x1);
        if (x0 >= x1) continue;
        if (band.joined) {
            // One picture, `to` below `from`: strip row v is from's
            // row v for v ≥ 0 and to's row v + H below.
            const Tap t = tapAt(y - band.fromDy + H, 2 * H, Edge::clamp);
            auto rowOf = [&](int v) { return v >= H ? from.row(v - H) : to.row(v); };
            mixRows(rowOf(t.i0) + 4 * x0, rowOf(t.i1) + 4 * x0, t.w0, t.w1, o + 4 * x0, x1 - x0);
            continue;
        }
        // Output row y shows source row y − dy (index coordinates).
        const Tap tf = tapAt(y - band.fromDy, H, Edge::transparent);
        const Tap tt = tapAt(y - band.toDy, H, Edge::transparent);
        kernel::kernels().shiftedSpan(from.row(tf.i0) + 4 * x0, from.row(tf.i1) + 4 * x0, tf.w0,
                                      tf.w1, to.row(tt.i0) + 4 * x0, to.row(tt.i1) + 4 * x0, tt.w0,
                                      tt.w1, o + 4 * x0, x1 - x0);
    }
}

namespace {

// Samples the push picture along a row into buf (4 channels per pixel):
// buf[j] = the strip [from | to] (2W pixels, edges repeating outward) at
// x = j + x0 + shift, the strip having been moved left by `shift`. The
// window of the strip that the row reads is first gathered, edges repeated,
// into `window` (n + 1 pixels), then resampled two pixels per vector step.
template <int>
SORVIDA_INLINE void stripRowSampleBody(const u16* __restrict from, const u16* __restrict to, int W,
                                       double shift, int x0, int n, u16* __restrict window,
                                       u16* __restrict buf) {
    using namespace simd;
    const double whole = std::floor(shift);
    const u32 w1 = fixedWeight(shift - whole), w0 = 65536 - w1;
    const long base = static_cast<long>(whole) + x0;
    // window[k] = strip pixel base + k, clamped, for k in [0, n].
    long k = 0;
    const long count = n + 1;
    auto copyRun = [&](const u16* src, long first, long end) {
        // Strip pixels [first, end) of this half, src its pixel `first`.
        const long len = std::min(end, base + count) - (base + k);
        if (len > 0) {
            std::memcpy(window + 4 * k, src + 4 * (base + k - first),
                        4 * static_cast<std::size_t>(len) * sizeof(u16));
            k += len;
        }
    };
    for (; k < count && base + k < 0; ++k) std::memcpy(window + 4 * k, from, 4 * sizeof(u16));
    if (base + k < W) copyRun(from, 0, W);
    if (base + k < 2L * W) copyRun(to, W, 2L * W);
    for (; k < count; ++k) std::memcpy(window + 4 * k, to + 4 * (W - 1), 4 * sizeof(u16));
    const v8u32 wv{w0, w0, w0, w0, w1, w1, w1, w1};
    int j = 0;
    for (; j + 2 <= n; j += 2) {
        const v8u32 a = load8(window + 4 * j) * wv, b = load8(window + 4 * j + 4) * wv;
        store8(buf + 4 * j, (__builtin_shufflevector(a, b, 0, 1, 2, 3, 8, 9, 10, 11) +
                             __builtin_shufflevector(a, b, 4, 5, 6, 7, 12, 13, 14, 15) + 32768) >>
                                16);
    }
    for (; j < n; ++j) {
        const v8u32 a = load8(window + 4 * j) * wv;
        store4(buf + 4 * j, (__builtin_shufflevector(a, a, 0, 1, 2, 3) +
                             __builtin_shufflevector(a, a, 4, 5, 6, 7) + 32768) >>
                                16);
    }
}
SORVIDA_KERNEL_BUILDS(stripRowSample,
                      (const u16* __restrict from, const u16* __restrict to, int W, double shift,
                       int x0, int n, u16* __restrict window, u16* __restrict buf),
                      (from, to, W, shift, x0, n, window, buf))

// Running sums of each channel: sums[j + 1] = sums[j] + buf[j], sums[0] = 0.
template <int>
SORVIDA_INLINE void prefixSumsBody(const u16* __restrict buf, u32* __restrict sums, int n) {
    using namespace simd;
    v4u32 acc{};
    std::memcpy(sums, &acc, sizeof acc);
    int j = 0;
    auto step = [&](int at) {
        acc += load4(buf + 4 * at);
        std::memcpy(sums + 4 * (at + 1), &acc, sizeof acc);
    };
    for (; j + 4 <= n; j += 4) step(j), step(j + 1), step(j + 2), step(j + 3);
    for (; j < n; ++j) step(j);
}
SORVIDA_KERNEL_BUILDS(prefixSums, (const u16* __restrict buf, u32* __restrict sums, int n),
                      (buf, sums, n))

// A box of radius n + f (f the fraction) along a row of prefix sums, two
// pixels per vector step.
template <int>
SORVIDA_INLINE void boxRowBody(const u16* __restrict buf, const u32* __restrict sums, int ext,
                               int W, int n, float f, u16* __restrict out) {
    using namespace simd;
    const float norm = 1.0f / (2.0f * (static_cast<float>(n) + f) + 1.0f);
    int x = 0;
    for (; x + 2 <= W; x += 2) {
        const int j = x + ext;
        v8u32 hi, lo;
        std::memcpy(&hi, sums + 4 * (j + n + 1), sizeof hi);
        std::memcpy(&lo, sums + 4 * (j - n), sizeof lo);
        const v8f edge = f * toFloat8(load8(buf + 4 * (j - n - 1)) + load8(buf + 4 * (j + n + 1)));
        v8f v = (toFloat8(hi - lo) + edge) * norm + 0.5f;
        v = 65535.0f < v ? 65535.0f : v;
        store8(out + 4 * x, fromFloat8(v));
    }
    for (; x < W; ++x) {
        const int j = x + ext;
        for (int c = 0; c < 4; ++c) {
            const u32 inner = sums[4 * (j + n + 1) + c] - sums[4 * (j - n) + c];
            const float edge =
                f * static_cast<float>(buf[4 * (j - n - 1) + c] + buf[4 * (j + n + 1) + c]);
            const float v = (static_cast<float>(inner) + edge) * norm + 0.5f;
            out[4 * x + c] = static_cast<u16>(std::min(v, 65535.0f));
        }
    }
}
SORVIDA_KERNEL_BUILDS(boxRow,
                      (const u16* __restrict buf, const u32* __restrict sums, int ext, int W, int n,
                       float f, u16* __restrict out),
                      (buf, sums, ext, W, n, f, out))

}  // namespace

void pushRow(const std::uint16_t* from, const std::uint16_t* to, int W, double e, double radius,
             std::uint16_t* o) {
    radius = std::max(0.0, radius);
    const int n = static_cast<int>(std::floor(radius));
    const float frac = static_cast<float>(radius - n);
    const bool blur = radius > 1e-6;
    // Pixels beyond the frame on each side that the box reads.
    const int ext = blur ? n + 1 : 0;
    const int len = W + 2 * ext;
    auto& s = tPush;
    // The sampled row, then the window of the strip it reads (len + 1).
    if (s.px.size() < 4 * static_cast<std::size_t>(2 * len + 1))
        s.px.resize(4 * static_cast<std::size_t>(2 * len + 1));
    u16* buf = s.px.data();
    u16* window = buf + 4 * len;
    u16* target = blur ? buf : o;
    kernel::kernels().stripRowSample(from, to, W, e * W, -ext, len, window, target);
    if (!blur) return;
    if (s.sums.size() < 4 * static_cast<std::size_t>(len + 1))
        s.sums.resize(4 * static_cast<std::size_t>(len + 1));
    u32* sums = s.sums.data();
    kernel::kernels().prefixSums(buf, sums, len);
    kernel::kernels().boxRow(buf, sums, ext, W, n, frac, o);
}

}  // namespace sorvida::fx

// This file's kernels in both builds, for the kernel table.
void sorvida::kernel::detail::fillTransitionKernels(KernelTable& base, KernelTable& avx2) {
    base.flashChannels = sorvida::fx::flashChannelsBase;
    avx2.flashChannels = sorvida::fx::flashChannelsAvx2;
    base.maskRow = sorvida::fx::maskRowBase;
    avx2.maskRow = sorvida::fx::maskRowAvx2;
    base.shiftedSpan = sorvida::fx::shiftedSpanBase;
    avx2.shiftedSpan = sorvida::fx::shiftedSpanAvx2;
    base.stripRowSample = sorvida::fx::stripRowSampleBase;
    avx2.stripRowSample = sorvida::fx::stripRowSampleAvx2;
    base.prefixSums = sorvida::fx::prefixSumsBase;
    avx2.prefixSums = sorvida::fx::prefixSumsAvx2;
    base.boxRow = sorvida::fx::boxRowBase;
    avx2.boxRow = sorvida::fx::boxRowAvx2;
}
