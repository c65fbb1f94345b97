// SPDX-License-Identifier: GPL-3.0-or-later
// The warp: a picture or a prepared photo put into the frame by an affine
// map, sampled bilinearly, row by row (MovedRows, rows.h; warp() and
// warpOver(), image_ops.h), and the spin's turn of a moved photo straight
// from the photo (kernels.h).

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>
#include <optional>
#include <tuple>
#include <type_traits>
#include <utility>
#include <vector>

#include "pixels/image_ops.h"
#include "pixels/kernel_math.h"
#include "pixels/kernels.h"
#include "pixels/rows.h"
#include "pixels/simd.h"

#if defined(__x86_64__)
#include <immintrin.h>
#endif

// Vector types stay inside the kernels of this file.
#pragma GCC diagnostic ignored "-Wpsabi"

namespace sorvida {

namespace kernel {

// The taps of a separable warp into a W × H frame: per column and per row,
// and the column taps as pairs of neighbours (see horizontalPass).
struct WarpTaps {
    std::vector<Tap> x, y;
    std::vector<std::int32_t> base;
    std::vector<u32> weights;
    // The second weight of each column as a 16-bit value, four times, and
    // the run of columns [lerpLo, lerpHi) whose weights are 65536 − w and w
    // with w < 65536, which the 16-bit form of horizontalPass may take (see
    // lerp16). The run is the first one; in practice there is one, and the
    // columns outside it only fall back to the portable pass.
    std::vector<u16> second;
    int lerpLo = 0, lerpHi = 0;
};

}  // namespace kernel

namespace {

using namespace kernel;

// Scratch that lives with each thread, so kernels allocate nothing once warm.
struct ThreadScratch {
    std::vector<u16> row;
};
thread_local ThreadScratch tScratch;

// Vertical pass of the separable warp: tmp[c] = r0[c]·w0 + r1[c]·w1 over the
// channel range [c0, c1), eight channels per vector step.
template <int>
SORVIDA_INLINE void blendRowsBody(const u16* __restrict r0, const u16* __restrict r1, u32 w0,
                                  u32 w1, u16* __restrict tmp, int c0, int c1) {
    using namespace simd;
    // A whole weight on one row (a tap on a pixel centre, or both taps on
    // the same clamped row) is a copy.
    const u16* whole = w1 == 0 && w0 == 65536                                       ? r0
                       : (w0 == 0 && w1 == 65536) || (r0 == r1 && w0 + w1 == 65536) ? r1
                                                                                    : nullptr;
    if (whole != nullptr) {
        if (c1 > c0)
            std::memcpy(tmp + c0, whole + c0, static_cast<std::size_t>(c1 - c0) * sizeof(u16));
        return;
    }
    const v8u32 a = splat8(w0), b = splat8(w1);
    int c = c0;
    for (; c + 16 <= c1; c += 16) {
        store16(tmp + c, (load8(r0 + c) * a + load8(r1 + c) * b + 32768) >> 16,
                (load8(r0 + c + 8) * a + load8(r1 + c + 8) * b + 32768) >> 16);
    }
    for (; c < c1; ++c) tmp[c] = static_cast<u16>((r0[c] * w0 + r1[c] * w1 + 32768) >> 16);
}

// Whether a pair of weights takes the 16-bit form (lerp16).
inline bool lerpable(u32 w0, u32 w1) { return w0 + w1 == 65536 && w1 < 65536; }

#if SORVIDA_HAVE_AVX2_BUILD
// (a·(65536 − w) + b·w + 2¹⁵) >> 16 for 16-bit a, b and w < 65536, exactly,
// in 16-bit lanes: a + the rounded |b − a|·w / 65536 with the sign of
// b − a. A product's high half comes from pmulhuw and its rounding from the
// low half: a half rounds up, and a negative half rounds towards zero, as
// the shift of the 32-bit sum does. The sum wraps back into range at the end.
SORVIDA_AVX2 SORVIDA_INLINE __m256i lerp16(__m256i a, __m256i b, __m256i w) {
    const __m256i up = _mm256_subs_epu16(b, a), down = _mm256_subs_epu16(a, b);
    const __m256i diff = _mm256_or_si256(up, down);
    const __m256i neg = _mm256_min_epu16(down, _mm256_set1_epi16(1));
    const __m256i lo = _mm256_mullo_epi16(diff, w);
    __m256i t = _mm256_add_epi16(_mm256_mulhi_epu16(diff, w),
                                 _mm256_srli_epi16(_mm256_subs_epu16(lo, neg), 15));
    const __m256i mask = _mm256_sub_epi16(_mm256_setzero_si256(), neg);
    t = _mm256_sub_epi16(_mm256_xor_si256(t, mask), mask);
    return _mm256_add_epi16(a, t);
}
// (v·alpha16 + 2¹⁵) >> 16 for alpha16 < 65536.
SORVIDA_AVX2 SORVIDA_INLINE __m256i fade16(__m256i v, __m256i alpha) {
    return _mm256_add_epi16(_mm256_mulhi_epu16(v, alpha),
                            _mm256_srli_epi16(_mm256_mullo_epi16(v, alpha), 15));
}

SORVIDA_AVX2 __attribute__((noinline)) void blendRowsAvx2(const u16* __restrict r0,
                                                          const u16* __restrict r1, u32 w0, u32 w1,
                                                          u16* __restrict tmp, int c0, int c1) {
    // A whole weight on one row is the portable pass's copy.
    if (w1 == 0 || r0 == r1 || !lerpable(w0, w1)) {
        return blendRowsBody<1>(r0, r1, w0, w1, tmp, c0, c1);
    }
    const __m256i w = _mm256_set1_epi16(static_cast<short>(w1));
    int c = c0;
    for (; c + 16 <= c1; c += 16) {
        const __m256i a = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(r0 + c));
        const __m256i b = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(r1 + c));
        _mm256_storeu_si256(reinterpret_cast<__m256i*>(tmp + c), lerp16(a, b, w));
    }
    blendRowsBody<1>(r0, r1, w0, w1, tmp, c, c1);
}
#endif
SORVIDA_KERNEL_BASE_BUILD(blendRows,
                          (const u16* __restrict r0, const u16* __restrict r1, u32 w0, u32 w1,
                           u16* __restrict tmp, int c0, int c1),
                          (r0, r1, w0, w1, tmp, c0, c1))

