// The per-pixel passes of the transitions and effects (see fx_kernels.h).
//
// Integer passes follow the conventions of the image layer: 16-bit
// premultiplied channels, resampling weights in 1/65536 summing to 65536.
// Colour looks run in float on straight colour, one row at a time in
// separate planes (r, g, b, a), so that every step is a short branch-free
// loop the compiler vectorises.

#include <algorithm>
#include <cmath>
#include <cstring>
#include <utility>
#include <vector>

#include "render/fx_kernels.h"
#include "render/simd.h"

// Vector types stay inside the kernels of this file.
#pragma GCC diagnostic ignored "-Wpsabi"

namespace sorvida::fx {

namespace {

using u8 = std::uint8_t;
using u16 = std::uint16_t;
using u32 = std::uint32_t;

using simd::div65535;

inline u32 fixedWeight(double f) {
    return static_cast<u32>(std::clamp(std::lround(f * 65536.0), 0L, 65536L));
}

// Two taps along one axis at index coordinate s (pixel centres at integers):
// value = (v[i0]·w0 + v[i1]·w1) >> 16. Outside [0, n) a tap either repeats
// the edge (clamp) or weighs nothing (transparent), chosen per side.
struct Tap {
    int i0 = 0, i1 = 0;
    u32 w0 = 0, w1 = 0;
};
Tap tapAt(double s, int n, bool clampLow, bool clampHigh) {
    const double f = std::floor(s);
    const double fl = std::clamp(f, -2.0, static_cast<double>(n) + 1.0);
    Tap t;
    t.i0 = static_cast<int>(fl);
    t.i1 = t.i0 + 1;
    t.w1 = fixedWeight(s - f);
    t.w0 = 65536 - t.w1;
    auto fix = [&](int& i, u32& w) {
        if (i < 0) {
            if (!clampLow) w = 0;
            i = 0;
        } else if (i >= n) {
            if (!clampHigh) w = 0;
            i = n - 1;
        }
    };
    fix(t.i0, t.w0);
    fix(t.i1, t.w1);
    return t;
}

typedef float v8f __attribute__((vector_size(32)));
typedef std::int32_t v8i __attribute__((vector_size(32)));

// Lanes to float and back, through int (a conversion from or to unsigned is
// not vectorised); the values must fit in an int.
SORVIDA_INLINE v8f toFloat8(simd::v8u32 v) { return __builtin_convertvector(__builtin_convertvector(v, v8i), v8f); }
SORVIDA_INLINE simd::v8u32 toU8(v8f v) { return __builtin_convertvector(__builtin_convertvector(v, v8i), simd::v8u32); }

// Row buffers that live with each thread: warm after the first frame.
struct RowScratch {
    std::vector<u16> px;
    std::vector<u32> sums;
    std::vector<float> r, g, b, a, t0, t1;
    void planes(int n) {
        const auto m = static_cast<std::size_t>(n);
        if (r.size() < m) {
            for (auto* v : {&r, &g, &b, &a, &t0, &t1}) v->resize(m);
        }
    }
};
thread_local RowScratch tRow;

}  // namespace

// --- transitions -------------------------------------------------------------

namespace {

SORVIDA_HOT void flashRow(const u16* __restrict base, u16* __restrict out, int n, u32 a16) {
    const u32 keep = 65536 - a16;
    const u32 white = 65535 * a16 + 32768;
    for (int i = 0; i < n; ++i) out[i] = static_cast<u16>((base[i] * keep + white) >> 16);
}

SORVIDA_HOT void maskRow(const u16* __restrict from, const u16* __restrict to, const u32* __restrict m,
                         u16* __restrict out, int W) {
    for (int x = 0; x < W; ++x) {
        const u32 w = m[x], k = 65536 - w;
        for (int c = 0; c < 4; ++c) {
            out[4 * x + c] = static_cast<u16>((to[4 * x + c] * w + from[4 * x + c] * k + 32768) >> 16);
        }
    }
}

// out[c] = (t over f) for one span, each layer a vertical two-tap mix.
SORVIDA_HOT void shiftedSpan(const u16* __restrict f0, const u16* __restrict f1, u32 fw0, u32 fw1,
                             const u16* __restrict t0, const u16* __restrict t1, u32 tw0, u32 tw1,
                             u16* __restrict out, int n) {
    for (int x = 0; x < n; ++x) {
        u32 f[4], t[4];
        for (int c = 0; c < 4; ++c) {
            f[c] = (f0[4 * x + c] * fw0 + f1[4 * x + c] * fw1 + 32768) >> 16;
            t[c] = (t0[4 * x + c] * tw0 + t1[4 * x + c] * tw1 + 32768) >> 16;
        }
        const u32 k = 65535 - t[3];
        for (int c = 0; c < 4; ++c) out[4 * x + c] = static_cast<u16>(std::min<u32>(65535, t[c] + div65535(f[c] * k)));
    }
}

SORVIDA_HOT void mixSpan(const u16* __restrict r0, const u16* __restrict r1, u32 w0, u32 w1,
                         u16* __restrict out, int n) {
    for (int i = 0; i < 4 * n; ++i) out[i] = static_cast<u16>((r0[i] * w0 + r1[i] * w1 + 32768) >> 16);
}

}  // namespace

void flashOver(RenderContext& ctx, const Image& base, float alpha, Image& out) {
    out.reshape(base.width(), base.height());
    const u32 a16 = fixedWeight(std::clamp(alpha, 0.0f, 1.0f));
    const int n = static_cast<int>(base.stride());
    ctx.pool().forRows(base.height(), [&](int y0, int y1) {
        for (int y = y0; y < y1; ++y) flashRow(base.row(y), out.row(y), n, a16);
    });
}

void blendByColumn(RenderContext& ctx, const Image& from, const Image& to,
                   std::span<const std::uint32_t> weights, Image& out) {
    out.reshape(from.width(), from.height());
    const int W = std::min<int>(from.width(), static_cast<int>(weights.size()));
    ctx.pool().forRows(from.height(), [&](int y0, int y1) {
        for (int y = y0; y < y1; ++y) maskRow(from.row(y), to.row(y), weights.data(), out.row(y), W);
    });
}

void shiftedBands(RenderContext& ctx, const Image& from, const Image& to,
                  std::span<const ShiftedBand> bands, Image& out) {
    const int W = from.width(), H = from.height();
    out.reshape(W, H);
    ctx.pool().forRows(H, [&](int y0, int y1) {
        for (int y = y0; y < y1; ++y) {
            u16* o = out.row(y);
            for (const ShiftedBand& band : bands) {
                const int x0 = std::max(0, band.x0), x1 = std::min(W, band.x1);
                if (x0 >= x1) continue;
                if (band.joined) {
                    // One picture, `to` below `from`: strip row v is from's
                    // row v for v ≥ 0 and to's row v + H below.
                    const Tap t = tapAt(y - band.fromDy + H, 2 * H, true, true);
                    auto rowOf = [&](int v) { return v >= H ? from.row(v - H) : to.row(v); };
                    mixSpan(rowOf(t.i0) + 4 * x0, rowOf(t.i1) + 4 * x0, t.w0, t.w1, o + 4 * x0, x1 - x0);
                    continue;
                }
                // Output row y shows source row y − dy (index coordinates).
                const Tap tf = tapAt(y - band.fromDy, H, false, false);
                const Tap tt = tapAt(y - band.toDy, H, false, false);
                shiftedSpan(from.row(tf.i0) + 4 * x0, from.row(tf.i1) + 4 * x0, tf.w0, tf.w1,
                            to.row(tt.i0) + 4 * x0, to.row(tt.i1) + 4 * x0, tt.w0, tt.w1, o + 4 * x0,
                            x1 - x0);
            }
        }
    });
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
            std::memcpy(window + 4 * k, src + 4 * (base + k - first), 4 * static_cast<std::size_t>(len) * sizeof(u16));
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
                             __builtin_shufflevector(a, b, 4, 5, 6, 7, 12, 13, 14, 15) + 32768) >> 16);
    }
    for (; j < n; ++j) {
        const v8u32 a = load8(window + 4 * j) * wv;
        store4(buf + 4 * j, (__builtin_shufflevector(a, a, 0, 1, 2, 3) + __builtin_shufflevector(a, a, 4, 5, 6, 7) + 32768) >> 16);
    }
}
SORVIDA_DISPATCH(stripRowSample,
                 (const u16* __restrict from, const u16* __restrict to, int W, double shift, int x0, int n,
                  u16* __restrict window, u16* __restrict buf),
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
SORVIDA_DISPATCH(prefixSums, (const u16* __restrict buf, u32* __restrict sums, int n), (buf, sums, n))

// A box of radius n + f (f the fraction) along a row of prefix sums, two
// pixels per vector step.
template <int>
SORVIDA_INLINE void boxRowBody(const u16* __restrict buf, const u32* __restrict sums, int ext, int W, int n,
                               float f, u16* __restrict out) {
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
        store8(out + 4 * x, toU8(v));
    }
    for (; x < W; ++x) {
        const int j = x + ext;
        for (int c = 0; c < 4; ++c) {
            const u32 inner = sums[4 * (j + n + 1) + c] - sums[4 * (j - n) + c];
            const float edge = f * static_cast<float>(buf[4 * (j - n - 1) + c] + buf[4 * (j + n + 1) + c]);
            const float v = (static_cast<float>(inner) + edge) * norm + 0.5f;
            out[4 * x + c] = static_cast<u16>(std::min(v, 65535.0f));
        }
    }
}
SORVIDA_DISPATCH(boxRow,
                 (const u16* __restrict buf, const u32* __restrict sums, int ext, int W, int n, float f,
                  u16* __restrict out),
                 (buf, sums, ext, W, n, f, out))

}  // namespace

