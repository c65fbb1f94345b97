// SPDX-License-Identifier: GPL-3.0-or-later
// Conversions of the frame: to the encoder's 8-bit Y'CbCr 4:2:0, to 8-bit
// RGBA, and from 8-bit RGBA (image_ops.h).

#include <algorithm>
#include <cstring>

#if defined(__x86_64__)
#include <immintrin.h>
#endif

#include "pixels/image_ops.h"
#include "pixels/kernel_math.h"
#include "pixels/rows.h"
#include "pixels/simd.h"

// Vector types stay inside the kernels of this file.
#pragma GCC diagnostic ignored "-Wpsabi"

namespace sorvida {

using namespace kernel;

namespace {

// BT.709, limited range, from 16-bit channels: value = (Σ k·c + bias) >> 20.
constexpr int kShift = 20;
constexpr double kScale = double(1 << kShift) / 65535.0;
constexpr std::int32_t fx(double v) {
    return static_cast<std::int32_t>(v * kScale * 255.0 + (v >= 0 ? 0.5 : -0.5));
}
// Y' = 16 + 219 (0.2126 R + 0.7152 G + 0.0722 B) on the 8-bit scale / 255.
constexpr double kY = 219.0 / 255.0, kC = 224.0 / 255.0;
constexpr std::int32_t kYR = fx(kY * 0.2126), kYG = fx(kY * 0.7152), kYB = fx(kY * 0.0722);
constexpr std::int32_t kUR = fx(kC * -0.2126 / 1.8556), kUG = fx(kC * -0.7152 / 1.8556),
                       kUB = fx(kC * 0.5);
constexpr std::int32_t kVR = fx(kC * 0.5), kVG = fx(kC * -0.7152 / 1.5748),
                       kVB = fx(kC * -0.0722 / 1.5748);
constexpr std::int32_t kYBias = (16 << kShift) + (1 << (kShift - 1));
constexpr std::int32_t kCBias = (128 << kShift) + (1 << (kShift - 1));

inline std::uint8_t sat8(std::int32_t v) {
    v >>= kShift;
    return static_cast<std::uint8_t>(v < 0 ? 0 : (v > 255 ? 255 : v));
}

typedef std::int32_t v8i __attribute__((vector_size(32)));
typedef std::uint8_t v8u8 __attribute__((vector_size(8)));

SORVIDA_INLINE void store8Bytes(std::uint8_t* out, v8i v) {
    v >>= kShift;
    v = v < 0 ? 0 : v;
    v = v > 255 ? 255 : v;
    const v8u8 n = __builtin_convertvector(v, v8u8);
    std::memcpy(out, &n, sizeof n);
}

// A plain loop: the compiler vectorises it better than explicit shuffles.
template <int>
SORVIDA_INLINE void lumaRowBody(const u16* __restrict p, std::uint8_t* __restrict y, int W) {
    for (int x = 0; x < W; ++x) {
        std::int32_t r = p[4 * x], g = p[4 * x + 1], b = p[4 * x + 2];
        y[x] = sat8(kYR * r + kYG * g + kYB * b + kYBias);
    }
}
SORVIDA_KERNEL_BUILDS(lumaRow, (const u16* __restrict p, std::uint8_t* __restrict y, int W),
                      (p, y, W))

// Sixteen whole columns of two rows from column 2·cx on, as channels: lo
// and hi are columns 0–7 and 8–15, of the top row (0) and the next (1).
struct Columns16 {
    simd::v8u32 rLo0, gLo0, bLo0, rHi0, gHi0, bHi0, rLo1, gLo1, bLo1, rHi1, gHi1, bHi1;
    SORVIDA_INLINE Columns16(const u16* p0, const u16* p1, int cx) {
        simd::v8u32 a;
        simd::deinterleave8(p0 + 8 * cx, rLo0, gLo0, bLo0, a);
        simd::deinterleave8(p0 + 8 * cx + 32, rHi0, gHi0, bHi0, a);
        simd::deinterleave8(p1 + 8 * cx, rLo1, gLo1, bLo1, a);
        simd::deinterleave8(p1 + 8 * cx + 32, rHi1, gHi1, bHi1, a);
    }
};

// The eight chroma pixels of the columns: each the mean of its 2 × 2 block.
SORVIDA_INLINE void chroma8(const Columns16& c, std::uint8_t* u, std::uint8_t* v) {
    // Sum of each 2 × 2 block: columns paired, then the two rows.
    auto block = [](simd::v8u32 lo0, simd::v8u32 hi0, simd::v8u32 lo1, simd::v8u32 hi1) {
        const simd::v8u32 top = __builtin_shufflevector(lo0, hi0, 0, 2, 4, 6, 8, 10, 12, 14) +
                                __builtin_shufflevector(lo0, hi0, 1, 3, 5, 7, 9, 11, 13, 15);
        const simd::v8u32 bot = __builtin_shufflevector(lo1, hi1, 0, 2, 4, 6, 8, 10, 12, 14) +
                                __builtin_shufflevector(lo1, hi1, 1, 3, 5, 7, 9, 11, 13, 15);
        return __builtin_convertvector((top + bot + 2) >> 2, v8i);
    };
    const v8i r = block(c.rLo0, c.rHi0, c.rLo1, c.rHi1);
    const v8i g = block(c.gLo0, c.gHi0, c.gLo1, c.gHi1);
    const v8i b = block(c.bLo0, c.bHi0, c.bLo1, c.bHi1);
    store8Bytes(u, kUR * r + kUG * g + kUB * b + kCBias);
    store8Bytes(v, kVR * r + kVG * g + kVB * b + kCBias);
}

// Eight luma pixels.
SORVIDA_INLINE void luma8(simd::v8u32 r, simd::v8u32 g, simd::v8u32 b, std::uint8_t* y) {
    store8Bytes(y, kYR * __builtin_convertvector(r, v8i) + kYG * __builtin_convertvector(g, v8i) +
                       kYB * __builtin_convertvector(b, v8i) + kYBias);
}

template <int>
SORVIDA_INLINE void chromaRowBody(const u16* __restrict p0, const u16* __restrict p1,
                                  std::uint8_t* __restrict u, std::uint8_t* __restrict v, int W) {
    const int CW = (W + 1) / 2;
    int cx = 0;
    // Eight chroma pixels from 16 whole columns of both rows per step.
    for (; 2 * cx + 16 <= W; cx += 8) chroma8(Columns16(p0, p1, cx), u + cx, v + cx);
    for (; cx < CW; ++cx) {
        int xa = 2 * cx, xb = std::min(2 * cx + 1, W - 1);
        // Sum of four 16-bit values fits; divide by 4 after weighting.
        std::int32_t r = (p0[4 * xa] + p0[4 * xb] + p1[4 * xa] + p1[4 * xb] + 2) >> 2;
        std::int32_t g =
            (p0[4 * xa + 1] + p0[4 * xb + 1] + p1[4 * xa + 1] + p1[4 * xb + 1] + 2) >> 2;
        std::int32_t b =
            (p0[4 * xa + 2] + p0[4 * xb + 2] + p1[4 * xa + 2] + p1[4 * xb + 2] + 2) >> 2;
        u[cx] = sat8(kUR * r + kUG * g + kUB * b + kCBias);
        v[cx] = sat8(kVR * r + kVG * g + kVB * b + kCBias);
    }
}
SORVIDA_KERNEL_BUILDS(chromaRow,
                      (const u16* __restrict p0, const u16* __restrict p1,
                       std::uint8_t* __restrict u, std::uint8_t* __restrict v, int W),
                      (p0, p1, u, v, W))

// The columns of a row pair from chroma column cx on, as the row kernels
// make them (what a vector loop leaves over).
SORVIDA_INLINE void yuvRowPairTail(const u16* __restrict p0, const u16* __restrict p1,
                                   std::uint8_t* __restrict y0, std::uint8_t* __restrict y1,
                                   std::uint8_t* __restrict u, std::uint8_t* __restrict v, int W,
                                   int cx) {
    const int x0 = 2 * cx;
    if (x0 < W) {
        lumaRowBody<0>(p0 + 4 * x0, y0 + x0, W - x0);
        lumaRowBody<0>(p1 + 4 * x0, y1 + x0, W - x0);
        chromaRowBody<0>(p0 + 4 * x0, p1 + 4 * x0, u + cx, v + cx, W - x0);
    }
}

// Two rows at once, luma and chroma from one reading of each: what lumaRow
// of each row and chromaRow of the pair make (the same integer arithmetic).
template <int>
SORVIDA_INLINE void yuvRowPairBody(const u16* __restrict p0, const u16* __restrict p1,
                                   std::uint8_t* __restrict y0, std::uint8_t* __restrict y1,
                                   std::uint8_t* __restrict u, std::uint8_t* __restrict v, int W) {
    int cx = 0;
    for (; 2 * cx + 16 <= W; cx += 8) {
        const Columns16 c(p0, p1, cx);
        luma8(c.rLo0, c.gLo0, c.bLo0, y0 + 2 * cx), luma8(c.rHi0, c.gHi0, c.bHi0, y0 + 2 * cx + 8);
        luma8(c.rLo1, c.gLo1, c.bLo1, y1 + 2 * cx), luma8(c.rHi1, c.gHi1, c.bHi1, y1 + 2 * cx + 8);
        chroma8(c, u + cx, v + cx);
    }
    yuvRowPairTail(p0, p1, y0, y1, u, v, W, cx);
}

#if SORVIDA_HAVE_AVX2_BUILD
// The same integers as yuvRowPairBody, from 16-bit multiply-adds. Channels
// go in offset by −32768 so they are signed 16-bit; the offset's share of the
// weighted sum is a constant folded into the bias. The chroma mean of a block
// is offset the same way, so it feeds the multiply-add without a round trip.
static_assert(kYR < 32768 && kYG < 32768 && kYB < 32768 && kUB < 32768 && kVR < 32768 &&
              kUR >= -32768 && kUG >= -32768 && kVG >= -32768 && kVB >= -32768);
constexpr std::int32_t kYBiasOffset = kYBias + 32768 * (kYR + kYG + kYB);
constexpr std::int32_t kUBiasOffset = kCBias + 32768 * (kUR + kUG + kUB);
constexpr std::int32_t kVBiasOffset = kCBias + 32768 * (kVR + kVG + kVB);

// Multiply-add weights for r, g, b (alpha weighs 0) of every pixel.
SORVIDA_AVX2 SORVIDA_INLINE __m256i pixelWeights(std::int32_t r, std::int32_t g, std::int32_t b) {
    const auto R = static_cast<short>(r), G = static_cast<short>(g), B = static_cast<short>(b);
    return _mm256_setr_epi16(R, G, B, 0, R, G, B, 0, R, G, B, 0, R, G, B, 0);
}
// Within each half: 16-bit words 0 4 1 5 2 6 3 7, which puts a pixel pair's
// like channels side by side and restores the order of packed luma.
SORVIDA_AVX2 SORVIDA_INLINE __m256i pairUp(__m256i v) {
    const __m256i order = _mm256_setr_epi8(0, 1, 8, 9, 2, 3, 10, 11, 4, 5, 12, 13, 6, 7, 14, 15, 0,
                                           1, 8, 9, 2, 3, 10, 11, 4, 5, 12, 13, 6, 7, 14, 15);
    return _mm256_shuffle_epi8(v, order);
}
// Four pixels, channels offset.
SORVIDA_AVX2 SORVIDA_INLINE __m256i loadOffset(const u16* p) {
    return _mm256_xor_si256(_mm256_loadu_si256(reinterpret_cast<const __m256i*>(p)),
                            _mm256_set1_epi16(static_cast<short>(0x8000)));
}
// (Σ k·c over two registers of weighted pairs + bias) >> kShift: the values
// of a's pixels 0 1, b's 0 1 | a's 2 3, b's 2 3.
SORVIDA_AVX2 SORVIDA_INLINE __m256i weighed(__m256i a, __m256i b, __m256i k, std::int32_t bias) {
    const __m256i s = _mm256_hadd_epi32(_mm256_madd_epi16(a, k), _mm256_madd_epi16(b, k));
    return _mm256_srai_epi32(_mm256_add_epi32(s, _mm256_set1_epi32(bias)), kShift);
}
// Sixteen luma values of one row as words: pixels 0 1 4 5 8 9 12 13 in the
// low half, 2 3 6 7 10 11 14 15 in the high one.
SORVIDA_AVX2 SORVIDA_INLINE __m256i luma16(const __m256i* q) {
    const __m256i k = pixelWeights(kYR, kYG, kYB);
    return _mm256_packs_epi32(weighed(q[0], q[1], k, kYBiasOffset),
                              weighed(q[2], q[3], k, kYBiasOffset));
}
// The rounded means of the two 2 × 2 blocks of four columns (top t, bottom
// d), RGBA, offset: the sum of four offset channels is the sum less
// 4 · 32768, so its rounded quarter is the mean less exactly 32768.
SORVIDA_AVX2 SORVIDA_INLINE __m256i blockMeans(__m256i t, __m256i d) {
    const __m256i ones = _mm256_set1_epi16(1);
    const __m256i s =
        _mm256_add_epi32(_mm256_madd_epi16(pairUp(t), ones), _mm256_madd_epi16(pairUp(d), ones));
    return _mm256_srai_epi32(_mm256_add_epi32(s, _mm256_set1_epi32(2)), 2);
}

SORVIDA_AVX2 __attribute__((noinline)) void yuvRowPairAvx2(
    const u16* __restrict p0, const u16* __restrict p1, std::uint8_t* __restrict y0,
    std::uint8_t* __restrict y1, std::uint8_t* __restrict u, std::uint8_t* __restrict v, int W) {
    int cx = 0;
    for (; 2 * cx + 16 <= W; cx += 8) {
        __m256i t[4], d[4];
        for (int i = 0; i < 4; ++i) {
            t[i] = loadOffset(p0 + 8 * cx + 16 * i), d[i] = loadOffset(p1 + 8 * cx + 16 * i);
        }
        // Both rows' luma saturated to bytes, then put back in order.
        __m256i ys = _mm256_packus_epi16(luma16(t), luma16(d));
        ys = pairUp(_mm256_permute4x64_epi64(ys, 0xD8));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(y0 + 2 * cx), _mm256_castsi256_si128(ys));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(y1 + 2 * cx), _mm256_extracti128_si256(ys, 1));