// The same from 8-bit rows, each channel widened to 16 bits (v · 257) first,
// so the result is exactly that of the widened picture.
template <int>
SORVIDA_INLINE void blendRows8Body(const std::uint8_t* __restrict r0,
                                   const std::uint8_t* __restrict r1, u32 w0, u32 w1,
                                   u16* __restrict tmp, int c0, int c1) {
    using namespace simd;
    const v8u32 a = splat8(w0 * 257), b = splat8(w1 * 257);
    int c = c0;
    for (; c + 16 <= c1; c += 16) {
        store16(tmp + c, (load8(r0 + c) * a + load8(r1 + c) * b + 32768) >> 16,
                (load8(r0 + c + 8) * a + load8(r1 + c + 8) * b + 32768) >> 16);
    }
    for (; c < c1; ++c)
        tmp[c] = static_cast<u16>((r0[c] * 257 * w0 + r1[c] * 257 * w1 + 32768) >> 16);
}
#if SORVIDA_HAVE_AVX2_BUILD
// A channel v widened is v · 257, the byte twice: interleaving the bytes with
// themselves widens them.
SORVIDA_AVX2 __attribute__((noinline)) void blendRows8Avx2(const std::uint8_t* __restrict r0,
                                                           const std::uint8_t* __restrict r1,
                                                           u32 w0, u32 w1, u16* __restrict tmp,
                                                           int c0, int c1) {
    if (!lerpable(w0, w1)) return blendRows8Body<1>(r0, r1, w0, w1, tmp, c0, c1);
    const __m256i w = _mm256_set1_epi16(static_cast<short>(w1));
    int c = c0;
    for (; c + 32 <= c1; c += 32) {
        // Quarters 0 2 1 3, so each half's interleave is 16 channels in order.
        const __m256i a = _mm256_permute4x64_epi64(
            _mm256_loadu_si256(reinterpret_cast<const __m256i*>(r0 + c)), 0xD8);
        const __m256i b = _mm256_permute4x64_epi64(
            _mm256_loadu_si256(reinterpret_cast<const __m256i*>(r1 + c)), 0xD8);
        _mm256_storeu_si256(reinterpret_cast<__m256i*>(tmp + c),
                            lerp16(_mm256_unpacklo_epi8(a, a), _mm256_unpacklo_epi8(b, b), w));
        _mm256_storeu_si256(reinterpret_cast<__m256i*>(tmp + c + 16),
                            lerp16(_mm256_unpackhi_epi8(a, a), _mm256_unpackhi_epi8(b, b), w));
    }
    blendRows8Body<1>(r0, r1, w0, w1, tmp, c, c1);
}
#endif
SORVIDA_KERNEL_BASE_BUILD(blendRows8,
                          (const std::uint8_t* __restrict r0, const std::uint8_t* __restrict r1,
                           u32 w0, u32 w1, u16* __restrict tmp, int c0, int c1),
                          (r0, r1, w0, w1, tmp, c0, c1))
inline void blendRows(const u16* r0, const u16* r1, u32 w0, u32 w1, u16* tmp, int c0, int c1) {
    kernel::kernels().blendRows(r0, r1, w0, w1, tmp, c0, c1);
}
inline void blendRows(const std::uint8_t* r0, const std::uint8_t* r1, u32 w0, u32 w1, u16* tmp,
                      int c0, int c1) {
    kernel::kernels().blendRows8(r0, r1, w0, w1, tmp, c0, c1);
}

