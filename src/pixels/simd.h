// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The vector helpers of the per-frame kernels (GCC vector types). The choice
// between the kernels' two builds and the scalar fixed-point helpers are in
// kernel_math.h, which this includes.
//
// Only the kernel files include this (their vector types must not cross an
// ABI boundary between the two builds).

#include <cstdint>
#include <cstring>

#include "pixels/kernel_math.h"

// The helpers pass 256-bit vectors by value; they are always inlined, so the
// ABI note GCC gives for the baseline build does not apply.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wpsabi"

namespace sorvida::simd {

using u16 = std::uint16_t;
using u32 = std::uint32_t;
typedef u16 v8u16 __attribute__((vector_size(16)));
typedef u32 v4u32 __attribute__((vector_size(16)));
typedef u32 v8u32 __attribute__((vector_size(32)));

// Zero extension written as an interleave with zeros: GCC turns it into one
// pmovzxwd from memory, where a conversion becomes several instructions.
typedef u16 v4u16 __attribute__((vector_size(8)));
typedef u16 v16u16 __attribute__((vector_size(32)));
SORVIDA_INLINE v8u32 load8(const u16* p) {
    v8u16 v;
    std::memcpy(&v, p, sizeof v);
    const v16u16 e =
        __builtin_shufflevector(v, v8u16{}, 0, 8, 1, 8, 2, 8, 3, 8, 4, 8, 5, 8, 6, 8, 7, 8);
    v8u32 r;
    std::memcpy(&r, &e, sizeof r);
    return r;
}
// Eight 8-bit channels, zero-extended: to 16 bits, then interleaved with
// zeros as above (a conversion straight to 32 bits goes byte by byte through
// scalar registers).
typedef std::uint8_t v8u8 __attribute__((vector_size(8)));
SORVIDA_INLINE v8u32 load8(const std::uint8_t* p) {
    v8u8 v;
    std::memcpy(&v, p, sizeof v);
    const v8u16 w = __builtin_convertvector(v, v8u16);
    const v16u16 e =
        __builtin_shufflevector(w, v8u16{}, 0, 8, 1, 8, 2, 8, 3, 8, 4, 8, 5, 8, 6, 8, 7, 8);
    v8u32 r;
    std::memcpy(&r, &e, sizeof r);
    return r;
}
SORVIDA_INLINE v4u32 load4(const u16* p) {
    v4u16 v;
    std::memcpy(&v, p, sizeof v);
    const v8u16 e = __builtin_shufflevector(v, v4u16{}, 0, 4, 1, 4, 2, 4, 3, 4);
    v4u32 r;
    std::memcpy(&r, &e, sizeof r);
    return r;
}
// Float lanes, and the conversions to and from them through int (a
// conversion from or to unsigned is not vectorised); the values must fit in
// an int.
typedef float v8f __attribute__((vector_size(32)));
typedef std::int32_t v8i __attribute__((vector_size(32)));
SORVIDA_INLINE v8f toFloat8(v8u32 v) {
    return __builtin_convertvector(__builtin_convertvector(v, v8i), v8f);
}
SORVIDA_INLINE v8u32 fromFloat8(v8f v) {
    return __builtin_convertvector(__builtin_convertvector(v, v8i), v8u32);
}

// Stores lanes that hold at most 65535.
SORVIDA_INLINE void store8(u16* p, v8u32 v) {
    const v8u16 n = __builtin_convertvector(v, v8u16);
    std::memcpy(p, &n, sizeof n);
}
// Two vectors of lanes that hold at most 65535, stored as 16 channels.
SORVIDA_INLINE void store16(u16* p, v8u32 a, v8u32 b) {
    v16u16 ea, eb;
    std::memcpy(&ea, &a, sizeof ea);
    std::memcpy(&eb, &b, sizeof eb);
    const v16u16 n =
        __builtin_shufflevector(ea, eb, 0, 2, 4, 6, 8, 10, 12, 14, 16, 18, 20, 22, 24, 26, 28, 30);
    std::memcpy(p, &n, sizeof n);
}
SORVIDA_INLINE void store4(u16* p, v4u32 v) {
    v8u16 e;
    std::memcpy(&e, &v, sizeof e);
    const v4u16 n = __builtin_shufflevector(e, e, 0, 2, 4, 6);
    std::memcpy(p, &n, sizeof n);
}
SORVIDA_INLINE v8u32 splat8(u32 v) { return v8u32{v, v, v, v, v, v, v, v}; }
SORVIDA_INLINE v4u32 splat4(u32 v) { return v4u32{v, v, v, v}; }
SORVIDA_INLINE v8u32 min8(v8u32 a, v8u32 b) { return a < b ? a : b; }
SORVIDA_INLINE v4u32 min4(v4u32 a, v4u32 b) { return a < b ? a : b; }

// Rounded t / 65535, for t < 65535² + 32768, lane by lane.
SORVIDA_INLINE v8u32 div65535(v8u32 t) {
    t += 32768;
    return (t + (t >> 16)) >> 16;
}
SORVIDA_INLINE v4u32 div65535(v4u32 t) {
    t += 32768;
    return (t + (t >> 16)) >> 16;
}

// Two premultiplied pixels (8 lanes) put over two destination pixels:
// s + d·(65535 − s.alpha) / 65535, capped at 65535.
SORVIDA_INLINE v8u32 over8(v8u32 s, v8u32 d) {
    const v8u32 k = 65535 - __builtin_shufflevector(s, s, 3, 3, 3, 3, 7, 7, 7, 7);
    return min8(s + div65535(d * k), splat8(65535));
}
SORVIDA_INLINE v4u32 over4(v4u32 s, v4u32 d) {
    const v4u32 k = 65535 - __builtin_shufflevector(s, s, 3, 3, 3, 3);
    return min4(s + div65535(d * k), splat4(65535));
}

// Eight interleaved pixels into planes (r, g, b, a lanes), as u32.
SORVIDA_INLINE void deinterleave8(const u16* p, v8u32& R, v8u32& G, v8u32& B, v8u32& A) {
    const v8u32 p0 = load8(p), p1 = load8(p + 8), p2 = load8(p + 16), p3 = load8(p + 24);
    const v8u32 rb01 = __builtin_shufflevector(p0, p1, 0, 4, 8, 12, 2, 6, 10, 14);
    const v8u32 ga01 = __builtin_shufflevector(p0, p1, 1, 5, 9, 13, 3, 7, 11, 15);
    const v8u32 rb23 = __builtin_shufflevector(p2, p3, 0, 4, 8, 12, 2, 6, 10, 14);
    const v8u32 ga23 = __builtin_shufflevector(p2, p3, 1, 5, 9, 13, 3, 7, 11, 15);
    R = __builtin_shufflevector(rb01, rb23, 0, 1, 2, 3, 8, 9, 10, 11);
    B = __builtin_shufflevector(rb01, rb23, 4, 5, 6, 7, 12, 13, 14, 15);
    G = __builtin_shufflevector(ga01, ga23, 0, 1, 2, 3, 8, 9, 10, 11);
    A = __builtin_shufflevector(ga01, ga23, 4, 5, 6, 7, 12, 13, 14, 15);
}

// Planes (each lane at most 65535) back into eight interleaved pixels.
SORVIDA_INLINE void interleave8(u16* p, v8u32 R, v8u32 G, v8u32 B, v8u32 A) {
    const v8u32 rgLo = __builtin_shufflevector(R, G, 0, 8, 1, 9, 2, 10, 3, 11);
    const v8u32 rgHi = __builtin_shufflevector(R, G, 4, 12, 5, 13, 6, 14, 7, 15);
    const v8u32 baLo = __builtin_shufflevector(B, A, 0, 8, 1, 9, 2, 10, 3, 11);
    const v8u32 baHi = __builtin_shufflevector(B, A, 4, 12, 5, 13, 6, 14, 7, 15);
    store8(p, __builtin_shufflevector(rgLo, baLo, 0, 1, 8, 9, 2, 3, 10, 11));
    store8(p + 8, __builtin_shufflevector(rgLo, baLo, 4, 5, 12, 13, 6, 7, 14, 15));
    store8(p + 16, __builtin_shufflevector(rgHi, baHi, 0, 1, 8, 9, 2, 3, 10, 11));
    store8(p + 24, __builtin_shufflevector(rgHi, baHi, 4, 5, 12, 13, 6, 7, 14, 15));
}

}  // namespace sorvida::simd

#pragma GCC diagnostic pop