        // Blocks 0 2 | 1 3 and 4 6 | 5 7 as words.
        const __m256i b0 = _mm256_packs_epi32(blockMeans(t[0], d[0]), blockMeans(t[1], d[1]));
        const __m256i b1 = _mm256_packs_epi32(blockMeans(t[2], d[2]), blockMeans(t[3], d[3]));
        // U 0 2 4 6, V 0 2 4 6 | U 1 3 5 7, V 1 3 5 7 as bytes; the halves
        // interleaved put them in order.
        const __m256i uv = _mm256_packus_epi16(
            _mm256_packs_epi32(weighed(b0, b1, pixelWeights(kUR, kUG, kUB), kUBiasOffset),
                               weighed(b0, b1, pixelWeights(kVR, kVG, kVB), kVBiasOffset)),
            _mm256_setzero_si256());
        const __m128i both =
            _mm_unpacklo_epi8(_mm256_castsi256_si128(uv), _mm256_extracti128_si256(uv, 1));
        _mm_storel_epi64(reinterpret_cast<__m128i*>(u + cx), both);
        _mm_storel_epi64(reinterpret_cast<__m128i*>(v + cx), _mm_unpackhi_epi64(both, both));
    }
    yuvRowPairTail(p0, p1, y0, y1, u, v, W, cx);
}
#endif