// Horizontal pass: one output row from the vertically blended source row.
// Tap x reads the pixel pair at channel base[x] and the next pixel with the
// weights wts[8x ... 8x + 7] (four lanes of each), so two output pixels are
// one vector step; the row has a pixel of padding after its end. `under` is
// the row the result goes over (Blend::over): out itself or another row.
template <int>
SORVIDA_INLINE void horizontalPassBody(const u16* __restrict tmp,
                                       const std::int32_t* __restrict base,
                                       const u32* __restrict wts, const u16* under, u16* out,
                                       int x0, int x1, u32 alpha16, Blend blend) {
    using namespace simd;
    // Built for each combination of alpha and blend, so the loop carries no
    // tests and keeps its constants in registers.
    auto run = [&](auto overC, auto scaledC) {
        constexpr bool kOver = decltype(overC)::value, kScaled = decltype(scaledC)::value;
        auto pair = [&](int at) {
            v8u32 wa, wb;
            std::memcpy(&wa, wts + 8 * at, sizeof wa);
            std::memcpy(&wb, wts + 8 * at + 8, sizeof wb);
            const v8u32 a = load8(tmp + base[at]) * wa;
            const v8u32 b = load8(tmp + base[at + 1]) * wb;
            v8u32 v = (__builtin_shufflevector(a, b, 0, 1, 2, 3, 8, 9, 10, 11) +
                       __builtin_shufflevector(a, b, 4, 5, 6, 7, 12, 13, 14, 15) + 32768) >>
                      16;
            if constexpr (kScaled) v = (v * alpha16 + 32768) >> 16;
            if constexpr (kOver) v = over8(v, load8(under + 4 * at));
            return v;
        };
        int x = x0;
        for (; x + 4 <= x1; x += 4) store16(out + 4 * x, pair(x), pair(x + 2));
        for (; x + 2 <= x1; x += 2) store8(out + 4 * x, pair(x));
        if (x < x1) {
            v8u32 wa;
            std::memcpy(&wa, wts + 8 * x, sizeof wa);
            const v8u32 a = load8(tmp + base[x]) * wa;
            v4u32 v = (__builtin_shufflevector(a, a, 0, 1, 2, 3) +
                       __builtin_shufflevector(a, a, 4, 5, 6, 7) + 32768) >>
                      16;
            if constexpr (kScaled) v = (v * alpha16 + 32768) >> 16;
            if constexpr (kOver) v = over4(v, load4(under + 4 * x));
            store4(out + 4 * x, v);
        }
    };
    using Yes = std::true_type;
    using No = std::false_type;
    if (blend == Blend::over) {
        if (alpha16 != 65536)
            run(Yes{}, Yes{});
        else
            run(Yes{}, No{});
    } else {
        if (alpha16 != 65536)
            run(No{}, Yes{});
        else
            run(No{}, No{});
    }
}
#if SORVIDA_HAVE_AVX2_BUILD
// Replacing, four pixels a step, in the run of columns whose weights are
// complementary (faded or not: both are built, so the loop carries no
// tests); the rest as the portable pass makes it.
template <bool kScaled>
SORVIDA_AVX2 SORVIDA_INLINE void lerpColumns(const u16* __restrict tmp,
                                             const std::int32_t* __restrict base,
                                             const u16* __restrict second, u16* __restrict out,
                                             int x0, int x1, u32 alpha16) {
    const __m256i alpha = _mm256_set1_epi16(static_cast<short>(alpha16));
    for (int x = x0; x + 4 <= x1; x += 4) {
        auto pair = [&](int at) {
            return _mm_loadu_si128(reinterpret_cast<const __m128i*>(tmp + base[at]));
        };
        // Pixels x, x + 2 | x + 1, x + 3 as pairs of taps; their left taps
        // and their right ones come out in order.
        const __m256i p02 =
            _mm256_inserti128_si256(_mm256_castsi128_si256(pair(x)), pair(x + 2), 1);
        const __m256i p13 =
            _mm256_inserti128_si256(_mm256_castsi128_si256(pair(x + 1)), pair(x + 3), 1);
        const __m256i w = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(second + 4 * x));
        __m256i v = lerp16(_mm256_unpacklo_epi64(p02, p13), _mm256_unpackhi_epi64(p02, p13), w);
        if constexpr (kScaled) v = fade16(v, alpha);
        _mm256_storeu_si256(reinterpret_cast<__m256i*>(out + 4 * x), v);
    }
}
SORVIDA_AVX2 __attribute__((noinline)) void horizontalPassAvx2(
    const u16* __restrict tmp, const std::int32_t* __restrict base, const u32* __restrict wts,
    const u16* __restrict second, int lerpLo, int lerpHi, const u16* under, u16* out, int x0,
    int x1, u32 alpha16, Blend blend) {
    const int a = std::clamp(lerpLo, x0, x1);
    const int b = a + (std::clamp(lerpHi, a, x1) - a) / 4 * 4;
    if (blend != Blend::replace || a == b) {
        return horizontalPassBody<1>(tmp, base, wts, under, out, x0, x1, alpha16, blend);
    }
    horizontalPassBody<1>(tmp, base, wts, under, out, x0, a, alpha16, blend);
    if (alpha16 != 65536)
        lerpColumns<true>(tmp, base, second, out, a, b, alpha16);
    else
        lerpColumns<false>(tmp, base, second, out, a, b, alpha16);
    horizontalPassBody<1>(tmp, base, wts, under, out, b, x1, alpha16, blend);
}
#endif
__attribute__((noinline)) void horizontalPassBase(const u16* __restrict tmp,
                                                  const std::int32_t* __restrict base,
                                                  const u32* __restrict wts, const u16* under,
                                                  u16* out, int x0, int x1, u32 alpha16,
                                                  Blend blend) {
    horizontalPassBody<0>(tmp, base, wts, under, out, x0, x1, alpha16, blend);
}
// The baseline's pass as the table holds it (it has no use for the run of
// lerped columns).
void horizontalPassBaseEntry(const u16* tmp, const std::int32_t* base, const u32* wts, const u16*,
                             int, int, const u16* under, u16* out, int x0, int x1, u32 alpha16,
                             Blend blend) {
    horizontalPassBase(tmp, base, wts, under, out, x0, x1, alpha16, blend);
}
inline void horizontalPass(const WarpTaps& taps, const u16* tmp, const u16* under, u16* out, int x0,
                           int x1, u32 alpha16, Blend blend) {
    kernel::kernels().horizontalPass(tmp, taps.base.data(), taps.weights.data(), taps.second.data(),
                                     taps.lerpLo, taps.lerpHi, under, out, x0, x1, alpha16, blend);
}

void clearSpan(u16* row, int x0, int x1) {
    if (x1 > x0) {
        std::memset(row + 4 * x0, 0, static_cast<std::size_t>(x1 - x0) * 4 * sizeof(u16));
    }
}

// Destination columns/rows that a transparent-edged source can reach.
template <typename Source>
IRect reach(const Source& src, const Affine& m, int W, int H) {
    double xs[4] = {0, static_cast<double>(src.width()), 0, static_cast<double>(src.width())};
    double ys[4] = {0, 0, static_cast<double>(src.height()), static_cast<double>(src.height())};
    double minX = 1e18, minY = 1e18, maxX = -1e18, maxY = -1e18;
    for (int i = 0; i < 4; ++i) {
        double x = m.mapX(xs[i], ys[i]), y = m.mapY(xs[i], ys[i]);
        minX = std::min(minX, x), maxX = std::max(maxX, x);
        minY = std::min(minY, y), maxY = std::max(maxY, y);
    }
    auto lo = [](double v, int n) {
        return static_cast<int>(std::clamp(std::floor(v) - 1, 0.0, double(n)));
    };
    auto hi = [](double v, int n) {
        return static_cast<int>(std::clamp(std::ceil(v) + 1, 0.0, double(n)));
    };
    int x0 = lo(minX, W), x1 = hi(maxX, W);
    int y0 = lo(minY, H), y1 = hi(maxY, H);
    return {x0, y0, std::max(0, x1 - x0), std::max(0, y1 - y0)};
}

// integers), an 8-bit source widened; nothing when every tap falls outside a
// transparent-edged source.
template <typename Source>
std::optional<std::array<u32, 4>> sampleAt(const Source& src, double sx, double sy, Edge edge) {
    constexpr u32 kWiden = std::is_same_v<Source, Image8> ? 257 : 1;
    const Tap tx = tapAt(sx, src.width(), edge);
    const Tap ty = tapAt(sy, src.height(), edge);
    if ((tx.w0 + tx.w1) == 0 || (ty.w0 + ty.w1) == 0) return std::nullopt;
    const auto* r0 = src.row(ty.i0);
    const auto* r1 = src.row(ty.i1);
    std::array<u32, 4> v{};
    for (int c = 0; c < 4; ++c) {
        const u32 top =
            (r0[4 * tx.i0 + c] * kWiden * tx.w0 + r0[4 * tx.i1 + c] * kWiden * tx.w1 + 32768) >> 16;
        const u32 bot =
            (r1[4 * tx.i0 + c] * kWiden * tx.w0 + r1[4 * tx.i1 + c] * kWiden * tx.w1 + 32768) >> 16;
        v[static_cast<std::size_t>(c)] = (top * ty.w0 + bot * ty.w1 + 32768) >> 16;
    }
    return v;
}

