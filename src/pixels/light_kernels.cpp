// SPDX-License-Identifier: GPL-3.0-or-later
// Light leaks and sparkles: radial lights screened over the frame, spots
// composited over it (kernels.h).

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

using simd::v8f;
using simd::v8i;

// The planes of a row, with each thread: warm after the first frame.
struct Planes {
    // Premultiplied floats, with kOneF in the row mapped to 1. The vectors may be longer than the
    // current row, so only the first width entries hold its pixels.
    std::vector<float> r, g, b, a;
    void reserve(int n) {
        const auto m = static_cast<std::size_t>(n);
        // The four planes are resized together, so r's size speaks for them all. They grow but
        // don't shrink, and stale contents do no harm because the load overwrites the entries a
        // row uses.
        if (r.size() < m) {
            for (auto* v : {&r, &g, &b, &a}) v->resize(m);
        }
    }
};
// Rows run on the pool's threads at the same time, so a shared scratch buffer would let one row
// overwrite another.
thread_local Planes tPlanes;

}  // namespace

namespace {

// Screens one light over one row of planes. The vertical distance is the same along the row, so
// the caller passes it squared as dy2 and only dx changes here.
template <int>
SORVIDA_INLINE void screenLightRowBody(float* __restrict r, float* __restrict g,
                                       float* __restrict b, float* __restrict a, int n, float dy2,
                                       float cx, float invRadius, float cr, float cg, float cb,
                                       float ca) {
    for (int x = 0; x < n; ++x) {
        const float dx = static_cast<float>(x) + 0.5f - cx;
        // t is 0 at the centre and 1 from the radius outwards, where op becomes 0 and the screen
        // below leaves the pixel as it was. With radius 100, a pixel 25 away gets t = 0.25 and op
        // = 0.75 ca.
        const float t = clampTo(std::sqrt(dx * dx + dy2) * invRadius, 0.0f, 1.0f);
        // The gradient runs linearly between premultiplied colours.
        const float op = ca * (1 - t);
        const float sr = cr * op, sg = cg * op, sb = cb * op;
        // Screen is 1 − (1 − s)(1 − d), written out: 0.5 over 0.5 gives 0.75. Inputs within 0 … 1
        // stay there apart from rounding, so lights can pile up without a clamp between them.
        r[x] = sr + r[x] - sr * r[x];
        g[x] = sg + g[x] - sg * g[x];
        b[x] = sb + b[x] - sb * b[x];
        a[x] = op + a[x] - op * a[x];
    }
}
// Makes the Base and Avx2 functions that fillLightKernels puts in the kernel tables.
SORVIDA_KERNEL_BUILDS(screenLightRow,
                      (float* __restrict r, float* __restrict g, float* __restrict b,
                       float* __restrict a, int n, float dy2, float cx, float invRadius, float cr,
                       float cg, float cb, float ca),
                      (r, g, b, a, n, dy2, cx, invRadius, cr, cg, cb, ca))

template <int>
SORVIDA_INLINE void loadPremultipliedBody(const u16* __restrict p, float* __restrict r,
                                          float* __restrict g, float* __restrict b,
                                          float* __restrict a, int n) {
    constexpr float k = 1.0f / kOneF;
    int x = 0;
    // Whole blocks of eight pixels (32 words) first, then the loop below takes the rest: a width
    // of 19 gives two blocks and three single pixels.
    for (; x + 8 <= n; x += 8) {
        simd::v8u32 R, G, B, A;
        simd::deinterleave8(p + 4 * x, R, G, B, A);
        auto put = [&](float* q, simd::v8u32 v) {
            // Going through signed integers is exact, since a 16-bit channel always fits, and
            // signed to float has a direct AVX2 instruction.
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
SORVIDA_KERNEL_BUILDS(loadPremultiplied,
                      (const u16* __restrict p, float* __restrict r, float* __restrict g,
                       float* __restrict b, float* __restrict a, int n),
                      (p, r, g, b, a, n))

template <int>
SORVIDA_INLINE void storePremultipliedCheckedBody(const float* __restrict r,
                                                  const float* __restrict g,
                                                  const float* __restrict b,
                                                  const float* __restrict a, u16* __restrict p,
                                                  int n) {
    auto load = [](const float* q) {
        v8f v;
        std::memcpy(&v, q, sizeof v);
        return v;
    };
    // A NaN fails the first comparison and becomes 0, so it does not reach the integer conversion.
    auto clampV = [](v8f v, v8f hi) {
        v = v > 0.0f ? v : 0.0f;
        return v < hi ? v : hi;
    };
    auto toU = [](v8f v) {
        return __builtin_convertvector(__builtin_convertvector(v, v8i), simd::v8u32);
    };
    int x = 0;
    for (; x + 8 <= n; x += 8) {
        // Alpha is clamped first because it is then the upper limit for the colours: a
        // premultiplied channel must not exceed its alpha. Red 0.6 with alpha 0.5 is stored as
        // 0.5.
        const v8f al = clampV(load(a + x), v8f{} + 1.0f);
        // The values are not negative here, so adding 0.5 and truncating rounds to the nearest
        // integer.
        simd::interleave8(p + 4 * x, toU(clampV(load(r + x), al) * kOneF + 0.5f),
                          toU(clampV(load(g + x), al) * kOneF + 0.5f),
                          toU(clampV(load(b + x), al) * kOneF + 0.5f), toU(al * kOneF + 0.5f));
    }
    for (; x < n; ++x) {
        const float al = clamp01(a[x]);
        p[4 * x + 3] = static_cast<u16>(static_cast<int>(al * kOneF + 0.5f));
        p[4 * x] = static_cast<u16>(static_cast<int>(clampTo(r[x], 0.0f, al) * kOneF + 0.5f));
        p[4 * x + 1] = static_cast<u16>(static_cast<int>(clampTo(g[x], 0.0f, al) * kOneF + 0.5f));
        p[4 * x + 2] = static_cast<u16>(static_cast<int>(clampTo(b[x], 0.0f, al) * kOneF + 0.5f));
    }
}
SORVIDA_KERNEL_BUILDS(storePremultipliedChecked,
                      (const float* __restrict r, const float* __restrict g,
                       const float* __restrict b, const float* __restrict a, u16* __restrict p,
                       int n),
                      (r, g, b, a, p, n))

}  // namespace

// Loads the row once, screens the lights in float and stores once, so the result is rounded to 16
// bits a single time however many lights there are.
void screenLightsRow(std::span<const RadialLight> lights, int width, int y, std::uint16_t* row) {
    auto& s = tPlanes;
    s.reserve(width);
    float *r = s.r.data(), *g = s.g.data(), *b = s.b.data(), *a = s.a.data();
    kernel::kernels().loadPremultiplied(row, r, g, b, a, width);
    for (const RadialLight& l : lights) {
        // Distances are measured from pixel centres, hence the 0.5; the kernel does the same in x.
        const float dy = static_cast<float>(y + 0.5 - l.y);
        const auto c = l.color;
        // The lower limit keeps the reciprocal finite when a light has radius 0.
        kernel::kernels().screenLightRow(r, g, b, a, width, dy * dy, static_cast<float>(l.x),
                                         static_cast<float>(1.0 / std::max(l.radius, 1e-6)), c.r,
                                         c.g, c.b, c.a);
    }
    kernel::kernels().storePremultipliedChecked(r, g, b, a, row, width);
}

void screenLights(RenderContext& ctx, Image& img, std::span<const RadialLight> lights) {
    const int W = img.width(), H = img.height();
    // Each row reads and writes only its own pixels, so rows can run in any order.
    ctx.pool().forRows(H, [&](int y0, int y1) {
        for (int y = y0; y < y1; ++y) screenLightsRow(lights, W, y, img.row(y));
    });
}

void spotsOver(RenderContext& ctx, Image& img, std::span<const Spot> spots) {
    const int W = img.width(), H = img.height();
    // Only the rows some spot's square reaches are visited.
    int rowLo = H, rowHi = 0;
    for (const Spot& s : spots) {
        // ceil(e − 0.5) is the first row whose centre is at or past the edge e, and rowHi is
        // exclusive. With y = 10 and r1 = 3 the rows are 7 to 12, with centres 7.5 to 12.5.
        rowLo = std::min(rowLo, static_cast<int>(std::ceil(s.y - s.r1 - 0.5)));
        rowHi = std::max(rowHi, static_cast<int>(std::ceil(s.y + s.r1 - 0.5)));
    }
    rowLo = std::max(rowLo, 0), rowHi = std::min(rowHi, H);
    // Also the way out when there are no spots, as rowLo is then still H and rowHi 0.
    if (rowLo >= rowHi) return;
    // The pool counts from 0, so its range is shifted by rowLo.
    ctx.pool().forRows(rowHi - rowLo, [&](int a0, int a1) {
        for (int y = rowLo + a0; y < rowLo + a1; ++y) spotsOverRow(spots, W, y, img.row(y));
    });
}

void spotsOverRow(std::span<const Spot> spots, int width, int y, std::uint16_t* row) {
    const double cyp = y + 0.5;
    // The spots in their order, so overlapping ones stack as drawn.
    for (const Spot& s : spots) {
        // The rows visited span all spots together, so each spot still has to be tested. The
        // half-open test agrees with the ceil bounds in spotsOver.
        if (cyp < s.y - s.r1 || cyp >= s.y + s.r1) continue;
        const int x0 = std::max(0, static_cast<int>(std::ceil(s.x - s.r1 - 0.5)));
        const int x1 = std::min(width, static_cast<int>(std::ceil(s.x + s.r1 - 0.5)));
        // Without a ramp (r1 not above r0) the tiny span avoids a division by zero and gives a
        // hard edge at r0.
        const double span = s.r1 > s.r0 ? s.r1 - s.r0 : 1e-9;
        const double dy2 = (cyp - s.y) * (cyp - s.y);
        for (int x = x0; x < x1; ++x) {
            const double dx = x + 0.5 - s.x;
            // The loop covers a square, and its corners lie beyond r1. There t stays at 1, so an
            // outer colour with some alpha fills them too.
            const double t = std::clamp((std::sqrt(dx * dx + dy2) - s.r0) / span, 0.0, 1.0);
            // Linear between the premultiplied colours, like the lights.
            const double op = s.inner.a + (s.outer.a - s.inner.a) * t;
            if (op <= 0) continue;
            // Weighting each colour by its own alpha keeps a fully transparent outer colour from
            // tinting the ramp.
            const double sr = s.inner.r * s.inner.a * (1 - t) + s.outer.r * s.outer.a * t;
            const double sg = s.inner.g * s.inner.a * (1 - t) + s.outer.g * s.outer.a * t;
            const double sb = s.inner.b * s.inner.a * (1 - t) + s.outer.b * s.outer.a * t;
            u16* p = row + 4 * x;
            const double k = 1 - op;
            // Source-over: the spot plus what its opacity lets through. Half-opaque white over an
            // empty pixel gives 32768. The cap holds the sum within 16 bits before the cast.
            p[0] = static_cast<u16>(std::min(65535.0, sr * 65535.0 + p[0] * k + 0.5));
            p[1] = static_cast<u16>(std::min(65535.0, sg * 65535.0 + p[1] * k + 0.5));
            p[2] = static_cast<u16>(std::min(65535.0, sb * 65535.0 + p[2] * k + 0.5));
            p[3] = static_cast<u16>(std::min(65535.0, op * 65535.0 + p[3] * k + 0.5));
        }
    }
}

}  // namespace sorvida::fx

// This file's kernels in both builds, for the kernel table.
void sorvida::kernel::detail::fillLightKernels(KernelTable& base, KernelTable& avx2) {
    // screenLightsRow calls these entries without checking them, so a new kernel needs its slot
    // set in both tables.
    base.screenLightRow = sorvida::fx::screenLightRowBase;
    avx2.screenLightRow = sorvida::fx::screenLightRowAvx2;
    base.loadPremultiplied = sorvida::fx::loadPremultipliedBase;
    avx2.loadPremultiplied = sorvida::fx::loadPremultipliedAvx2;
    base.storePremultipliedChecked = sorvida::fx::storePremultipliedCheckedBase;
    avx2.storePremultipliedChecked = sorvida::fx::storePremultipliedCheckedAvx2;
}