void pushBlurred(RenderContext& ctx, const Image& from, const Image& to, double e, double radius,
                 Image& out) {
    const int W = from.width(), H = from.height();
    out.reshape(W, H);
    radius = std::max(0.0, radius);
    const int n = static_cast<int>(std::floor(radius));
    const float frac = static_cast<float>(radius - n);
    const bool blur = radius > 1e-6;
    // Pixels beyond the frame on each side that the box reads.
    const int ext = blur ? n + 1 : 0;
    const int len = W + 2 * ext;
    ctx.pool().forRows(H, [&](int y0, int y1) {
        auto& s = tRow;
        // The sampled row, then the window of the strip it reads (len + 1).
        if (s.px.size() < 4 * static_cast<std::size_t>(2 * len + 1)) s.px.resize(4 * static_cast<std::size_t>(2 * len + 1));
        u16* buf = s.px.data();
        u16* window = buf + 4 * len;
        for (int y = y0; y < y1; ++y) {
            u16* o = out.row(y);
            u16* target = blur ? buf : o;
            stripRowSample(from.row(y), to.row(y), W, e * W, -ext, len, window, target);
            if (!blur) continue;
            if (s.sums.size() < 4 * static_cast<std::size_t>(len + 1)) s.sums.resize(4 * static_cast<std::size_t>(len + 1));
            u32* sums = s.sums.data();
            prefixSums(buf, sums, len);
            boxRow(buf, sums, ext, W, n, frac, o);
        }
    });
}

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
                const auto i = static_cast<std::size_t>(y) * static_cast<std::size_t>(width) + static_cast<std::size_t>(x);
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