// Pixel by pixel in double precision: for maps whose positions do not fit
// the fixed-point path (degenerate ones).
template <typename Source>
void warpGeneralRow(const Source& src, const Affine& inv, Edge edge, u16* out, int y, int x0,
                    int x1, u32 alpha16, Blend blend) {
    const double cy = y + 0.5;
    for (int x = x0; x < x1; ++x) {
        const double cx = x + 0.5;
        u16* d = out + 4 * x;
        const auto v = sampleAt(src, inv.a * cx + inv.c * cy + inv.tx - 0.5,
                                inv.b * cx + inv.d * cy + inv.ty - 0.5, edge);
        if (!v) {
            if (blend == Blend::replace) d[0] = d[1] = d[2] = d[3] = 0;
            continue;
        }
        putPixel(d, (*v)[0], (*v)[1], (*v)[2], (*v)[3], alpha16, blend);
    }
}

// The general warp along one row in fixed point: the source position
// advances by a constant step from pixel to pixel, kept with 32 fractional
// bits (exact to far below a weight's 1/65536 across any row), so a pixel
// costs no floating point. Pixels whose four taps lie inside the source take
// the vector paths; the one-pixel ring along its edges takes the scalar one.
// Along a row the inside pixels are one run (a line crosses a rectangle
// once): the ring pixels before it, the run eight pixels at a time, then the
// rest. sx, sy: the position of pixel x0's centre in source index
// coordinates (pixel centres at integers), times 2³²; dx, dy: the step per
// pixel. `under` is the row the result goes over (Blend::over): `out` itself,
// or another row whose pixels are read in their place.
typedef std::int64_t v4i64 __attribute__((vector_size(32)));

