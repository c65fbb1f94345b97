// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The per-CPU kernel table: every hot kernel of the two builds (see
// kernel_math.h) as a function pointer, in one table per build, filled once
// at first use. The table of the build the processor allows is chosen then,
// from its features: a kernel call is a load and an indirect call, with no
// test of the processor on the way.

#include <array>
#include <atomic>
#include <cstdint>

#include "pixels/image_ops.h"

namespace sorvida::kernel {

using u8 = std::uint8_t;
using u16 = std::uint16_t;
using u32 = std::uint32_t;

struct KernelTable {
    // bloom_kernels.cpp
    void (*downsampleRow)(const Image& img, int j, u16* out, int sw) = nullptr;
    void (*blurRowH)(const u16* padded, u16* out, int n, const u32* w, int r) = nullptr;
    void (*blurColumn)(const u16* const* rows, u16* out, int n, const u32* w, int r) = nullptr;
    void (*upsampleScreenRow)(const u16* g, int sw, u16* p, int W, u32 k16) = nullptr;
    // composite_kernels.cpp
    void (*overRow)(const u16* top, const u16* bottom, u16* out, int n, u32 alpha16) = nullptr;
    void (*mixRows)(const u16* r0, const u16* r1, u32 w0, u32 w1, u16* out, int n) = nullptr;
    // convert_kernels.cpp
    void (*lumaRow)(const u16* p, std::uint8_t* y, int W) = nullptr;
    void (*chromaRow)(const u16* p0, const u16* p1, std::uint8_t* u, std::uint8_t* v,
                      int W) = nullptr;
    void (*yuvRowPair)(const u16* p0, const u16* p1, std::uint8_t* y0, std::uint8_t* y1,
                       std::uint8_t* u, std::uint8_t* v, int W) = nullptr;
    // glitch_kernels.cpp
    void (*splitRow)(const u16* rowR, const u16* rowG, const u16* rowB0, const u16* rowB1, u32 bw0,
                     u32 bw1, const int* rx, const u32* rw, const int* bx, const u32* bwx,
                     const u32* rwv, const u32* bwv, u16* out, int W) = nullptr;
    // light_kernels.cpp
    void (*screenLightRow)(float* r, float* g, float* b, float* a, int n, float dy2, float cx,
                           float invRadius, float cr, float cg, float cb, float ca) = nullptr;
    void (*loadPremultiplied)(const u16* p, float* r, float* g, float* b, float* a,
                              int n) = nullptr;
    void (*storePremultipliedChecked)(const float* r, const float* g, const float* b,
                                      const float* a, u16* p, int n) = nullptr;
    // look_kernels.cpp
    void (*loadStraight)(const u16* p, float* r, float* g, float* b, float* a, int n) = nullptr;
    void (*storePremultiplied)(const float* r, const float* g, const float* b, const float* a,
                               u16* p, int n) = nullptr;
    void (*addRow)(float* v, float k, int n) = nullptr;
    void (*vignetteFactors)(float* out, int x0, int x1, float dy2, float cx, float r0,
                            float invSpan, float k) = nullptr;
    void (*scaleRow)(float* r, float* g, float* b, const float* f, int n) = nullptr;
    void (*grainRow)(float* r, float* g, float* b, const u8* grey, const u8* alpha, float amount,
                     int n) = nullptr;
    void (*colorControlsOnRow)(const ColorControls& cc, u16* row, int width) = nullptr;
    // Each colour look's chain of steps, by fx::Look (none: nothing).
    std::array<void (*)(float* r, float* g, float* b, int n), 7> lookRow{};
    // transition_kernels.cpp
    void (*flashChannels)(const u16* base, u16* out, int n, u32 a16) = nullptr;
    void (*maskRow)(const u16* from, const u16* to, const u32* m, u16* out, int W) = nullptr;
    void (*shiftedSpan)(const u16* f0, const u16* f1, u32 fw0, u32 fw1, const u16* t0,
                        const u16* t1, u32 tw0, u32 tw1, u16* out, int n) = nullptr;
    void (*stripRowSample)(const u16* from, const u16* to, int W, double shift, int x0, int n,
                           u16* window, u16* buf) = nullptr;
    void (*prefixSums)(const u16* buf, u32* sums, int n) = nullptr;
    void (*boxRow)(const u16* buf, const u32* sums, int ext, int W, int n, float f,
                   u16* out) = nullptr;
    // warp_kernels.cpp
    void (*blendRows)(const u16* r0, const u16* r1, u32 w0, u32 w1, u16* tmp, int c0,
                      int c1) = nullptr;
    void (*blendRows8)(const std::uint8_t* r0, const std::uint8_t* r1, u32 w0, u32 w1, u16* tmp,
                       int c0, int c1) = nullptr;
    void (*warpFixedRow16)(const Image& src, Edge edge, const u16* under, u16* out, int x0, int x1,
                           std::int64_t sx, std::int64_t sy, std::int64_t dx, std::int64_t dy,
                           u32 alpha16, Blend blend) = nullptr;
    void (*warpFixedRow8)(const Image8& src, Edge edge, const u16* under, u16* out, int x0, int x1,
                          std::int64_t sx, std::int64_t sy, std::int64_t dx, std::int64_t dy,
                          u32 alpha16, Blend blend) = nullptr;
    // The warp's horizontal pass (the AVX2 form also reads the run of
    // columns with complementary weights).
    void (*horizontalPass)(const u16* tmp, const std::int32_t* base, const u32* wts,
                           const u16* second, int lerpLo, int lerpHi, const u16* under, u16* out,
                           int x0, int x1, u32 alpha16, Blend blend) = nullptr;
};

namespace detail {
// The table in use, null until the first kernel call chooses one.
extern std::atomic<const KernelTable*> gKernels;
const KernelTable& chooseKernels();
// Each kernel file fills in its own kernels, in both builds.
void fillBloomKernels(KernelTable& base, KernelTable& avx2);
void fillCompositeKernels(KernelTable& base, KernelTable& avx2);
void fillConvertKernels(KernelTable& base, KernelTable& avx2);
void fillGlitchKernels(KernelTable& base, KernelTable& avx2);
void fillLightKernels(KernelTable& base, KernelTable& avx2);
void fillLookKernels(KernelTable& base, KernelTable& avx2);
void fillTransitionKernels(KernelTable& base, KernelTable& avx2);
void fillWarpKernels(KernelTable& base, KernelTable& avx2);
}  // namespace detail

// The table of the build that runs.
inline const KernelTable& kernels() {
    // Acquire: a thread that finds the table chosen by another sees it filled.
    const KernelTable* k = detail::gKernels.load(std::memory_order_acquire);
    return k != nullptr ? *k : detail::chooseKernels();
}

}  // namespace sorvida::kernel

namespace sorvida::simd {
// For tests: run the baseline build even where AVX2 is available (false
// restores the automatic choice).
void forceBaseline(bool baseline);
}  // namespace sorvida::simd