// Branch-free clamps (std::clamp returns a reference and keeps NaN rules
// that stop the compiler from vectorising).
inline float clampTo(float v, float lo, float hi) {
    v = v > lo ? v : lo;
    return v < hi ? v : hi;
}
inline float clamp01(float v) { return clampTo(v, 0.0f, 1.0f); }


template <int>
SORVIDA_INLINE void loadStraightBody(const u16* __restrict p, float* __restrict r, float* __restrict g,
                                     float* __restrict b, float* __restrict a, int n) {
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
SORVIDA_DISPATCH(loadStraight,
                 (const u16* __restrict p, float* __restrict r, float* __restrict g, float* __restrict b,
                  float* __restrict a, int n),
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
    auto toU = [](v8f v) { return __builtin_convertvector(__builtin_convertvector(v, v8i), simd::v8u32); };
    int x = 0;
    for (; x + 8 <= n; x += 8) {
        const v8f al = clamp01v(load(a + x)) * kOneF;
        simd::interleave8(p + 4 * x, toU(clamp01v(load(r + x)) * al + 0.5f), toU(clamp01v(load(g + x)) * al + 0.5f),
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
SORVIDA_DISPATCH(storePremultiplied,
                 (const float* __restrict r, const float* __restrict g, const float* __restrict b,
                  const float* __restrict a, u16* __restrict p, int n),
                 (r, g, b, a, p, n))

inline void saturate(float& r, float& g, float& b, float s) {
    const float l = kLumaR * r + kLumaG * g + kLumaB * b;
    r = l + (r - l) * s;
    g = l + (g - l) * s;
    b = l + (b - l) * s;
}

inline float contrast(float v, float brightness, float k) { return (v + brightness - 0.5f) * k + 0.5f; }

template <Look L>
SORVIDA_HOT void lookRow(float* __restrict r, float* __restrict g, float* __restrict b, int n) {
    for (int x = 0; x < n; ++x) {
        float R = r[x], G = g[x], B = b[x];
        if constexpr (L == Look::vivid) {
            const float hi = R > G ? (R > B ? R : B) : (G > B ? G : B);
            const float lo = R < G ? (R < B ? R : B) : (G < B ? G : B);
            const float spread = hi - lo;
            saturate(R, G, B, 1.0f + 0.5f * (1.0f - spread));
            saturate(R, G, B, 1.15f);
            R = contrast(R, 0, 1.06f), G = contrast(G, 0, 1.06f), B = contrast(B, 0, 1.06f);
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
            R = contrast(R, 0.02f, 0.92f), G = contrast(G, 0.02f, 0.92f), B = contrast(B, 0.02f, 0.92f);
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

SORVIDA_HOT void addRow(float* __restrict v, float k, int n) {
    for (int x = 0; x < n; ++x) v[x] += k;
}

// The vignette's factor for the pixels [x0, x1) of row y.
SORVIDA_HOT void vignetteFactors(float* __restrict out, int x0, int x1, float dy2, float cx, float r0,
                                 float invSpan, float k) {
    for (int x = x0; x < x1; ++x) {
        const float dx = static_cast<float>(x) + 0.5f - cx;
        const float d = std::sqrt(dx * dx + dy2);
        const float t = clamp01((d - r0) * invSpan);
        out[x] = 1.0f - k * t * t * (3 - 2 * t);
    }
}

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
        if (untouched(m)) hi = m; else lo = m + 1;
    }
    const int first = lo;
    lo = mid, hi = n - 1;  // last untouched column in [mid, n)
    while (lo < hi) {
        const int m = hi - (hi - lo) / 2;
        if (untouched(m)) lo = m; else hi = m - 1;
    }
    return {first, lo + 1};
}

SORVIDA_HOT void scaleRow(float* __restrict r, float* __restrict g, float* __restrict b,
                          const float* __restrict f, int n) {
    for (int x = 0; x < n; ++x) r[x] *= f[x], g[x] *= f[x], b[x] *= f[x];
}

inline float softLight(float cb, float cs) {
    const float low = cb - (1 - 2 * cs) * cb * (1 - cb);
    const float d = cb <= 0.25f ? ((16 * cb - 12) * cb + 4) * cb : std::sqrt(cb);
    const float high = cb + (2 * cs - 1) * (d - cb);
    return cs <= 0.5f ? low : high;
}

SORVIDA_HOT void grainRow(float* __restrict r, float* __restrict g, float* __restrict b,
                          const u8* __restrict grey, const u8* __restrict alpha, float amount, int n) {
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

void lookOnRow(Look look, float* r, float* g, float* b, int n) {
    switch (look) {
        case Look::none: break;
        case Look::vivid: lookRow<Look::vivid>(r, g, b, n); break;
        case Look::warm: lookRow<Look::warm>(r, g, b, n); break;
        case Look::cool: lookRow<Look::cool>(r, g, b, n); break;
        case Look::vintage: lookRow<Look::vintage>(r, g, b, n); break;
        case Look::mono: lookRow<Look::mono>(r, g, b, n); break;
        case Look::film: lookRow<Look::film>(r, g, b, n); break;
    }
}

}  // namespace

void lookPassRow(const LookPass& pass, int width, int height, int y, const std::uint16_t* src,
                 std::uint16_t* dst) {
    auto& s = tRow;
    s.planes(width);
    float *r = s.r.data(), *g = s.g.data(), *b = s.b.data(), *a = s.a.data();
    loadStraight(src, r, g, b, a, width);
    lookOnRow(pass.look, r, g, b, width);
    if (pass.brightness != 0) {
        addRow(r, pass.brightness, width), addRow(g, pass.brightness, width), addRow(b, pass.brightness, width);
    }
    if (pass.vignette != 0) {
        const float cx = 0.5f * static_cast<float>(width), cy = 0.5f * static_cast<float>(height);
        const float r1 = pass.vignetteRadius, r0 = pass.vignetteRadius * (1 - pass.vignetteFalloff);
        const float invSpan = r1 > r0 ? 1.0f / (r1 - r0) : 0.0f;
        const float dy = static_cast<float>(y) + 0.5f - cy;
        // Only outside the untouched centre: a factor of exactly 1 changes
        // nothing.
        const auto [c0, c1] = vignetteCentre(width, dy * dy, cx, r0, invSpan);
        float* f = s.t0.data();
        vignetteFactors(f, 0, c0, dy * dy, cx, r0, invSpan, pass.vignette);
        vignetteFactors(f, c1, width, dy * dy, cx, r0, invSpan, pass.vignette);
        scaleRow(r, g, b, f, c0);
        scaleRow(r + c1, g + c1, b + c1, f + c1, width - c1);
    }
    if (pass.grain > 0 && pass.noise.grey != nullptr) {
        // Frame pixel (x, y) shows noise pixel (x − noiseX, y − noiseY),
        // stored at (x − noiseX + margin, y − noiseY + margin).
        const NoisePlanes& np = pass.noise;
        const auto at = static_cast<std::size_t>(y - pass.noiseY + np.margin) * static_cast<std::size_t>(np.width) +
                        static_cast<std::size_t>(np.margin - pass.noiseX);
        grainRow(r, g, b, np.grey + at, np.alpha + at, pass.grain, width);
    }
    storePremultiplied(r, g, b, a, dst, width);
}

void lookPass(RenderContext& ctx, const Image& src, Image& dst, const LookPass& pass) {
    const int W = src.width(), H = src.height();
    dst.reshape(W, H);
    ctx.pool().forRows(H, [&](int y0, int y1) {
        for (int y = y0; y < y1; ++y) lookPassRow(pass, W, H, y, src.row(y), dst.row(y));
    });
}

// --- glitch --------------------------------------------------------------------

namespace {

// The split for the pixels [x0, x1) one at a time (the right edge, where a
// pair of taps would read past the row).
inline void splitPixels(const u16* __restrict rowR, const u16* __restrict rowG,
                        const u16* __restrict rowB0, const u16* __restrict rowB1, u32 bw0, u32 bw1,
                        const int* __restrict rx, const u32* __restrict rw, const int* __restrict bx,
                        const u32* __restrict bwx, u16* __restrict out, int W, int x0, int x1) {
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
                                 const u16* __restrict rowB0, const u16* __restrict rowB1, u32 bw0, u32 bw1,
                                 const int* __restrict rx, const u32* __restrict rw, const int* __restrict bx,
                                 const u32* __restrict bwx, const u32* __restrict rwv, const u32* __restrict bwv,
                                 u16* __restrict out, int W) {
    using namespace simd;
    auto pairWeights = [](const u32* lanes, v8u32& w) { std::memcpy(&w, lanes, sizeof w); };
    auto sumPairs = [](v8u32 a, v8u32 b) {
        return (__builtin_shufflevector(a, b, 0, 1, 2, 3, 8, 9, 10, 11) +
                __builtin_shufflevector(a, b, 4, 5, 6, 7, 12, 13, 14, 15) + 32768) >> 16;
    };
    const v8u32 vw{bw0, bw0, bw0, bw0, bw1, bw1, bw1, bw1};
    int x = 0;
    // Taps grow with x: once a pair reaches the last pixel, the rest do.
    for (; x + 2 <= W && rx[x + 1] < W - 1 && bx[x + 1] < W - 1; x += 2) {
        v8u32 wr0, wr1, wb0, wb1;
        pairWeights(rwv + 8 * x, wr0), pairWeights(rwv + 8 * x + 8, wr1);
        pairWeights(bwv + 8 * x, wb0), pairWeights(bwv + 8 * x + 8, wb1);
        const v8u32 red = sumPairs(load8(rowR + 4 * rx[x]) * wr0, load8(rowR + 4 * rx[x + 1]) * wr1);
        const v8u32 top = sumPairs(load8(rowB0 + 4 * bx[x]) * wb0, load8(rowB0 + 4 * bx[x + 1]) * wb1);
        const v8u32 bot = sumPairs(load8(rowB1 + 4 * bx[x]) * wb0, load8(rowB1 + 4 * bx[x + 1]) * wb1);
        // Vertical mix of blue: pixel x's (top, bottom), then pixel x + 1's.
        const v8u32 blue = sumPairs(__builtin_shufflevector(top, bot, 0, 1, 2, 3, 8, 9, 10, 11) * vw,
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
SORVIDA_DISPATCH(splitRow,
                 (const u16* __restrict rowR, const u16* __restrict rowG, const u16* __restrict rowB0,
                  const u16* __restrict rowB1, u32 bw0, u32 bw1, const int* __restrict rx,
                  const u32* __restrict rw, const int* __restrict bx, const u32* __restrict bwx,
                  const u32* __restrict rwv, const u32* __restrict bwv, u16* __restrict out, int W),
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
    cols.rwv.resize(8 * static_cast<std::size_t>(W)), cols.bwv.resize(8 * static_cast<std::size_t>(W));
    for (int x = 0; x < W; ++x) {
        const Tap tr = tapAt(x - d, W, true, true);
        const Tap tb = tapAt(x + d, W, true, true);
        // Clamped taps: both indices repeat the edge; keep the lower index
        // and the weight of the upper one.
        cols.rx[static_cast<std::size_t>(x)] = tr.i0, cols.rw[static_cast<std::size_t>(x)] = tr.i0 == tr.i1 ? 0 : tr.w1;
        cols.bx[static_cast<std::size_t>(x)] = tb.i0, cols.bw[static_cast<std::size_t>(x)] = tb.i0 == tb.i1 ? 0 : tb.w1;
        for (int c = 0; c < 4; ++c) {
            const auto at = 8 * static_cast<std::size_t>(x) + static_cast<std::size_t>(c);
            cols.rwv[at] = 65536 - cols.rw[static_cast<std::size_t>(x)], cols.rwv[at + 4] = cols.rw[static_cast<std::size_t>(x)];
            cols.bwv[at] = 65536 - cols.bw[static_cast<std::size_t>(x)], cols.bwv[at + 4] = cols.bw[static_cast<std::size_t>(x)];
        }
    }
    const ColumnTaps& c = cols;
    ctx.pool().forRows(H, [&](int y0, int y1) {
        for (int y = y0; y < y1; ++y) {
            const Tap tv = tapAt(y - 0.3 * d, H, true, true);
            splitRow(src.row(y), src.row(y), src.row(tv.i0), src.row(tv.i1), tv.w0, tv.w1, c.rx.data(),
                     c.rw.data(), c.bx.data(), c.bw.data(), c.rwv.data(), c.bwv.data(), dst.row(y), W);
        }
    });
}

// --- lights and spots ----------------------------------------------------------

namespace {

SORVIDA_HOT void screenLightRow(float* __restrict r, float* __restrict g, float* __restrict b,
                                float* __restrict a, int n, float dy2, float cx, float invRadius,
                                float cr, float cg, float cb, float ca) {
    for (int x = 0; x < n; ++x) {
        const float dx = static_cast<float>(x) + 0.5f - cx;
        const float t = clampTo(std::sqrt(dx * dx + dy2) * invRadius, 0.0f, 1.0f);
        // The gradient runs linearly between premultiplied colours.
        const float op = ca * (1 - t);
        const float sr = cr * op, sg = cg * op, sb = cb * op;
        r[x] = sr + r[x] - sr * r[x];
        g[x] = sg + g[x] - sg * g[x];
        b[x] = sb + b[x] - sb * b[x];
        a[x] = op + a[x] - op * a[x];
    }
}

template <int>
SORVIDA_INLINE void loadPremultipliedBody(const u16* __restrict p, float* __restrict r, float* __restrict g,
                                          float* __restrict b, float* __restrict a, int n) {
    constexpr float k = 1.0f / kOneF;
    int x = 0;
    for (; x + 8 <= n; x += 8) {
        simd::v8u32 R, G, B, A;
        simd::deinterleave8(p + 4 * x, R, G, B, A);
        auto put = [&](float* q, simd::v8u32 v) {
            const v8f f = __builtin_convertvector(__builtin_convertvector(v, v8i), v8f) * k;
            std::memcpy(q + x, &f, sizeof f);
        };
        put(r, R), put(g, G), put(b, B), put(a, A);
    }
    for (; x < n; ++x) {
        r[x] = static_cast<float>(static_cast<int>(p[4 * x])) * k;
        g[x] = static_cast<float>(static_cast<int>(p[4 * x + 1])) * k;
        b[x] = static_cast<float>(static_cast<int>(p[4 * x + 2])) * k;
        a[x] = static_cast<float>(static_cast<int>(p[4 * x + 3])) * k;
    }
}
SORVIDA_DISPATCH(loadPremultiplied,
                 (const u16* __restrict p, float* __restrict r, float* __restrict g, float* __restrict b,
                  float* __restrict a, int n),
                 (p, r, g, b, a, n))

template <int>
SORVIDA_INLINE void storePremultipliedCheckedBody(const float* __restrict r, const float* __restrict g,
                                                  const float* __restrict b, const float* __restrict a,
                                                  u16* __restrict p, int n) {
    auto load = [](const float* q) {
        v8f v;
        std::memcpy(&v, q, sizeof v);
        return v;
    };
    auto clampV = [](v8f v, v8f hi) {
        v = v > 0.0f ? v : 0.0f;
        return v < hi ? v : hi;
    };
    auto toU = [](v8f v) { return __builtin_convertvector(__builtin_convertvector(v, v8i), simd::v8u32); };
    int x = 0;
    for (; x + 8 <= n; x += 8) {
        const v8f al = clampV(load(a + x), v8f{} + 1.0f);
        simd::interleave8(p + 4 * x, toU(clampV(load(r + x), al) * kOneF + 0.5f),
                          toU(clampV(load(g + x), al) * kOneF + 0.5f), toU(clampV(load(b + x), al) * kOneF + 0.5f),
                          toU(al * kOneF + 0.5f));
    }
    for (; x < n; ++x) {
        const float al = clamp01(a[x]);
        p[4 * x + 3] = static_cast<u16>(static_cast<int>(al * kOneF + 0.5f));
        p[4 * x] = static_cast<u16>(static_cast<int>(clampTo(r[x], 0.0f, al) * kOneF + 0.5f));
        p[4 * x + 1] = static_cast<u16>(static_cast<int>(clampTo(g[x], 0.0f, al) * kOneF + 0.5f));
        p[4 * x + 2] = static_cast<u16>(static_cast<int>(clampTo(b[x], 0.0f, al) * kOneF + 0.5f));
    }
}
SORVIDA_DISPATCH(storePremultipliedChecked,
                 (const float* __restrict r, const float* __restrict g, const float* __restrict b,
                  const float* __restrict a, u16* __restrict p, int n),
                 (r, g, b, a, p, n))

}  // namespace

void screenLights(RenderContext& ctx, Image& img, std::span<const RadialLight> lights) {
    const int W = img.width(), H = img.height();
    ctx.pool().forRows(H, [&](int y0, int y1) {
        auto& s = tRow;
        s.planes(W);
        float *r = s.r.data(), *g = s.g.data(), *b = s.b.data(), *a = s.a.data();
        for (int y = y0; y < y1; ++y) {
            loadPremultiplied(img.row(y), r, g, b, a, W);
            for (const RadialLight& l : lights) {
                const float dy = static_cast<float>(y + 0.5 - l.y);
                const auto c = l.color;
                screenLightRow(r, g, b, a, W, dy * dy, static_cast<float>(l.x),
                               static_cast<float>(1.0 / std::max(l.radius, 1e-6)), c.r, c.g, c.b, c.a);
            }
            storePremultipliedChecked(r, g, b, a, img.row(y), W);
        }
    });
}

void spotsOver(RenderContext& ctx, Image& img, std::span<const Spot> spots) {
    const int W = img.width(), H = img.height();
    // Only the rows some spot's square reaches are visited.
    int rowLo = H, rowHi = 0;
    for (const Spot& s : spots) {
        rowLo = std::min(rowLo, static_cast<int>(std::ceil(s.y - s.r1 - 0.5)));
        rowHi = std::max(rowHi, static_cast<int>(std::ceil(s.y + s.r1 - 0.5)));
    }
    rowLo = std::max(rowLo, 0), rowHi = std::min(rowHi, H);
    if (rowLo >= rowHi) return;
    ctx.pool().forRows(rowHi - rowLo, [&](int a0, int a1) {
        for (int y = rowLo + a0; y < rowLo + a1; ++y) {
            u16* row = img.row(y);
            const double cyp = y + 0.5;
            // The spots in their order, so overlapping ones stack as drawn.
            for (const Spot& s : spots) {
                if (cyp < s.y - s.r1 || cyp >= s.y + s.r1) continue;
                const int x0 = std::max(0, static_cast<int>(std::ceil(s.x - s.r1 - 0.5)));
                const int x1 = std::min(W, static_cast<int>(std::ceil(s.x + s.r1 - 0.5)));
                const double span = s.r1 > s.r0 ? s.r1 - s.r0 : 1e-9;
                const double dy2 = (cyp - s.y) * (cyp - s.y);
                for (int x = x0; x < x1; ++x) {
                    const double dx = x + 0.5 - s.x;
                    const double t = std::clamp((std::sqrt(dx * dx + dy2) - s.r0) / span, 0.0, 1.0);
                    // Linear between the premultiplied colours, like the lights.
                    const double op = s.inner.a + (s.outer.a - s.inner.a) * t;
                    if (op <= 0) continue;
                    const double sr = s.inner.r * s.inner.a * (1 - t) + s.outer.r * s.outer.a * t;
                    const double sg = s.inner.g * s.inner.a * (1 - t) + s.outer.g * s.outer.a * t;
                    const double sb = s.inner.b * s.inner.a * (1 - t) + s.outer.b * s.outer.a * t;
                    u16* p = row + 4 * x;
                    const double k = 1 - op;
                    p[0] = static_cast<u16>(std::min(65535.0, sr * 65535.0 + p[0] * k + 0.5));
                    p[1] = static_cast<u16>(std::min(65535.0, sg * 65535.0 + p[1] * k + 0.5));
                    p[2] = static_cast<u16>(std::min(65535.0, sb * 65535.0 + p[2] * k + 0.5));
                    p[3] = static_cast<u16>(std::min(65535.0, op * 65535.0 + p[3] * k + 0.5));
                }
            }
        }
    });
}

// --- bloom ---------------------------------------------------------------------

namespace {

constexpr int kBloomScale = 4;
constexpr int kMaxTaps = 64;

// Gaussian taps of sigma s, 1/65536 fixed point summing to exactly 65536.
int gaussianTaps(double sigma, std::array<u32, 2 * kMaxTaps + 1>& w) {
    const int r = std::clamp(static_cast<int>(std::ceil(3 * sigma)), 1, kMaxTaps);
    double sum = 0;
    std::array<double, 2 * kMaxTaps + 1> g{};
    for (int i = -r; i <= r; ++i) sum += g[static_cast<std::size_t>(i + r)] = std::exp(-0.5 * i * i / (sigma * sigma));
    u32 total = 0;
    for (int i = 0; i <= 2 * r; ++i) total += w[static_cast<std::size_t>(i)] = static_cast<u32>(std::lround(g[static_cast<std::size_t>(i)] / sum * 65536));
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
        const v4u32 sum = __builtin_shufflevector(acc, acc, 0, 1, 2, 3) + __builtin_shufflevector(acc, acc, 4, 5, 6, 7);
        store4(out + 4 * i, min4((sum + 8) >> 4, splat4(65535)));
    }
    for (int i = whole; i < sw; ++i) {
        const int xa = i * kBloomScale, xb = std::min(W, xa + kBloomScale);
        u32 acc[4] = {0, 0, 0, 0};
        for (int y = ya; y < yb; ++y) {
            const u16* p = img.row(y);
            for (int x = xa; x < xb; ++x) {
                for (int c = 0; c < 4; ++c) acc[c] += (static_cast<u32>(p[4 * x + c]) * p[4 * x + c]) >> 16;
            }
        }
        const u32 count = static_cast<u32>((yb - ya) * (xb - xa));
        for (int c = 0; c < 4; ++c) out[4 * i + c] = static_cast<u16>(std::min<u32>(65535, (acc[c] + count / 2) / count));
    }
}
SORVIDA_DISPATCH(downsampleRow, (const Image& img, int j, u16* __restrict out, int sw), (img, j, out, sw))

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
SORVIDA_DISPATCH(blurRowH, (const u16* __restrict padded, u16* __restrict out, int n, const u32* __restrict w, int r),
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
SORVIDA_DISPATCH(blurColumn, (const u16* const* __restrict rows, u16* __restrict out, int n, const u32* __restrict w, int r),
                 (rows, out, n, w, r))

// One row of the glow at full width, screened over the image row p with
// intensity k16 (1/65536). The quarter-size row g (sw pixels) is resampled
// by 4: output x samples g at (x + 0.5) / 4 − 0.5, so inside the row each
// pair g[i], g[i + 1] gives four outputs at the fractions 1/8, 3/8, 5/8 and
// 7/8; the two outermost pixels at each end repeat the edge.
template <int>
SORVIDA_INLINE void upsampleScreenRowBody(const u16* __restrict g, int sw, u16* __restrict p, int W, u32 k16) {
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
            store16(p + 4 * x, screen8(p + 4 * x, (aa * v8u32{7, 7, 7, 7, 5, 5, 5, 5} + bb * v8u32{1, 1, 1, 1, 3, 3, 3, 3} + 4) >> 3),
                    screen8(p + 4 * x + 8, (aa * v8u32{3, 3, 3, 3, 1, 1, 1, 1} + bb * v8u32{5, 5, 5, 5, 7, 7, 7, 7} + 4) >> 3));
        } else {
            for (int k = 0; k < 4; ++k) screen1(x + k, a, a + 4, static_cast<u32>(2 * k + 1));
        }
    }
    const u16* last = g + 4 * (sw - 1);
    for (int x = std::max(0, 4 * (sw - 1) + 2); x < W; ++x) screen1(x, last, last, 0);
}
SORVIDA_DISPATCH(upsampleScreenRow, (const u16* __restrict g, int sw, u16* __restrict p, int W, u32 k16),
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
        auto& s = tRow;
        const auto need = 4 * static_cast<std::size_t>(sw + 2 * r + 1);
        if (s.px.size() < need) s.px.resize(need);
        u16* padded = s.px.data();
        for (int j = j0; j < j1; ++j) {
            u16* in = padded + 4 * r;
            downsampleRow(img, j, in, sw);
            for (int k = 0; k < r; ++k) std::memcpy(padded + 4 * k, in, 4 * sizeof(u16));
            for (int k = 0; k < r; ++k) std::memcpy(padded + 4 * (r + sw + k), in + 4 * (sw - 1), 4 * sizeof(u16));
            blurRowH(padded, small.row(j), sw, w.data(), r);
        }
    });
    ctx.pool().forRows(sh, [&](int j0, int j1) {
        std::array<const u16*, 2 * kMaxTaps + 1> rows;
        for (int j = j0; j < j1; ++j) {
            for (int k = -r; k <= r; ++k) rows[static_cast<std::size_t>(k + r)] = small.row(std::clamp(j + k, 0, sh - 1));
            blurColumn(rows.data(), tmp.row(j), 4 * sw, w.data(), r);
        }
    });
    const u32 k16 = fixedWeight(std::clamp(intensity, 0.0, 1.0));
    ctx.pool().forRows(H, [&](int y0, int y1) {
        auto& s = tRow;
        // One pixel of padding: the last pair's vector reads past the row.
        const auto need = 4 * static_cast<std::size_t>(sw + 1);
        if (s.px.size() < need) s.px.resize(need);
        u16* mixed = s.px.data();
        for (int y = y0; y < y1; ++y) {
            const Tap tv = tapAt((y + 0.5) / kBloomScale - 0.5, sh, true, true);
            mixSpan(tmp.row(tv.i0), tmp.row(tv.i1), tv.w0, tv.w1, mixed, sw);
            upsampleScreenRow(mixed, sw, img.row(y), W, k16);
        }
    });
}

}  // namespace sorvida::fx