// An 8-bit source is read widened (v · 257) as the 16-bit picture it stands
// for; the factor rides on the horizontal weights, where it still fits in 32
// bits: 255 · 257 · 65536 + 2¹⁵ < 2³².
template <int, typename Source>
SORVIDA_INLINE void warpFixedRowBody(const Source& src, Edge edge, const u16* under, u16* out,
                                     int x0, int x1, std::int64_t sx, std::int64_t sy,
                                     std::int64_t dx, std::int64_t dy, u32 alpha16, Blend blend) {
    using namespace simd;
    constexpr u32 kWiden = std::is_same_v<Source, Image8> ? 257 : 1;
    const int w = src.width(), h = src.height();
    const auto* const px = src.row(0);
    const std::ptrdiff_t stride = src.stride();
    const bool scaled = alpha16 != 65536, over = blend == Blend::over;
    auto inside = [&](std::int64_t ax, std::int64_t ay) {
        return static_cast<unsigned>(static_cast<std::int32_t>(ax >> 32)) <
                   static_cast<unsigned>(w - 1) &&
               static_cast<unsigned>(static_cast<std::int32_t>(ay >> 32)) <
                   static_cast<unsigned>(h - 1);
    };
    auto weight = [](std::int64_t v) {
        return static_cast<u32>(((v & 0xffffffff) + 0x8000) >> 16);
    };
    // The bilinear sample at (ax, ay), inside the source, as [top row, bottom
    // row] pairs of 4 lanes blended horizontally.
    auto rowsAt = [&](std::int64_t ax, std::int64_t ay, v8u32& rows) {
        const u32 wx1 = weight(ax), wx0 = 65536 - wx1;
        const v8u32 wx = v8u32{wx0, wx0, wx0, wx0, wx1, wx1, wx1, wx1} * kWiden;
        const auto* p = px + static_cast<std::int32_t>(ay >> 32) * stride +
                        4 * static_cast<std::int32_t>(ax >> 32);
        const v8u32 a = load8(p) * wx;
        const v8u32 b = load8(p + stride) * wx;
        rows = (__builtin_shufflevector(a, b, 0, 1, 2, 3, 8, 9, 10, 11) +
                __builtin_shufflevector(a, b, 4, 5, 6, 7, 12, 13, 14, 15) + 32768) >>
               16;
    };
    // Alpha, then over what lies under; stores two pixels.
    auto finish8 = [&](int at, v8u32 v) {
        if (scaled) v = (v * alpha16 + 32768) >> 16;
        if (over) v = over8(v, load8(under + 4 * at));
        store8(out + 4 * at, v);
    };
    auto onePixel = [&](int at, std::int64_t ax, std::int64_t ay) __attribute__((always_inline)) {
        const auto ix = static_cast<std::int32_t>(ax >> 32),
                   iy = static_cast<std::int32_t>(ay >> 32);
        const u32 wx1 = weight(ax), wy1 = weight(ay);
        u16* d = out + 4 * at;
        if (inside(ax, ay)) {
            const u32 wy0 = 65536 - wy1;
            v8u32 rows;
            rowsAt(ax, ay, rows);
            rows *= v8u32{wy0, wy0, wy0, wy0, wy1, wy1, wy1, wy1};
            v4u32 v = (__builtin_shufflevector(rows, rows, 0, 1, 2, 3) +
                       __builtin_shufflevector(rows, rows, 4, 5, 6, 7) + 32768) >>
                      16;
            if (scaled) v = (v * alpha16 + 32768) >> 16;
            if (over) v = over4(v, load4(under + 4 * at));
            store4(d, v);
            return;
        }
        if (over && under != out) std::memcpy(d, under + 4 * at, 4 * sizeof(u16));
        // Along the edges: clamp or drop the taps outside, as tapAt does.
        Tap tx{ix, ix + 1, 65536 - wx1, wx1}, ty{iy, iy + 1, 65536 - wy1, wy1};
        for (auto [t, n] : {std::pair<Tap*, int>{&tx, w}, std::pair<Tap*, int>{&ty, h}}) {
            if (edge == Edge::transparent) {
                if (t->i0 < 0 || t->i0 >= n) t->w0 = 0;
                if (t->i1 < 0 || t->i1 >= n) t->w1 = 0;
            }
            t->i0 = std::clamp(t->i0, 0, n - 1);
            t->i1 = std::clamp(t->i1, 0, n - 1);
        }
        if ((tx.w0 + tx.w1) == 0 || (ty.w0 + ty.w1) == 0) {
            if (!over) d[0] = d[1] = d[2] = d[3] = 0;
            return;
        }
        const auto* r0 = src.row(ty.i0);
        const auto* r1 = src.row(ty.i1);
        const u32 w0 = tx.w0 * kWiden, w1 = tx.w1 * kWiden;
        u32 v[4];
        for (int c = 0; c < 4; ++c) {
            const u32 top = (r0[4 * tx.i0 + c] * w0 + r0[4 * tx.i1 + c] * w1 + 32768) >> 16;
            const u32 bot = (r1[4 * tx.i0 + c] * w0 + r1[4 * tx.i1 + c] * w1 + 32768) >> 16;
            v[c] = (top * ty.w0 + bot * ty.w1 + 32768) >> 16;
        }
        putPixel(d, v[0], v[1], v[2], v[3], alpha16, blend);
    };
    int x = x0;
    for (; x < x1 && !inside(sx, sy); ++x, sx += dx, sy += dy) onePixel(x, sx, sy);
    // Eight pixels per step while the eighth is inside (the first is). The
    // positions of the eight are four-lane 64-bit vectors; their integer
    // and fractional halves give the taps' offsets and weights as lanes.
    const v4i64 stepLo{0, dx, 2 * dx, 3 * dx}, stepHiX = stepLo + 4 * dx;
    const v4i64 stepLoY{0, dy, 2 * dy, 3 * dy}, stepHiY = stepLoY + 4 * dy;
    const auto rowStride = static_cast<u32>(stride);
    // Built for each combination of alpha and blend, so the loop carries no
    // tests and keeps its constants in registers.
    auto blocks = [&](auto overC, auto scaledC) {
        constexpr bool kOver = decltype(overC)::value, kScaled = decltype(scaledC)::value;
        for (; x + 8 <= x1 && inside(sx + 7 * dx, sy + 7 * dy);
             x += 8, sx += 8 * dx, sy += 8 * dy) {
            auto halves = [](v4i64 lo, v4i64 hi, v8u32& whole, v8u32& frac) {
                v8u32 a, b;
                std::memcpy(&a, &lo, sizeof a);
                std::memcpy(&b, &hi, sizeof b);
                whole = __builtin_shufflevector(a, b, 1, 3, 5, 7, 9, 11, 13, 15);
                frac = __builtin_shufflevector(a, b, 0, 2, 4, 6, 8, 10, 12, 14);
                // The fraction rounded to 16 bits: (f + 2¹⁵) >> 16 without
                // overflowing 32 bits.
                frac = (frac >> 16) + ((frac >> 15) & 1);
            };
            v8u32 ix, wx1, iy, wy1;
            halves(sx + stepLo, sx + stepHiX, ix, wx1);
            halves(sy + stepLoY, sy + stepHiY, iy, wy1);
            const v8u32 offsets = iy * rowStride + 4 * ix;
            u32 off[8];
            std::memcpy(off, &offsets, sizeof off);
            auto pair = [&]<int k>() {
                const auto* pa = px + off[k];
                const auto* pb = px + off[k + 1];
                const v8u32 ta = load8(pa), tb = load8(pb), ba = load8(pa + stride),
                            bb = load8(pb + stride);
                v8u32 wxb =
                    __builtin_shufflevector(wx1, wx1, k, k, k, k, k + 1, k + 1, k + 1, k + 1);
                const v8u32 wya =
                    __builtin_shufflevector(wy1, wy1, k, k, k, k, k + 1, k + 1, k + 1, k + 1);
                v8u32 wxa = 65536 - wxb;
                const v8u32 wyt = 65536 - wya;
                if constexpr (kWiden != 1) wxa *= kWiden, wxb *= kWiden;
                // [left tap of both pixels] · (1 − wx) + [right tap] · wx, per row.
                const v8u32 top =
                    (__builtin_shufflevector(ta, tb, 0, 1, 2, 3, 8, 9, 10, 11) * wxa +
                     __builtin_shufflevector(ta, tb, 4, 5, 6, 7, 12, 13, 14, 15) * wxb + 32768) >>
                    16;
                const v8u32 bot =
                    (__builtin_shufflevector(ba, bb, 0, 1, 2, 3, 8, 9, 10, 11) * wxa +
                     __builtin_shufflevector(ba, bb, 4, 5, 6, 7, 12, 13, 14, 15) * wxb + 32768) >>
                    16;
                v8u32 v = (top * wyt + bot * wya + 32768) >> 16;
                if constexpr (kScaled) v = (v * alpha16 + 32768) >> 16;
                if constexpr (kOver) v = over8(v, load8(under + 4 * (x + k)));
                store8(out + 4 * (x + k), v);
            };
            pair.template operator()<0>();
            pair.template operator()<2>();
            pair.template operator()<4>();
            pair.template operator()<6>();
        }
    };
    using Yes = std::true_type;
    using No = std::false_type;
    if (over) {
        if (scaled)
            blocks(Yes{}, Yes{});
        else
            blocks(Yes{}, No{});
    } else {
        if (scaled)
            blocks(No{}, Yes{});
        else
            blocks(No{}, No{});
    }
    // Two pixels per step while both are inside.
    for (; x + 2 <= x1 && inside(sx, sy) && inside(sx + dx, sy + dy);
         x += 2, sx += 2 * dx, sy += 2 * dy) {
        v8u32 ra, rb;
        rowsAt(sx, sy, ra);
        rowsAt(sx + dx, sy + dy, rb);
        const u32 wa1 = weight(sy), wa0 = 65536 - wa1, wb1 = weight(sy + dy), wb0 = 65536 - wb1;
        // [top a, top b] · [wa0, wb0] + [bottom a, bottom b] · [wa1, wb1]
        const v8u32 tops = __builtin_shufflevector(ra, rb, 0, 1, 2, 3, 8, 9, 10, 11) *
                           v8u32{wa0, wa0, wa0, wa0, wb0, wb0, wb0, wb0};
        const v8u32 bots = __builtin_shufflevector(ra, rb, 4, 5, 6, 7, 12, 13, 14, 15) *
                           v8u32{wa1, wa1, wa1, wa1, wb1, wb1, wb1, wb1};
        finish8(x, (tops + bots + 32768) >> 16);
    }
    for (; x < x1; ++x, sx += dx, sy += dy) onePixel(x, sx, sy);
}
template <int K>
SORVIDA_INLINE void warpFixedRow16Body(const Image& src, Edge edge, const u16* under, u16* out,
                                       int x0, int x1, std::int64_t sx, std::int64_t sy,
                                       std::int64_t dx, std::int64_t dy, u32 alpha16, Blend blend) {
    warpFixedRowBody<K>(src, edge, under, out, x0, x1, sx, sy, dx, dy, alpha16, blend);
}
template <int K>
SORVIDA_INLINE void warpFixedRow8Body(const Image8& src, Edge edge, const u16* under, u16* out,
                                      int x0, int x1, std::int64_t sx, std::int64_t sy,
                                      std::int64_t dx, std::int64_t dy, u32 alpha16, Blend blend) {
    warpFixedRowBody<K>(src, edge, under, out, x0, x1, sx, sy, dx, dy, alpha16, blend);
}
SORVIDA_KERNEL_BUILDS(warpFixedRow16,
                      (const Image& src, Edge edge, const u16* under, u16* out, int x0, int x1,
                       std::int64_t sx, std::int64_t sy, std::int64_t dx, std::int64_t dy,
                       u32 alpha16, Blend blend),
                      (src, edge, under, out, x0, x1, sx, sy, dx, dy, alpha16, blend))