SORVIDA_KERNEL_BASE_BUILD(yuvRowPair,
                          (const u16* __restrict p0, const u16* __restrict p1,
                           std::uint8_t* __restrict y0, std::uint8_t* __restrict y1,
                           std::uint8_t* __restrict u, std::uint8_t* __restrict v, int W),
                          (p0, p1, y0, y1, u, v, W))

}  // namespace

void convertToYuv420(RenderContext& ctx, const Image& frame, std::uint8_t* y, int yStride,
                     std::uint8_t* u, int uStride, std::uint8_t* v, int vStride) {
    convertRowsToYuv420(ctx, PictureRows(frame), {}, y, yStride, u, uStride, v, vStride);
}

void convertRowsToYuv420(RenderContext& ctx, const RowSource& source, const RowStep& finish,
                         std::uint8_t* y, int yStride, std::uint8_t* u, int uStride,
                         std::uint8_t* v, int vStride) {
    const int W = source.width(), H = source.height();
    const int CH = (H + 1) / 2;
    const std::size_t bytes = static_cast<std::size_t>(W) * 4 * sizeof(u16);
    // One job per chroma row: it owns luma rows 2j and 2j + 1 (top-down),
    // made, finished and converted while they are in the cache.
    ctx.pool().forRows(CH, [&](int j0, int j1) {
        const ScratchRow s0(W), s1(W);
        auto made = [&](int fy, u16* buf) {
            const u16* p = source.row(fy, buf);
            if (!finish) return p;
            if (p != buf) std::memcpy(buf, p, bytes);
            finish(buf, fy);
            return static_cast<const u16*>(buf);
        };
        for (int j = j0; j < j1; ++j) {
            const int top = 2 * j, next = std::min(2 * j + 1, H - 1);
            const u16* p0 = made(H - 1 - top, s0.data());
            const u16* p1 = next != top ? made(H - 1 - next, s1.data()) : p0;
            std::uint8_t* uj = u + static_cast<std::ptrdiff_t>(j) * uStride;
            std::uint8_t* vj = v + static_cast<std::ptrdiff_t>(j) * vStride;
            std::uint8_t* y0 = y + static_cast<std::ptrdiff_t>(top) * yStride;
            if (next != top) {
                kernel::kernels().yuvRowPair(
                    p0, p1, y0, y + static_cast<std::ptrdiff_t>(next) * yStride, uj, vj, W);
            } else {
                kernel::kernels().lumaRow(p0, y0, W);
                kernel::kernels().chromaRow(p0, p1, uj, vj, W);
            }
        }
    });
}

