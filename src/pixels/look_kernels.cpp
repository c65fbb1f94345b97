// SPDX-License-Identifier: GPL-3.0-or-later
// The per-pixel colour looks (vivid ... film, with vignette, grain and an
// added brightness), the grain's noise field (kernels.h), and the colour
// controls and matrix of the image model (image_ops.h).
//
// Colour looks run in float on straight colour, one row at a time in
// separate planes (r, g, b, a), so that every step is a short branch-free
// loop the compiler vectorises.

#include <algorithm>
#include <cmath>
#include <cstring>
#include <utility>
#include <vector>

#include "pixels/image_ops.h"
#include "pixels/kernel_math.h"
#include "pixels/kernels.h"
#include "pixels/simd.h"

#if defined(__x86_64__)
#include <immintrin.h>
#endif

// Vector types stay inside the kernels of this file.
#pragma GCC diagnostic ignored "-Wpsabi"

namespace sorvida {

using namespace kernel;

namespace fx {

namespace {

using simd::v8f;
using simd::v8i;

// The colour planes of a row, with each thread: warm after the first frame.
struct Planes {
    std::vector<float> r, g, b, a, f;
    std::vector<u8> grey, alpha;  // the noise a reduced frame's row reads
    void reserve(int n) {
        const auto m = static_cast<std::size_t>(n);
        if (r.size() < m) {
            for (auto* v : {&r, &g, &b, &a, &f}) v->resize(m);
            grey.resize(m), alpha.resize(m);
        }
    }
};
thread_local Planes tPlanes;

}  // namespace

// --- grain noise ---------------------------------------------------------------

namespace {

// A well-mixed 32-bit hash (low bias): the value of one noise pixel.
inline u32 hash32(u32 x) {
    x ^= x >> 16;
    x *= 0x7feb352dU;
    x ^= x >> 15;
    x *= 0x846ca68bU;
    x ^= x >> 16;
    return x;
}

}  // namespace

void fillNoise(RenderContext& ctx, std::uint8_t* grey, std::uint8_t* alpha, int width, int height) {
    ctx.pool().forRows(height, [&](int y0, int y1) {
        for (int y = y0; y < y1; ++y) {
            for (int x = 0; x < width; ++x) {
                const auto i = static_cast<std::size_t>(y) * static_cast<std::size_t>(width) +
                               static_cast<std::size_t>(x);
                const u32 h = hash32(static_cast<u32>(i) * 2654435761U + 0x5bd1e995U);
                grey[i] = static_cast<u8>(h);
                alpha[i] = static_cast<u8>(h >> 8);
            }
        }
    });
}

// --- colour looks --------------------------------------------------------------
//
// Every step works on straight colour in 0 … 1 without clamping in between
// (like a float filter chain); the pass clamps once, when it stores.
//
//   luma          Rec. 709: 0.2126 r + 0.7152 g + 0.0722 b
//   saturation s  c = luma + (c − luma)·s
//   contrast k    c = (c − 0.5)·k + 0.5, brightness b added before it
//   vibrance v    saturation 1 + v·(1 − (max − min)): muted colours gain the
//                 most, fully saturated ones none
//   sepia i       c = c + (sepia(c) − c)·i with the usual sepia matrix
//                 (0.393 0.769 0.189 / 0.349 0.686 0.168 / 0.272 0.534 0.131)
//   mono          grey = 0.30 r + 0.59 g + 0.11 b; black point 0.03 and white
//                 point 0.97, then the S-curve v + 0.8·v(1 − v)(2v − 1):
//                 deep blacks, bright whites, 1.4× contrast in the mid-tones
//   film          saturation 0.7, then per channel lo + (hi − lo)·(v + 0.1·v(1 − v))
//                 with lo = (0.10, 0.10, 0.13), hi = (0.93, 0.92, 0.88):
//                 lifted, slightly blue blacks, dimmed warm whites, a little
//                 lift in the mid-tones
//   vignette k    c·(1 − k·smoothstep(R(1 − falloff), R, distance from centre))
//   grain a       soft light of the grey noise n over c, mixed in by
//                 a × the noise's own opacity: c + a·α·(softLight(c, n) − c),
//                 softLight the W3C formula
//   brightness b  c + b

namespace {

constexpr float kLumaR = 0.2126f, kLumaG = 0.7152f, kLumaB = 0.0722f;

template <int>
SORVIDA_INLINE void loadStraightBody(const u16* __restrict p, float* __restrict r,
                                     float* __restrict g, float* __restrict b, float* __restrict a,
                                     int n) {
    int x = 0;
    for (; x + 8 <= n; x += 8) {
        simd::v8u32 R, G, B, A;
        simd::deinterleave8(p + 4 * x, R, G, B, A);
        const v8f al = __builtin_convertvector(__builtin_convertvector(A, v8i), v8f);
        // Transparent pixels have no colour: 0 / 1 gives 0.
        const v8f inv = 1.0f / (al > 0 ? al : 1.0f);
        const v8f vr = __builtin_convertvector(__builtin_convertvector(R, v8i), v8f) * inv;
        const v8f vg = __builtin_convertvector(__builtin_convertvector(G, v8i), v8f) * inv;
        const v8f vb = __builtin_convertvector(__builtin_convertvector(B, v8i), v8f) * inv;
        const v8f va = al * (1.0f / kOneF);
        std::memcpy(r + x, &vr, sizeof vr), std::memcpy(g + x, &vg, sizeof vg);
        std::memcpy(b + x, &vb, sizeof vb), std::memcpy(a + x, &va, sizeof va);
    }
    for (; x < n; ++x) {
        const float al = static_cast<float>(static_cast<int>(p[4 * x + 3]));
        const float inv = 1.0f / (al > 0 ? al : 1.0f);
        r[x] = static_cast<float>(static_cast<int>(p[4 * x])) * inv;
        g[x] = static_cast<float>(static_cast<int>(p[4 * x + 1])) * inv;
        b[x] = static_cast<float>(static_cast<int>(p[4 * x + 2])) * inv;
        a[x] = al * (1.0f / kOneF);
    }
}
#if SORVIDA_HAVE_AVX2_BUILD
// Eight pixels' channels as 32-bit lanes, split by a handful of
// whole-register shuffles (the generic deinterleave compiles to several times
// as many).
struct Channels8 {
    __m256i r, g, b, a;
};
SORVIDA_AVX2 SORVIDA_INLINE Channels8 splitPixels8(const u16* p) {
    const __m256i pairs = _mm256_setr_epi32(0, 2, 4, 6, 1, 3, 5, 7);
    const __m256i low = _mm256_set1_epi32(0xffff);
    // Red-green and blue-alpha words of pixels 0–3 then of 4–7.
    const __m256i q0 =
        _mm256_permutevar8x32_epi32(_mm256_loadu_si256(reinterpret_cast<const __m256i*>(p)), pairs);
    const __m256i q1 = _mm256_permutevar8x32_epi32(
        _mm256_loadu_si256(reinterpret_cast<const __m256i*>(p + 16)), pairs);
    const __m256i rg = _mm256_permute2x128_si256(q0, q1, 0x20);
    const __m256i ba = _mm256_permute2x128_si256(q0, q1, 0x31);
    return {_mm256_and_si256(rg, low), _mm256_srli_epi32(rg, 16), _mm256_and_si256(ba, low),
            _mm256_srli_epi32(ba, 16)};
}
// Eight pixels' channels (each 0 … 65535) stored interleaved: packed (exact,
// they fit), then paired and unpacked in whole registers.
SORVIDA_AVX2 SORVIDA_INLINE void joinPixels8(u16* p, __m256i r, __m256i g, __m256i b, __m256i a) {
    // Within each half: words 0 4 1 5 2 6 3 7, the first four of one channel
    // beside those of the next.
    const __m256i zip = _mm256_setr_epi8(0, 1, 8, 9, 2, 3, 10, 11, 4, 5, 12, 13, 6, 7, 14, 15, 0, 1,
                                         8, 9, 2, 3, 10, 11, 4, 5, 12, 13, 6, 7, 14, 15);
    // Pixels 0–3 | 4–7: r g pairs and b a pairs, then whole pixels.
    const __m256i rg = _mm256_shuffle_epi8(_mm256_packus_epi32(r, g), zip);
    const __m256i ba = _mm256_shuffle_epi8(_mm256_packus_epi32(b, a), zip);
    const __m256i lo = _mm256_unpacklo_epi32(rg, ba), hi = _mm256_unpackhi_epi32(rg, ba);
    _mm256_storeu_si256(reinterpret_cast<__m256i*>(p), _mm256_permute2x128_si256(lo, hi, 0x20));
    _mm256_storeu_si256(reinterpret_cast<__m256i*>(p + 16),
                        _mm256_permute2x128_si256(lo, hi, 0x31));
}
// Clamped to 0 … 1 as the portable kernels' choices do (NaN to 0).
SORVIDA_AVX2 SORVIDA_INLINE __m256 clampUnit(__m256 v) {
    return _mm256_min_ps(_mm256_max_ps(v, _mm256_setzero_ps()), _mm256_set1_ps(1.0f));
}
#endif

#if SORVIDA_HAVE_AVX2_BUILD
// The same floats as loadStraightBody.
SORVIDA_AVX2 __attribute__((noinline)) void loadStraightAvx2(const u16* __restrict p,
                                                             float* __restrict r,
                                                             float* __restrict g,
                                                             float* __restrict b,
                                                             float* __restrict a, int n) {
    const __m256 one = _mm256_set1_ps(1.0f), zero = _mm256_setzero_ps();
    int x = 0;
    for (; x + 8 <= n; x += 8) {
        const Channels8 c = splitPixels8(p + 4 * x);
        const __m256 al = _mm256_cvtepi32_ps(c.a);
        // Transparent pixels have no colour: 0 / 1 gives 0.
        const __m256 inv =
            _mm256_div_ps(one, _mm256_blendv_ps(one, al, _mm256_cmp_ps(al, zero, _CMP_GT_OQ)));
        _mm256_storeu_ps(r + x, _mm256_mul_ps(_mm256_cvtepi32_ps(c.r), inv));
        _mm256_storeu_ps(g + x, _mm256_mul_ps(_mm256_cvtepi32_ps(c.g), inv));
        _mm256_storeu_ps(b + x, _mm256_mul_ps(_mm256_cvtepi32_ps(c.b), inv));
        _mm256_storeu_ps(a + x, _mm256_mul_ps(al, _mm256_set1_ps(1.0f / kOneF)));
    }
    loadStraightBody<1>(p + 4 * x, r + x, g + x, b + x, a + x, n - x);
}
#endif
SORVIDA_KERNEL_BASE_BUILD(loadStraight,
                          (const u16* __restrict p, float* __restrict r, float* __restrict g,
                           float* __restrict b, float* __restrict a, int n),
                          (p, r, g, b, a, n))

template <int>
SORVIDA_INLINE void storePremultipliedBody(const float* __restrict r, const float* __restrict g,
                                           const float* __restrict b, const float* __restrict a,
                                           u16* __restrict p, int n) {
    auto clamp01v = [](v8f v) {
        v = v > 0.0f ? v : 0.0f;
        return v < 1.0f ? v : 1.0f;
    };
    auto load = [](const float* q) {
        v8f v;
        std::memcpy(&v, q, sizeof v);
        return v;
    };
    auto toU = [](v8f v) {
        return __builtin_convertvector(__builtin_convertvector(v, v8i), simd::v8u32);
    };
    int x = 0;
    for (; x + 8 <= n; x += 8) {
        const v8f al = clamp01v(load(a + x)) * kOneF;
        simd::interleave8(p + 4 * x, toU(clamp01v(load(r + x)) * al + 0.5f),
                          toU(clamp01v(load(g + x)) * al + 0.5f),
                          toU(clamp01v(load(b + x)) * al + 0.5f), toU(al + 0.5f));
    }
    // Through int: a float to unsigned conversion is not vectorised.
    for (; x < n; ++x) {
        const float al = clamp01(a[x]) * kOneF;
        p[4 * x] = static_cast<u16>(static_cast<int>(clamp01(r[x]) * al + 0.5f));
        p[4 * x + 1] = static_cast<u16>(static_cast<int>(clamp01(g[x]) * al + 0.5f));
        p[4 * x + 2] = static_cast<u16>(static_cast<int>(clamp01(b[x]) * al + 0.5f));
        p[4 * x + 3] = static_cast<u16>(static_cast<int>(al + 0.5f));
    }
}
#if SORVIDA_HAVE_AVX2_BUILD
// Eight channels times their alpha (0 … 65535), rounded; the conversion
// truncates as storePremultipliedBody's does, so the channels are the same.
SORVIDA_AVX2 SORVIDA_INLINE __m256i premultipliedChannel(const float* c, __m256 al) {
    return _mm256_cvttps_epi32(
        _mm256_add_ps(_mm256_mul_ps(clampUnit(_mm256_loadu_ps(c)), al), _mm256_set1_ps(0.5f)));
}
SORVIDA_AVX2 __attribute__((noinline)) void storePremultipliedAvx2(const float* __restrict r,
                                                                   const float* __restrict g,
                                                                   const float* __restrict b,
                                                                   const float* __restrict a,
                                                                   u16* __restrict p, int n) {
    int x = 0;
    for (; x + 8 <= n; x += 8) {
        const __m256 al = _mm256_mul_ps(clampUnit(_mm256_loadu_ps(a + x)), _mm256_set1_ps(kOneF));
        joinPixels8(p + 4 * x, premultipliedChannel(r + x, al), premultipliedChannel(g + x, al),
                    premultipliedChannel(b + x, al),
                    _mm256_cvttps_epi32(_mm256_add_ps(al, _mm256_set1_ps(0.5f))));
    }
    storePremultipliedBody<1>(r + x, g + x, b + x, a + x, p + 4 * x, n - x);
}
#endif
SORVIDA_KERNEL_BASE_BUILD(storePremultiplied,
                          (const float* __restrict r, const float* __restrict g,
                           const float* __restrict b, const float* __restrict a, u16* __restrict p,
                           int n),
                          (r, g, b, a, p, n))

SORVIDA_INLINE void saturate(float& r, float& g, float& b, float s) {
    const float l = kLumaR * r + kLumaG * g + kLumaB * b;
    r = l + (r - l) * s;
    g = l + (g - l) * s;
    b = l + (b - l) * s;
}

SORVIDA_INLINE float contrast(float v, float brightness, float k) {
    return (v + brightness - 0.5f) * k + 0.5f;
}
// The same with no brightness: v + 0 differs from v only for −0, which
// subtracting 0.5 makes the same, so the add the compiler must keep is left
// out.
SORVIDA_INLINE float contrast(float v, float k) { return (v - 0.5f) * k + 0.5f; }

// As one maxps / minps each.
SORVIDA_INLINE float maxOf(float a, float b) { return a > b ? a : b; }
SORVIDA_INLINE float minOf(float a, float b) { return a < b ? a : b; }

template <Look L>
SORVIDA_INLINE void lookRow(float* __restrict r, float* __restrict g, float* __restrict b, int n) {
    for (int x = 0; x < n; ++x) {
        float R = r[x], G = g[x], B = b[x];
        if constexpr (L == Look::vivid) {
            // Two maxima and two minima (the colours are finite and never
            // −0, so any order gives the same value); a nested choice costs
            // a tree of compares and blends.
            const float hi = maxOf(maxOf(R, G), B), lo = minOf(minOf(R, G), B);
            const float spread = hi - lo;
            saturate(R, G, B, 1.0f + 0.5f * (1.0f - spread));
            saturate(R, G, B, 1.15f);
            R = contrast(R, 1.06f), G = contrast(G, 1.06f), B = contrast(B, 1.06f);
        } else if constexpr (L == Look::warm) {
            R *= 1.08f, B *= 0.86f;
            saturate(R, G, B, 1.05f);
        } else if constexpr (L == Look::cool) {
            R *= 0.9f, G *= 0.99f, B *= 1.1f;
        } else if constexpr (L == Look::vintage) {
            const float sr = 0.393f * R + 0.769f * G + 0.189f * B;
            const float sg = 0.349f * R + 0.686f * G + 0.168f * B;
            const float sb = 0.272f * R + 0.534f * G + 0.131f * B;
            constexpr float i = 0.55f;
            R += (sr - R) * i, G += (sg - G) * i, B += (sb - B) * i;
            R = contrast(R, 0.02f, 0.92f), G = contrast(G, 0.02f, 0.92f),
            B = contrast(B, 0.02f, 0.92f);
        } else if constexpr (L == Look::mono) {
            float v = clamp01((0.30f * R + 0.59f * G + 0.11f * B - 0.03f) * (1.0f / 0.94f));
            v += 0.8f * v * (1 - v) * (2 * v - 1);
            R = G = B = v;
        } else if constexpr (L == Look::film) {
            saturate(R, G, B, 0.7f);
            auto curve = [](float v, float lo, float hi) {
                v = clamp01(v);
                return lo + (hi - lo) * (v + 0.1f * v * (1 - v));
            };
            R = curve(R, 0.10f, 0.93f), G = curve(G, 0.10f, 0.92f), B = curve(B, 0.13f, 0.88f);
        }
        r[x] = R, g[x] = G, b[x] = B;
    }
}

// Each look in both builds, a function of its own.
template <Look L>
SORVIDA_AVX2 __attribute__((noinline)) void lookRowAvx2(float* __restrict r, float* __restrict g,
                                                        float* __restrict b, int n) {
    lookRow<L>(r, g, b, n);
}
template <Look L>
__attribute__((noinline)) void lookRowBase(float* __restrict r, float* __restrict g,
                                           float* __restrict b, int n) {
    lookRow<L>(r, g, b, n);
}
void lookOnRow(Look look, float* r, float* g, float* b, int n) {
    if (look != Look::none) kernel::kernels().lookRow[static_cast<std::size_t>(look)](r, g, b, n);
}

template <int>
SORVIDA_INLINE void addRowBody(float* __restrict v, float k, int n) {
    for (int x = 0; x < n; ++x) v[x] += k;
}
SORVIDA_KERNEL_BUILDS(addRow, (float* __restrict v, float k, int n), (v, k, n))

// The vignette's factor for the pixels [x0, x1) of row y.
template <int>
SORVIDA_INLINE void vignetteFactorsBody(float* __restrict out, int x0, int x1, float dy2, float cx,
                                        float r0, float invSpan, float k) {
    for (int x = x0; x < x1; ++x) {
        const float dx = static_cast<float>(x) + 0.5f - cx;
        const float d = std::sqrt(dx * dx + dy2);
        const float t = clamp01((d - r0) * invSpan);
        out[x] = 1.0f - k * t * t * (3 - 2 * t);
    }
}
SORVIDA_KERNEL_BUILDS(vignetteFactors,
                      (float* __restrict out, int x0, int x1, float dy2, float cx, float r0,
                       float invSpan, float k),
                      (out, x0, x1, dy2, cx, r0, invSpan, k))

// Where the vignette leaves row y alone (factor exactly 1: within r0 of
// the centre, as the factors compute it): the columns [lo, hi), possibly
// none. The test is monotonic on either side of the centre column, so each
// edge is found by bisection.
std::pair<int, int> vignetteCentre(int n, float dy2, float cx, float r0, float invSpan) {
    auto untouched = [&](int x) {
        const float dx = static_cast<float>(x) + 0.5f - cx;
        return !((std::sqrt(dx * dx + dy2) - r0) * invSpan > 0.0f);
    };
    const int mid = std::clamp(static_cast<int>(cx), 0, n - 1);
    if (n <= 0 || !untouched(mid)) return {0, 0};
    int lo = 0, hi = mid;  // first untouched column in [lo, mid]
    while (lo < hi) {
        const int m = lo + (hi - lo) / 2;
        if (untouched(m))
            hi = m;
        else
            lo = m + 1;
    }
    const int first = lo;
    lo = mid, hi = n - 1;  // last untouched column in [mid, n)
    while (lo < hi) {
        const int m = hi - (hi - lo) / 2;
        if (untouched(m))
            lo = m;
        else
            hi = m - 1;
    }
    return {first, lo + 1};
}

template <int>
SORVIDA_INLINE void scaleRowBody(float* __restrict r, float* __restrict g, float* __restrict b,
                                 const float* __restrict f, int n) {
    for (int x = 0; x < n; ++x) r[x] *= f[x], g[x] *= f[x], b[x] *= f[x];
}
SORVIDA_KERNEL_BUILDS(scaleRow,
                      (float* __restrict r, float* __restrict g, float* __restrict b,
                       const float* __restrict f, int n),
                      (r, g, b, f, n))

SORVIDA_INLINE float softLight(float cb, float cs) {
    const float low = cb - (1 - 2 * cs) * cb * (1 - cb);
    const float d = cb <= 0.25f ? ((16 * cb - 12) * cb + 4) * cb : std::sqrt(cb);
    const float high = cb + (2 * cs - 1) * (d - cb);
    return cs <= 0.5f ? low : high;
}

template <int>
SORVIDA_INLINE void grainRowBody(float* __restrict r, float* __restrict g, float* __restrict b,
                                 const u8* __restrict grey, const u8* __restrict alpha,
                                 float amount, int n) {
    const float toUnit = 1.0f / 255.0f;
    for (int x = 0; x < n; ++x) {
        const float ns = static_cast<float>(grey[x]) * toUnit;
        const float na = static_cast<float>(alpha[x]) * toUnit * amount;
        const float R = clamp01(r[x]), G = clamp01(g[x]), B = clamp01(b[x]);
        r[x] = R + na * (softLight(R, ns) - R);
        g[x] = G + na * (softLight(G, ns) - G);
        b[x] = B + na * (softLight(B, ns) - B);
    }
}
SORVIDA_KERNEL_BUILDS(grainRow,
                      (float* __restrict r, float* __restrict g, float* __restrict b,
                       const u8* __restrict grey, const u8* __restrict alpha, float amount, int n),
                      (r, g, b, grey, alpha, amount, n))

}  // namespace

void lookPassRow(const LookPass& pass, int width, int height, int y, const std::uint16_t* src,
                 std::uint16_t* dst) {
    auto& s = tPlanes;
    s.reserve(width);
    float *r = s.r.data(), *g = s.g.data(), *b = s.b.data(), *a = s.a.data();
    kernel::kernels().loadStraight(src, r, g, b, a, width);
    lookOnRow(pass.look, r, g, b, width);
    if (pass.brightness != 0) {
        kernel::kernels().addRow(r, pass.brightness, width),
            kernel::kernels().addRow(g, pass.brightness, width),
            kernel::kernels().addRow(b, pass.brightness, width);
    }
    if (pass.vignette != 0) {
        const float cx = 0.5f * static_cast<float>(width), cy = 0.5f * static_cast<float>(height);
        const float r1 = pass.vignetteRadius, r0 = pass.vignetteRadius * (1 - pass.vignetteFalloff);
        const float invSpan = r1 > r0 ? 1.0f / (r1 - r0) : 0.0f;
        const float dy = static_cast<float>(y) + 0.5f - cy;
        // Only outside the untouched centre: a factor of exactly 1 changes
        // nothing.
        const auto [c0, c1] = vignetteCentre(width, dy * dy, cx, r0, invSpan);
        float* f = s.f.data();
        kernel::kernels().vignetteFactors(f, 0, c0, dy * dy, cx, r0, invSpan, pass.vignette);
        kernel::kernels().vignetteFactors(f, c1, width, dy * dy, cx, r0, invSpan, pass.vignette);
        kernel::kernels().scaleRow(r, g, b, f, c0);
        kernel::kernels().scaleRow(r + c1, g + c1, b + c1, f + c1, width - c1);
    }
    if (pass.grain > 0 && pass.noise.grey != nullptr) {
        // Frame pixel (x, y) shows noise pixel (x − noiseX, y − noiseY),
        // stored at (x − noiseX + margin, y − noiseY + margin).
        const NoisePlanes& np = pass.noise;
        const int ny = np.rows != nullptr ? np.rows[y] : y;
        const auto at = static_cast<std::size_t>(ny - pass.noiseY + np.margin) *
                            static_cast<std::size_t>(np.width) +
                        static_cast<std::size_t>(np.margin - pass.noiseX);
        if (np.columns == nullptr) {
            kernel::kernels().grainRow(r, g, b, np.grey + at, np.alpha + at, pass.grain, width);
        } else {
            u8 *grey = s.grey.data(), *alpha = s.alpha.data();
            for (int x = 0; x < width; ++x) {
                const std::size_t i = at + static_cast<std::size_t>(np.columns[x]);
                grey[x] = np.grey[i], alpha[x] = np.alpha[i];
            }
            kernel::kernels().grainRow(r, g, b, grey, alpha, pass.grain, width);
        }
    }
    kernel::kernels().storePremultiplied(r, g, b, a, dst, width);
}

void lookPass(RenderContext& ctx, const Image& src, Image& dst, const LookPass& pass) {
    const int W = src.width(), H = src.height();
    dst.reshape(W, H);
    ctx.pool().forRows(H, [&](int y0, int y1) {
        for (int y = y0; y < y1; ++y) lookPassRow(pass, W, H, y, src.row(y), dst.row(y));
    });
}

}  // namespace fx

// --- colour controls and matrix ----------------------------------------------

namespace {

// Applies f(r, g, b, a) to the straight colour of n pixels in place.
template <typename F>
void mapStraightRow(u16* p, int n, F f) {
    for (int x = 0; x < n; ++x, p += 4) {
        float a = p[3] / kOneF;
        float inv = a > 0 ? 1.0f / (a * kOneF) : 0.0f;
        float r = p[0] * inv, g = p[1] * inv, b = p[2] * inv;
        f(r, g, b, a);
        a = std::clamp(a, 0.0f, 1.0f);
        p[0] = toU16(std::clamp(r, 0.0f, 1.0f) * a);
        p[1] = toU16(std::clamp(g, 0.0f, 1.0f) * a);
        p[2] = toU16(std::clamp(b, 0.0f, 1.0f) * a);
        p[3] = toU16(a);
    }
}

// The same on every pixel of img.
template <typename F>
void mapStraight(RenderContext& ctx, Image& img, F f) {
    const int W = img.width();
    ctx.pool().forRows(img.height(), [&](int y0, int y1) {
        for (int y = y0; y < y1; ++y) mapStraightRow(img.row(y), W, f);
    });
}

}  // namespace

namespace {

template <int>
SORVIDA_INLINE void colorControlsOnRowBody(const ColorControls& cc, u16* __restrict row,
                                           int width) {
    mapStraightRow(row, width,
                   [&](float& r, float& g, float& b, float&) { applyColorControls(cc, r, g, b); });
}
#if SORVIDA_HAVE_AVX2_BUILD
// Eight pixels at a time, the same floats as mapStraightRow with
// applyColorControls, step by step (the generic form of its interleaved loop
// is mostly shuffles).
using fx::Channels8, fx::clampUnit, fx::joinPixels8, fx::splitPixels8;
SORVIDA_AVX2 SORVIDA_INLINE __m256i toU16v(__m256 v) {
    return _mm256_cvttps_epi32(
        _mm256_add_ps(_mm256_mul_ps(clampUnit(v), _mm256_set1_ps(kOneF)), _mm256_set1_ps(0.5f)));
}
// applyColorControls on one channel of eight pixels.
SORVIDA_AVX2 SORVIDA_INLINE __m256 controlled(__m256 v, __m256 luma, const ColorControls& cc) {
    const __m256 half = _mm256_set1_ps(0.5f);
    v = _mm256_add_ps(luma, _mm256_mul_ps(_mm256_sub_ps(v, luma), _mm256_set1_ps(cc.saturation)));
    v = _mm256_sub_ps(_mm256_add_ps(v, _mm256_set1_ps(cc.brightness)), half);
    return _mm256_add_ps(_mm256_mul_ps(v, _mm256_set1_ps(cc.contrast)), half);
}
SORVIDA_AVX2 __attribute__((noinline)) void colorControlsOnRowAvx2(const ColorControls& cc,
                                                                   u16* __restrict row, int width) {
    const __m256 one = _mm256_set1_ps(1.0f), zero = _mm256_setzero_ps(), k = _mm256_set1_ps(kOneF);
    int x = 0;
    for (; x + 8 <= width; x += 8) {
        u16* p = row + 4 * x;
        const Channels8 c = splitPixels8(p);
        __m256 a = _mm256_div_ps(_mm256_cvtepi32_ps(c.a), k);
        const __m256 inv = _mm256_blendv_ps(zero, _mm256_div_ps(one, _mm256_mul_ps(a, k)),
                                            _mm256_cmp_ps(a, zero, _CMP_GT_OQ));
        __m256 r = _mm256_mul_ps(_mm256_cvtepi32_ps(c.r), inv);
        __m256 g = _mm256_mul_ps(_mm256_cvtepi32_ps(c.g), inv);
        __m256 b = _mm256_mul_ps(_mm256_cvtepi32_ps(c.b), inv);
        const __m256 luma = _mm256_add_ps(_mm256_add_ps(_mm256_mul_ps(_mm256_set1_ps(0.2126f), r),
                                                        _mm256_mul_ps(_mm256_set1_ps(0.7152f), g)),
                                          _mm256_mul_ps(_mm256_set1_ps(0.0722f), b));
        r = controlled(r, luma, cc), g = controlled(g, luma, cc), b = controlled(b, luma, cc);
        a = clampUnit(a);
        joinPixels8(p, toU16v(_mm256_mul_ps(clampUnit(r), a)),
                    toU16v(_mm256_mul_ps(clampUnit(g), a)), toU16v(_mm256_mul_ps(clampUnit(b), a)),
                    toU16v(a));
    }
    colorControlsOnRowBody<1>(cc, row + 4 * x, width - x);
}
#endif
SORVIDA_KERNEL_BASE_BUILD(colorControlsOnRow,
                          (const ColorControls& cc, u16* __restrict row, int width),
                          (cc, row, width))

}  // namespace

void colorControlsRow(const ColorControls& cc, std::uint16_t* row, int width) {
    kernel::kernels().colorControlsOnRow(cc, row, width);
}

void colorControls(RenderContext& ctx, Image& img, ColorControls cc) {
    if (cc.saturation == 1 && cc.brightness == 0 && cc.contrast == 1) return;
    ctx.pool().forRows(img.height(), [&](int y0, int y1) {
        for (int y = y0; y < y1; ++y) colorControlsRow(cc, img.row(y), img.width());
    });
}

void colorMatrix(RenderContext& ctx, Image& img, const ColorMatrix& m) {
    mapStraight(ctx, img, [&](float& r, float& g, float& b, float& a) {
        float in[4] = {r, g, b, a};
        auto dot = [&](const std::array<float, 4>& v, float bias) {
            return v[0] * in[0] + v[1] * in[1] + v[2] * in[2] + v[3] * in[3] + bias;
        };
        r = dot(m.r, m.bias[0]);
        g = dot(m.g, m.bias[1]);
        b = dot(m.b, m.bias[2]);
        a = dot(m.a, m.bias[3]);
    });
}

}  // namespace sorvida