SORVIDA_KERNEL_BUILDS(warpFixedRow8,
                      (const Image8& src, Edge edge, const u16* under, u16* out, int x0, int x1,
                       std::int64_t sx, std::int64_t sy, std::int64_t dx, std::int64_t dy,
                       u32 alpha16, Blend blend),
                      (src, edge, under, out, x0, x1, sx, sy, dx, dy, alpha16, blend))
inline void warpFixedRow(const Image& src, Edge edge, const u16* under, u16* out, int x0, int x1,
                         std::int64_t sx, std::int64_t sy, std::int64_t dx, std::int64_t dy,
                         u32 alpha16, Blend blend) {
    kernel::kernels().warpFixedRow16(src, edge, under, out, x0, x1, sx, sy, dx, dy, alpha16, blend);
}
inline void warpFixedRow(const Image8& src, Edge edge, const u16* under, u16* out, int x0, int x1,
                         std::int64_t sx, std::int64_t sy, std::int64_t dx, std::int64_t dy,
                         u32 alpha16, Blend blend) {
    kernel::kernels().warpFixedRow8(src, edge, under, out, x0, x1, sx, sy, dx, dy, alpha16, blend);
}

// The columns [x0, x1) of row y where a transparent-edged source can show:
// where the sample position lies within one pixel of the source, solved
// along the row for both coordinates (one pixel of slack either side).
std::pair<int, int> rowFootprint(const Affine& inv, int w, int h, int y, int x0, int x1) {
    double lo = x0, hi = x1;
    const double cy = y + 0.5;
    auto limit = [&](double k, double c0, double n) {
        // -1 <= k·(x + 0.5) + c0 < n, for the pixel centre x + 0.5.
        if (std::abs(k) < 1e-12) {
            if (!(c0 >= -1 && c0 < n)) hi = lo;  // never inside
            return;
        }
        double a = (-1 - c0) / k - 0.5, b = (n - c0) / k - 0.5;
        if (a > b) std::swap(a, b);
        lo = std::max(lo, std::floor(a) - 1);
        hi = std::min(hi, std::ceil(b) + 2);
    };
    limit(inv.a, inv.c * cy + inv.tx - 0.5, w);
    limit(inv.b, inv.d * cy + inv.ty - 0.5, h);
    if (!(hi > lo)) return {x0, x0};
    return {static_cast<int>(lo), static_cast<int>(hi)};
}

// Fixed point with 32 fractional bits, or nothing when it would not fit.
std::optional<std::int64_t> fixed32(double v) {
    if (!(std::abs(v) < 1e8)) return std::nullopt;
    return static_cast<std::int64_t>(std::llround(v * 4294967296.0));
}

}  // namespace

// --- moved rows --------------------------------------------------------------

namespace {

bool invertible(const Affine& m) {
    const double det = m.determinant();
    return std::abs(det) > 1e-12 && std::isfinite(det);
}

}  // namespace

MovedRows::MovedRows(const MovedPhoto& moved, int width, int height)
    : MovedRows(moved.photo, moved.map, Edge::clamp, width, height) {}

MovedRows::MovedRows(const Image8& src, const Affine& m, Edge edge, int width, int height,
                     float alpha)
    : RowSource(width, height), photo_(&src), map_(m), edge_(edge), alpha16_(alphaFixed(alpha)) {
    init(src);
}

MovedRows::MovedRows(const Image& src, const Affine& m, Edge edge, int width, int height,
                     float alpha)
    : RowSource(width, height), image_(&src), map_(m), edge_(edge), alpha16_(alphaFixed(alpha)) {
    init(src);
}

MovedRows::~MovedRows() = default;

std::optional<MovedPhoto> MovedRows::movedPhoto() const {
    if (photo_ == nullptr || edge_ != Edge::clamp || alpha16_ != 65536) return std::nullopt;
    return MovedPhoto{*photo_, map_};
}

template <typename Source>
void MovedRows::init(const Source& src) {
    const double det = map_.determinant();
    degenerate_ = src.empty() || !(std::abs(det) > 1e-12) || !std::isfinite(det) || alpha16_ == 0;
    if (degenerate_) return;
    const int W = width(), H = height();
    inv_ = map_.inverted();
    box_ = {0, 0, W, H};
    if (edge_ == Edge::transparent) box_ = reach(src, map_, W, H);
    separable_ = map_.isAxisAligned();
    if (!separable_) return;
    // The taps are made once, here, and any thread may then make any row.
    WarpTaps& taps = *taps_;
    taps.x.resize(static_cast<std::size_t>(W));
    taps.y.resize(static_cast<std::size_t>(H));
    for (int x = 0; x < W; ++x) {
        taps.x[static_cast<std::size_t>(x)] =
            tapAt(inv_.a * (x + 0.5) + inv_.tx - 0.5, src.width(), edge_);
    }
    for (int y = 0; y < H; ++y) {
        taps.y[static_cast<std::size_t>(y)] =
            tapAt(inv_.d * (y + 0.5) + inv_.ty - 0.5, src.height(), edge_);
    }
    taps.base.resize(static_cast<std::size_t>(W));
    taps.weights.resize(static_cast<std::size_t>(W) * 8);
    taps.lerpLo = taps.lerpHi = 0;
    taps.second.resize(static_cast<std::size_t>(W) * 4);
    for (int x = 0; x < W; ++x) {
        const Tap t = taps.x[static_cast<std::size_t>(x)];
        // Taps are neighbours, or one clamped pixel that takes both weights.
        const bool same = t.i0 == t.i1;
        const u32 wa = same ? t.w0 + t.w1 : t.w0, wb = same ? 0 : t.w1;
        taps.base[static_cast<std::size_t>(x)] = 4 * t.i0;
        u32* w = taps.weights.data() + 8 * x;
        for (int c = 0; c < 4; ++c) w[c] = wa, w[4 + c] = wb;
        // The first run: begun where none was yet, grown while it goes on.
        const bool lerps = lerpable(wa, wb);
        const bool goesOn = x > 0 && taps.lerpHi == x;
        if (lerps && (goesOn || taps.lerpHi == 0)) {
            if (!goesOn) taps.lerpLo = x;
            taps.lerpHi = x + 1;
        }
        for (int c = 0; c < 4; ++c)
            taps.second[static_cast<std::size_t>(4 * x + c)] = static_cast<u16>(lerps ? wb : 0);
    }
    // The source columns the box needs (taps are monotonic in x).
    cLo_ = src.width(), cHi_ = 0;
    for (int x = box_.x; x < box_.x + box_.width; ++x) {
        const Tap& t = taps.x[static_cast<std::size_t>(x)];
        cLo_ = std::min({cLo_, t.i0, t.i1});
        cHi_ = std::max({cHi_, t.i0, t.i1});
    }
}