void convertToRgba8(RenderContext& ctx, const Image& img, Bitmap& out) {
    const int W = img.width(), H = img.height();
    out.width = W;
    out.height = H;
    out.rgba.resize(static_cast<std::size_t>(W) * static_cast<std::size_t>(H) * 4);
    ctx.pool().forRows(H, [&](int y0, int y1) {
        for (int j = y0; j < y1; ++j) {
            const u16* p = img.row(H - 1 - j);
            std::uint8_t* o =
                out.rgba.data() + static_cast<std::size_t>(j) * static_cast<std::size_t>(W) * 4;
            for (int x = 0; x < W; ++x, p += 4, o += 4) {
                u32 a = p[3];
                if (a == 0) {
                    o[0] = o[1] = o[2] = o[3] = 0;
                    continue;
                }
                for (int c = 0; c < 3; ++c) {
                    u32 s = (std::min<u32>(p[c], a) * 255u * 2 + a) / (2 * a);
                    o[c] = static_cast<std::uint8_t>(s);
                }
                o[3] = static_cast<std::uint8_t>((a * 255u + 32767) / 65535);
            }
        }
    });
}

void imageFromRgba8(const std::uint8_t* data, int width, int height, std::ptrdiff_t stride,
                    bool premultiplied, Image& out) {
    out.reshape(width, height);
    for (int j = 0; j < height; ++j) {
        const std::uint8_t* s = data + static_cast<std::ptrdiff_t>(j) * stride;
        u16* d = out.row(height - 1 - j);
        for (int x = 0; x < width; ++x, s += 4, d += 4) {
            u32 a = s[3];
            if (premultiplied) {
                for (int c = 0; c < 3; ++c) d[c] = static_cast<u16>(std::min<u32>(s[c], a) * 257);
            } else {
                for (int c = 0; c < 3; ++c)
                    d[c] = static_cast<u16>((s[c] * a * 65535u + 32512) / 65025);
            }
            d[3] = static_cast<u16>(a * 257);
        }
    }
}

}  // namespace sorvida

// This file's kernels in both builds, for the kernel table.
void sorvida::kernel::detail::fillConvertKernels(KernelTable& base, KernelTable& avx2) {
    base.lumaRow = sorvida::lumaRowBase;
    avx2.lumaRow = sorvida::lumaRowAvx2;
    base.chromaRow = sorvida::chromaRowBase;
    avx2.chromaRow = sorvida::chromaRowAvx2;
    base.yuvRowPair = sorvida::yuvRowPairBase;
#if SORVIDA_HAVE_AVX2_BUILD
    avx2.yuvRowPair = sorvida::yuvRowPairAvx2;
#else
    avx2.yuvRowPair = sorvida::yuvRowPairBase;
#endif
}