// This file's kernels in both builds, for the kernel table.
void sorvida::kernel::detail::fillLookKernels(KernelTable& base, KernelTable& avx2) {
    using fx::Look;
    auto both = [&]<Look L>() {
        base.lookRow[static_cast<std::size_t>(L)] = sorvida::fx::lookRowBase<L>;
        avx2.lookRow[static_cast<std::size_t>(L)] = sorvida::fx::lookRowAvx2<L>;
    };
    both.operator()<Look::vivid>();
    both.operator()<Look::warm>();
    both.operator()<Look::cool>();
    both.operator()<Look::vintage>();
    both.operator()<Look::mono>();
    both.operator()<Look::film>();
    base.loadStraight = sorvida::fx::loadStraightBase;
#if SORVIDA_HAVE_AVX2_BUILD
    avx2.loadStraight = sorvida::fx::loadStraightAvx2;
#else
    avx2.loadStraight = sorvida::fx::loadStraightBase;
#endif
    base.storePremultiplied = sorvida::fx::storePremultipliedBase;
#if SORVIDA_HAVE_AVX2_BUILD
    avx2.storePremultiplied = sorvida::fx::storePremultipliedAvx2;
#else
    avx2.storePremultiplied = sorvida::fx::storePremultipliedBase;
#endif
    base.addRow = sorvida::fx::addRowBase;
    avx2.addRow = sorvida::fx::addRowAvx2;
    base.vignetteFactors = sorvida::fx::vignetteFactorsBase;
    avx2.vignetteFactors = sorvida::fx::vignetteFactorsAvx2;
    base.scaleRow = sorvida::fx::scaleRowBase;
    avx2.scaleRow = sorvida::fx::scaleRowAvx2;
    base.grainRow = sorvida::fx::grainRowBase;
    avx2.grainRow = sorvida::fx::grainRowAvx2;
    base.colorControlsOnRow = sorvida::colorControlsOnRowBase;
#if SORVIDA_HAVE_AVX2_BUILD
    avx2.colorControlsOnRow = sorvida::colorControlsOnRowAvx2;
#else
    avx2.colorControlsOnRow = sorvida::colorControlsOnRowBase;
#endif
}