const std::uint16_t* MovedRows::row(int y, std::uint16_t* buf) const {
    rowInto(y, buf, buf, Blend::replace);
    return buf;
}

void MovedRows::rowInto(int y, std::uint16_t* out, const std::uint16_t* under, Blend blend) const {
    if (photo_ != nullptr) {
        make(*photo_, y, out, under, blend);
    } else {
        make(*image_, y, out, under, blend);
    }
}

template <typename Source>
void MovedRows::make(const Source& src, int y, u16* out, const u16* under, Blend blend) const {
    const int W = width();
    const u32 alpha16 = alpha16_;
    // Over a separate row, the warped span reads that row's pixels where it
    // writes; only the rest of the row is copied.
    const u16* bottom = blend == Blend::over && under != out ? under : nullptr;
    if (bottom == nullptr) under = out;
    auto copyUnder = [&](int a, int b) {
        if (bottom != nullptr && b > a)
            std::memcpy(out + 4 * a, under + 4 * a,
                        static_cast<std::size_t>(b - a) * 4 * sizeof(u16));
    };
    if (degenerate_) {
        copyUnder(0, W);
        if (blend == Blend::replace) clearSpan(out, 0, W);
        return;
    }
    const IRect& box = box_;
    const bool inRow = y >= box.y && y < box.y + box.height;
    if (separable_) {
        const WarpTaps& taps = *taps_;
        auto& tmp = tScratch.row;
        // One pixel of padding: the pair of the last pixel reads it (weight 0).
        const auto need = static_cast<std::size_t>(src.width() + 1) * 4;
        if (tmp.size() < need) tmp.resize(need);
        const Tap t = taps.y[static_cast<std::size_t>(y)];
        if (!inRow || box.width <= 0 || t.w0 + t.w1 == 0) {
            copyUnder(0, W);
            if (blend == Blend::replace) clearSpan(out, 0, W);
            return;
        }
        blendRows(src.row(t.i0), src.row(t.i1), t.w0, t.w1, tmp.data(), 4 * cLo_, 4 * (cHi_ + 1));
        if (blend == Blend::replace) {
            clearSpan(out, 0, box.x);
            clearSpan(out, box.x + box.width, W);
        }
        copyUnder(0, box.x);
        copyUnder(box.x + box.width, W);
        horizontalPass(taps, tmp.data(), under, out, box.x, box.x + box.width, alpha16, blend);
        return;
    }
    if (!inRow) {
        copyUnder(0, W);
        if (blend == Blend::replace) clearSpan(out, 0, W);
        return;
    }
    if (blend == Blend::replace) {
        clearSpan(out, 0, box.x);
        clearSpan(out, box.x + box.width, W);
    }
    const Affine& inv = inv_;
    int x0 = box.x, x1 = box.x + box.width;
    if (edge_ == Edge::transparent) {
        std::tie(x0, x1) = rowFootprint(inv, src.width(), src.height(), y, x0, x1);
        if (blend == Blend::replace) {
            clearSpan(out, box.x, x0);
            clearSpan(out, x1, box.x + box.width);
        }
    }
    if (x0 >= x1) {
        copyUnder(0, W);
        return;
    }
    copyUnder(0, x0);
    copyUnder(x1, W);
    const double cx = x0 + 0.5, cy = y + 0.5;
    const auto sx = fixed32(inv.a * cx + inv.c * cy + inv.tx - 0.5);
    const auto sy = fixed32(inv.b * cx + inv.d * cy + inv.ty - 0.5);
    const auto ex = fixed32(inv.a * (x1 - 0.5) + inv.c * cy + inv.tx - 0.5);
    const auto ey = fixed32(inv.b * (x1 - 0.5) + inv.d * cy + inv.ty - 0.5);
    const auto dx = fixed32(inv.a), dy = fixed32(inv.b);
    if (sx && sy && ex && ey && dx && dy) {
        warpFixedRow(src, edge_, under, out, x0, x1, *sx, *sy, *dx, *dy, alpha16, blend);
    } else {  // positions beyond fixed point: a degenerate map
        copyUnder(x0, x1);
        warpGeneralRow(src, inv, edge_, out, y, x0, x1, alpha16, blend);
    }
}

// --- geometry --------------------------------------------------------------

namespace {

template <typename Source>
void warpInto(RenderContext& ctx, const Source& src, const Affine& m, Edge edge, Image& dst,
              Blend blend, float alpha, const Image* bottom) {
    const MovedRows rows(src, m, edge, dst.width(), dst.height(), alpha);
    ctx.pool().forRows(dst.height(), [&](int y0, int y1) {
        for (int y = y0; y < y1; ++y)
            rows.rowInto(y, dst.row(y), bottom != nullptr ? bottom->row(y) : dst.row(y), blend);
    });
}

}  // namespace

void warp(RenderContext& ctx, const Image& src, const Affine& m, Edge edge, Image& dst, Blend blend,
          float alpha) {
    warpInto(ctx, src, m, edge, dst, blend, alpha, nullptr);
}

void warp(RenderContext& ctx, const Image8& src, const Affine& m, Edge edge, Image& dst,
          Blend blend, float alpha) {
    warpInto(ctx, src, m, edge, dst, blend, alpha, nullptr);
}

void warpOver(RenderContext& ctx, const Image& src, const Affine& m, Edge edge, const Image& bottom,
              Image& out, float alpha) {
    out.reshape(bottom.width(), bottom.height());
    warpInto(ctx, src, m, edge, out, Blend::over, alpha, &bottom);
}

