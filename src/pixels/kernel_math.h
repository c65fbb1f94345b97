// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// What every kernel file shares: the choice between the kernels' two builds,
// and the fixed-point arithmetic they all do the same way (the sampling tap,
// the rounded division by 65535, weights and fades in 1/65536, clamps).
//
// Fixed-point conventions: channels are 16-bit (kOne = 65535); resampling
// weights and fades are 16-bit fractions of 65536, so a weighted pair of
// channels fits in 32 bits unsigned with room for rounding.
//
// Nothing here has a vector type: the vector helpers are in simd.h.

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstdint>

#include "pixels/image_ops.h"
#include "pixels/kernel_table.h"

// --- the two builds -----------------------------------------------------------
//
// Each hot kernel is written once, with GCC vector types, as an always-inline
// body, and instantiated twice: for the distribution's baseline (SSE2) and
// for AVX2, which most machines have but the baseline does not assume. The
// AVX2 build is used when the processor has it. Both builds compute exactly
// the same numbers; tests run both against plain scalar oracles.
//
// A few kernels have an AVX2 form of their own, written with intrinsics,
// where the vector types cannot say what makes them fast (16-bit
// multiply-adds and high-half products, whole-register shuffles); it is
// declared under SORVIDA_HAVE_AVX2_BUILD beside the portable body, which
// stays the baseline build and the reference the tests hold it to, and it
// computes the same integers.

#if defined(__x86_64__) && defined(__GNUC__) && !defined(__clang__)
#define SORVIDA_HAVE_AVX2_BUILD 1
#define SORVIDA_AVX2 __attribute__((target("avx2")))
#else
#define SORVIDA_HAVE_AVX2_BUILD 0
#define SORVIDA_AVX2
#endif
#define SORVIDA_INLINE inline __attribute__((always_inline))

// Instantiates `name##Body` (a template on a dummy int) for both builds, as
// `name##Base` and `name##Avx2`: functions of their own, which the kernel
// table (kernel_table.h) holds; a kernel file fills in its entries.
#define SORVIDA_KERNEL_BUILDS(name, params, args)                                         \
    SORVIDA_AVX2 __attribute__((noinline)) void name##Avx2 params { name##Body<1> args; } \
    __attribute__((noinline)) void name##Base params { name##Body<0> args; }

// The baseline build alone, for a kernel with an AVX2 form of its own,
// `name##Avx2`, declared beside it under SORVIDA_HAVE_AVX2_BUILD.
#define SORVIDA_KERNEL_BASE_BUILD(name, params, args) \
    __attribute__((noinline)) void name##Base params { name##Body<0> args; }

namespace sorvida::simd {

// Rounded t / 65535, for t < 65535² + 32768 (vector forms in simd.h).
SORVIDA_INLINE std::uint32_t div65535(std::uint32_t t) {
    t += 32768;
    return (t + (t >> 16)) >> 16;
}

}  // namespace sorvida::simd

namespace sorvida::kernel {

using u8 = std::uint8_t;
using u16 = std::uint16_t;
using u32 = std::uint32_t;

using simd::div65535;

// A fraction 0 … 1 in 1/65536, rounded (values outside are clamped).
inline u32 fixedWeight(double f) {
    return static_cast<u32>(std::clamp(std::lround(f * 65536.0), 0L, 65536L));
}
// An opacity in 1/65536, clamped to 0 … 1 first (65536: opaque).
inline u32 alphaFixed(float alpha) {
    alpha = std::clamp(alpha, 0.0f, 1.0f);
    return static_cast<u32>(std::lround(alpha * 65536.0f));
}

// Branch-free clamps (std::clamp returns a reference and keeps NaN rules
// that stop the compiler from vectorising).
SORVIDA_INLINE float clampTo(float v, float lo, float hi) {
    v = v > lo ? v : lo;
    return v < hi ? v : hi;
}
SORVIDA_INLINE float clamp01(float v) { return clampTo(v, 0.0f, 1.0f); }
// A straight 0 … 1 value as a channel, rounded.
inline u16 toU16(float v) {
    v = v < 0 ? 0 : (v > 1 ? 1 : v);
    return static_cast<u16>(v * kOneF + 0.5f);
}

// One resampling tap pair along an axis: value = (s[i0]·w0 + s[i1]·w1) >> 16.
// A tap outside a transparent source has weight 0 (and a harmless index);
// outside a clamped one it repeats the edge pixel.
struct Tap {
    std::int32_t i0, i1;
    u32 w0, w1;
};
// The taps at index coordinate s (pixel centres at integers) of an axis of
// n pixels.
inline Tap tapAt(double s, int n, Edge edge) {
    double f = std::floor(s);
    const double frac = s - f;
    // Positions far outside must not overflow the integer conversion.
    f = std::clamp(f, -4.0, static_cast<double>(n) + 4.0);
    int i0 = static_cast<int>(f);
    int i1 = i0 + 1;
    u32 w1 = static_cast<u32>(std::lround(frac * 65536.0));
    u32 w0 = 65536 - w1;
    if (edge == Edge::transparent) {
        if (i0 < 0 || i0 >= n) w0 = 0;
        if (i1 < 0 || i1 >= n) w1 = 0;
    }
    i0 = std::clamp(i0, 0, n - 1);
    i1 = std::clamp(i1, 0, n - 1);
    return {i0, i1, w0, w1};
}

// Stores one pixel (4 channels, each ≤ 65535) into d, faded by alpha16, as
// `blend` says.
inline void putPixel(u16* d, u32 r, u32 g, u32 b, u32 a, u32 alpha16, Blend blend) {
    if (alpha16 != 65536) {
        r = (r * alpha16 + 32768) >> 16;
        g = (g * alpha16 + 32768) >> 16;
        b = (b * alpha16 + 32768) >> 16;
        a = (a * alpha16 + 32768) >> 16;
    }
    if (blend == Blend::replace) {
        d[0] = static_cast<u16>(r), d[1] = static_cast<u16>(g), d[2] = static_cast<u16>(b),
        d[3] = static_cast<u16>(a);
        return;
    }
    if (a == 0) {
        return;
    }
    u32 k = 65535 - a;
    d[0] = static_cast<u16>(std::min<u32>(65535, r + div65535(d[0] * k)));
    d[1] = static_cast<u16>(std::min<u32>(65535, g + div65535(d[1] * k)));
    d[2] = static_cast<u16>(std::min<u32>(65535, b + div65535(d[2] * k)));
    d[3] = static_cast<u16>(std::min<u32>(65535, a + div65535(d[3] * k)));
}

}  // namespace sorvida::kernel