// --- a moved photo turned ---------------------------------------------------

namespace {

// The columns [x0, x1) of row y whose pixel centre inv maps into
// [xlo, xhi] × [ylo, yhi], less one column at either end, so that rounding
// never lets in a column outside.
std::pair<int, int> rowInterior(const Affine& inv, double xlo, double xhi, double ylo, double yhi,
                                int y, int x0, int x1) {
    double lo = x0, hi = x1;
    const double cy = y + 0.5;
    auto limit = [&](double k, double c0, double a, double b) {
        // a <= k·(x + 0.5) + c0 <= b
        if (std::abs(k) < 1e-12) {
            if (!(c0 >= a && c0 <= b)) hi = lo;
            return;
        }
        double u = (a - c0) / k - 0.5, v = (b - c0) / k - 0.5;
        if (u > v) std::swap(u, v);
        lo = std::max(lo, std::ceil(u) + 1);
        hi = std::min(hi, std::floor(v));
    };
    limit(inv.a, inv.c * cy + inv.tx, xlo, xhi);
    limit(inv.b, inv.d * cy + inv.ty, ylo, yhi);
    if (!(hi > lo)) return {x0, x0};
    return {static_cast<int>(lo), static_cast<int>(hi)};
}

}  // namespace

bool fx::TurnedPhoto::applies(const MovedPhoto& top, const Affine& m, float alpha) {
    return top.map.isAxisAligned() && !top.photo.empty() && invertible(top.map) && invertible(m) &&
           alphaFixed(alpha) != 0;
}

fx::TurnedPhoto::TurnedPhoto(const MovedPhoto& top, const Affine& m, int width, int height,
                             float alpha)
    : photo_(top.photo),
      inv_(m.inverted()),
      toPhoto_(top.map.then(m).inverted()),
      back_(top.map.inverted()),
      width_(width),
      height_(height),
      alpha16_(alphaFixed(alpha)) {}

void fx::TurnedPhoto::over(int y, std::uint16_t* row) const {
    const int W = width_, H = height_;
    const u32 alpha16 = alpha16_;
    const Affine& inv = inv_;          // frame to the top's picture
    const Affine& toPhoto = toPhoto_;  // frame to the top's photo
    const Affine& back = back_;        // the top's picture to its photo
    const Image8& photo = photo_;
    // One pixel where the picture's cut edge shows: its coverage (the
    // bilinear weight of the picture's pixels that exist) times the photo
    // where the picture's nearest pixel centre lies.
    auto edgePixel = [&](u16* d, int x) {
        const double cx = x + 0.5, cy = y + 0.5;
        const double px = inv.mapX(cx, cy), py = inv.mapY(cx, cy);
        const Tap tx = tapAt(px - 0.5, W, Edge::transparent),
                  ty = tapAt(py - 0.5, H, Edge::transparent);
        const u32 cover = static_cast<u32>(
            (static_cast<std::uint64_t>(tx.w0 + tx.w1) * (ty.w0 + ty.w1) + 32768) >> 16);
        if (cover == 0) return;
        const double qx = std::clamp(px, 0.5, W - 0.5), qy = std::clamp(py, 0.5, H - 0.5);
        const auto v =
            sampleAt(photo, back.mapX(qx, qy) - 0.5, back.mapY(qx, qy) - 0.5, Edge::clamp);
        if (!v) return;
        const u32 a16 =
            static_cast<u32>((static_cast<std::uint64_t>(cover) * alpha16 + 32768) >> 16);
        putPixel(d, (*v)[0], (*v)[1], (*v)[2], (*v)[3], a16, Blend::over);
    };
    const auto [f0, f1] = rowFootprint(inv, W, H, y, 0, W);
    auto [i0, i1] = rowInterior(inv, 0.5, W - 0.5, 0.5, H - 0.5, y, f0, f1);
    const double cy = y + 0.5;
    const auto sx = fixed32(toPhoto.a * (i0 + 0.5) + toPhoto.c * cy + toPhoto.tx - 0.5);
    const auto sy = fixed32(toPhoto.b * (i0 + 0.5) + toPhoto.d * cy + toPhoto.ty - 0.5);
    const auto ex = fixed32(toPhoto.a * (i1 - 0.5) + toPhoto.c * cy + toPhoto.tx - 0.5);
    const auto ey = fixed32(toPhoto.b * (i1 - 0.5) + toPhoto.d * cy + toPhoto.ty - 0.5);
    const auto dx = fixed32(toPhoto.a), dy = fixed32(toPhoto.b);
    if (!(sx && sy && ex && ey && dx && dy)) i0 = i1 = f0;  // beyond fixed point: pixel by pixel
    for (int x = f0; x < i0; ++x) edgePixel(row + 4 * x, x);
    if (i1 > i0)
        warpFixedRow(photo, Edge::clamp, row, row, i0, i1, *sx, *sy, *dx, *dy, alpha16,
                     Blend::over);
    for (int x = i1; x < f1; ++x) edgePixel(row + 4 * x, x);
}

}  // namespace sorvida

// This file's kernels in both builds, for the kernel table.
void sorvida::kernel::detail::fillWarpKernels(KernelTable& base, KernelTable& avx2) {
    base.horizontalPass = sorvida::horizontalPassBaseEntry;
#if SORVIDA_HAVE_AVX2_BUILD
    avx2.horizontalPass = sorvida::horizontalPassAvx2;
#else
    avx2.horizontalPass = sorvida::horizontalPassBaseEntry;
#endif
    base.blendRows = sorvida::blendRowsBase;
#if SORVIDA_HAVE_AVX2_BUILD
    avx2.blendRows = sorvida::blendRowsAvx2;
#else
    avx2.blendRows = sorvida::blendRowsBase;
#endif
    base.blendRows8 = sorvida::blendRows8Base;
#if SORVIDA_HAVE_AVX2_BUILD
    avx2.blendRows8 = sorvida::blendRows8Avx2;
#else
    avx2.blendRows8 = sorvida::blendRows8Base;
#endif
    base.warpFixedRow16 = sorvida::warpFixedRow16Base;
    avx2.warpFixedRow16 = sorvida::warpFixedRow16Avx2;
    base.warpFixedRow8 = sorvida::warpFixedRow8Base;
    avx2.warpFixedRow8 = sorvida::warpFixedRow8Avx2;
}
