// The per-frame kernels of the image layer (built with -O3; the hottest loops
// also get an AVX2 clone chosen at load time, since the distribution's
// baseline lacks AVX2).
//
// Fixed-point conventions: channels are 16-bit (kOne = 65535); resampling
// weights are 16-bit fractions that sum to 65536, so a weighted pair of
// channels fits in 32 bits unsigned with room for rounding.

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>
#include <functional>
#include <optional>
#include <tuple>
#include <type_traits>
#include <utility>
#include <vector>

#include "render/fx_kernels.h"
#include "render/image_ops.h"
#include "render/simd.h"

// Vector types stay inside the kernels of this file.
#pragma GCC diagnostic ignored "-Wpsabi"

namespace sorvida {

namespace {

using u16 = std::uint16_t;
using u32 = std::uint32_t;

using simd::div65535;

// Work on a destination row right after a warp made it (its pixels, y).
using RowHook = std::function<void(std::uint16_t*, int)>;

inline u16 toU16(float v) {
    v = v < 0 ? 0 : (v > 1 ? 1 : v);
    return static_cast<u16>(v * kOneF + 0.5f);
}

// One resampling tap pair along an axis: value = (s[i0]·w0 + s[i1]·w1) >> 16.
// A tap outside a transparent source has weight 0 (and a harmless index).
struct Tap {
    std::int32_t i0, i1;
    u32 w0, w1;
};

Tap makeTap(double s, int n, Edge edge) {
    // s: sample position in source pixel units, pixel centres at integers.
    double f = std::floor(s);
    double frac = s - f;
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

// Scratch that lives with each thread, so kernels allocate nothing once warm.
struct ThreadScratch {
    std::vector<u16> row;
};
thread_local ThreadScratch tScratch;

struct AxisTaps {
    std::vector<Tap> x, y;
    // The x taps as pairs of neighbours (see horizontalPass).
    std::vector<std::int32_t> base;
    std::vector<u32> weights;
};
thread_local AxisTaps tTaps;

// Stores one resampled pixel (4 channels, u32 each ≤ 65535) into d.
inline void put(u16* d, u32 r, u32 g, u32 b, u32 a, u32 alpha16, Blend blend) {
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

// Vertical pass of the separable warp: tmp[c] = r0[c]·w0 + r1[c]·w1 over the
// channel range [c0, c1), eight channels per vector step.
template <int>
SORVIDA_INLINE void blendRowsBody(const u16* __restrict r0, const u16* __restrict r1, u32 w0, u32 w1,
                                  u16* __restrict tmp, int c0, int c1) {
    using namespace simd;
    // A whole weight on one row (a tap on a pixel centre, or both taps on
    // the same clamped row) is a copy.
    const u16* whole = w1 == 0 && w0 == 65536 ? r0 : (w0 == 0 && w1 == 65536) || (r0 == r1 && w0 + w1 == 65536) ? r1 : nullptr;
    if (whole != nullptr) {
        if (c1 > c0) std::memcpy(tmp + c0, whole + c0, static_cast<std::size_t>(c1 - c0) * sizeof(u16));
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
SORVIDA_DISPATCH(blendRows,
                 (const u16* __restrict r0, const u16* __restrict r1, u32 w0, u32 w1, u16* __restrict tmp,
                  int c0, int c1),
                 (r0, r1, w0, w1, tmp, c0, c1))

// The same from 8-bit rows, each channel widened to 16 bits (v · 257) first,
// so the result is exactly that of the widened picture.
template <int>
SORVIDA_INLINE void blendRows8Body(const std::uint8_t* __restrict r0, const std::uint8_t* __restrict r1, u32 w0,
                                   u32 w1, u16* __restrict tmp, int c0, int c1) {
    using namespace simd;
    const v8u32 a = splat8(w0 * 257), b = splat8(w1 * 257);
    int c = c0;
    for (; c + 16 <= c1; c += 16) {
        store16(tmp + c, (load8(r0 + c) * a + load8(r1 + c) * b + 32768) >> 16,
                (load8(r0 + c + 8) * a + load8(r1 + c + 8) * b + 32768) >> 16);
    }
    for (; c < c1; ++c) tmp[c] = static_cast<u16>((r0[c] * 257 * w0 + r1[c] * 257 * w1 + 32768) >> 16);
}
SORVIDA_DISPATCH(blendRows8,
                 (const std::uint8_t* __restrict r0, const std::uint8_t* __restrict r1, u32 w0, u32 w1,
                  u16* __restrict tmp, int c0, int c1),
                 (r0, r1, w0, w1, tmp, c0, c1))
inline void blendRows(const std::uint8_t* r0, const std::uint8_t* r1, u32 w0, u32 w1, u16* tmp, int c0, int c1) {
    blendRows8(r0, r1, w0, w1, tmp, c0, c1);
}

// Horizontal pass: one output row from the vertically blended source row.
// Tap x reads the pixel pair at channel base[x] and the next pixel with the
// weights wts[8x ... 8x + 7] (four lanes of each), so two output pixels are
// one vector step; the row has a pixel of padding after its end. `under` is
// the row the result goes over (Blend::over): out itself or another row.
template <int>
SORVIDA_INLINE void horizontalPassBody(const u16* __restrict tmp, const std::int32_t* __restrict base,
                                       const u32* __restrict wts, const u16* under, u16* out, int x0, int x1,
                                       u32 alpha16, Blend blend) {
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
                       __builtin_shufflevector(a, b, 4, 5, 6, 7, 12, 13, 14, 15) + 32768) >> 16;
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
            v4u32 v = (__builtin_shufflevector(a, a, 0, 1, 2, 3) + __builtin_shufflevector(a, a, 4, 5, 6, 7) + 32768) >> 16;
            if constexpr (kScaled) v = (v * alpha16 + 32768) >> 16;
            if constexpr (kOver) v = over4(v, load4(under + 4 * x));
            store4(out + 4 * x, v);
        }
    };
    using Yes = std::true_type;
    using No = std::false_type;
    if (blend == Blend::over) {
        if (alpha16 != 65536) run(Yes{}, Yes{}); else run(Yes{}, No{});
    } else {
        if (alpha16 != 65536) run(No{}, Yes{}); else run(No{}, No{});
    }
}
SORVIDA_DISPATCH(horizontalPass,
                 (const u16* __restrict tmp, const std::int32_t* __restrict base, const u32* __restrict wts,
                  const u16* under, u16* out, int x0, int x1, u32 alpha16, Blend blend),
                 (tmp, base, wts, under, out, x0, x1, alpha16, blend))

void clearSpan(u16* row, int x0, int x1) {
    if (x1 > x0) {
        std::memset(row + 4 * x0, 0, static_cast<std::size_t>(x1 - x0) * 4 * sizeof(u16));
    }
}

// Destination columns/rows that a transparent-edged source can reach.
template <typename Source>
IRect reach(const Source& src, const Affine& m, const Image& dst) {
    double xs[4] = {0, static_cast<double>(src.width()), 0, static_cast<double>(src.width())};
    double ys[4] = {0, 0, static_cast<double>(src.height()), static_cast<double>(src.height())};
    double minX = 1e18, minY = 1e18, maxX = -1e18, maxY = -1e18;
    for (int i = 0; i < 4; ++i) {
        double x = m.mapX(xs[i], ys[i]), y = m.mapY(xs[i], ys[i]);
        minX = std::min(minX, x), maxX = std::max(maxX, x);
        minY = std::min(minY, y), maxY = std::max(maxY, y);
    }
    auto lo = [](double v, int n) { return static_cast<int>(std::clamp(std::floor(v) - 1, 0.0, double(n))); };
    auto hi = [](double v, int n) { return static_cast<int>(std::clamp(std::ceil(v) + 1, 0.0, double(n))); };
    int x0 = lo(minX, dst.width()), x1 = hi(maxX, dst.width());
    int y0 = lo(minY, dst.height()), y1 = hi(maxY, dst.height());
    return {x0, y0, std::max(0, x1 - x0), std::max(0, y1 - y0)};
}

// The rows of a separable warp (no rotation or shear) into a W × H
// destination: the taps are made once, in the calling thread's storage, and
// any thread may then make any row. One at a time per calling thread.
template <typename Source>
class SeparableRows {
public:
    SeparableRows(const Source& src, const Affine& inv, Edge edge, int W, int H, IRect box)
        : src_(src), W_(W), box_(box) {
        auto& taps = tTaps;
        taps.x.resize(static_cast<std::size_t>(W));
        taps.y.resize(static_cast<std::size_t>(H));
        for (int x = 0; x < W; ++x) {
            taps.x[static_cast<std::size_t>(x)] = makeTap(inv.a * (x + 0.5) + inv.tx - 0.5, src.width(), edge);
        }
        for (int y = 0; y < H; ++y) {
            taps.y[static_cast<std::size_t>(y)] = makeTap(inv.d * (y + 0.5) + inv.ty - 0.5, src.height(), edge);
        }
        taps.base.resize(static_cast<std::size_t>(W));
        taps.weights.resize(static_cast<std::size_t>(W) * 8);
        for (int x = 0; x < W; ++x) {
            const Tap t = taps.x[static_cast<std::size_t>(x)];
            // Taps are neighbours, or one clamped pixel that takes both weights.
            const bool same = t.i0 == t.i1;
            const u32 wa = same ? t.w0 + t.w1 : t.w0, wb = same ? 0 : t.w1;
            taps.base[static_cast<std::size_t>(x)] = 4 * t.i0;
            u32* w = taps.weights.data() + 8 * x;
            for (int c = 0; c < 4; ++c) w[c] = wa, w[4 + c] = wb;
        }
        ty_ = taps.y.data();
        base_ = taps.base.data();
        weights_ = taps.weights.data();
        // The source columns the box needs (taps are monotonic in x).
        cLo_ = src.width(), cHi_ = 0;
        for (int x = box.x; x < box.x + box.width; ++x) {
            const Tap& t = taps.x[static_cast<std::size_t>(x)];
            cLo_ = std::min({cLo_, t.i0, t.i1});
            cHi_ = std::max({cHi_, t.i0, t.i1});
        }
    }

    // Destination row y into `out` as `blend` says. With a separate
    // `bottom` row (blend is then Blend::over) out starts as that row: the
    // copy and the warp in one pass.
    void row(int y, u16* out, const u16* bottom, Blend blend, u32 alpha16) const {
        auto& tmp = tScratch.row;
        // One pixel of padding: the pair of the last pixel reads it (weight 0).
        const auto need = static_cast<std::size_t>(src_.width() + 1) * 4;
        if (tmp.size() < need) tmp.resize(need);
        // Over a separate bottom, the warped span reads bottom's pixels where
        // it writes; only the rest of the row is copied.
        const u16* under = bottom != nullptr ? bottom : out;
        auto copyUnder = [&](int a, int b) {
            if (bottom != nullptr && b > a) std::memcpy(out + 4 * a, under + 4 * a, static_cast<std::size_t>(b - a) * 4 * sizeof(u16));
        };
        const bool inRow = y >= box_.y && y < box_.y + box_.height;
        const Tap t = ty_[y];
        if (!inRow || box_.width <= 0 || t.w0 + t.w1 == 0) {
            copyUnder(0, W_);
            if (blend == Blend::replace) clearSpan(out, 0, W_);
            return;
        }
        blendRows(src_.row(t.i0), src_.row(t.i1), t.w0, t.w1, tmp.data(), 4 * cLo_, 4 * (cHi_ + 1));
        if (blend == Blend::replace) {
            clearSpan(out, 0, box_.x);
            clearSpan(out, box_.x + box_.width, W_);
        }
        copyUnder(0, box_.x);
        copyUnder(box_.x + box_.width, W_);
        horizontalPass(tmp.data(), base_, weights_, under, out, box_.x, box_.x + box_.width, alpha16, blend);
    }

private:
    const Source& src_;
    int W_;
    IRect box_;
    const Tap* ty_;
    const std::int32_t* base_;
    const u32* weights_;
    int cLo_, cHi_;
};

template <typename Source>
void warpSeparable(RenderContext& ctx, const Source& src, const Affine& inv, Edge edge,
                   Image& dst, Blend blend, u32 alpha16, IRect box, const Image* bottom, const RowHook* after,
                   const RowHook* before) {
    const SeparableRows<Source> rows(src, inv, edge, dst.width(), dst.height(), box);
    ctx.pool().forRows(dst.height(), [&](int y0, int y1) {
        for (int y = y0; y < y1; ++y) {
            if (before != nullptr) (*before)(dst.row(y), y);
            rows.row(y, dst.row(y), bottom != nullptr ? bottom->row(y) : nullptr, blend, alpha16);
            if (after != nullptr) (*after)(dst.row(y), y);
        }
    });
}

// The bilinear sample of src at (sx, sy) (source pixels, centres at
// integers), an 8-bit source widened; nothing when every tap falls outside a
// transparent-edged source.
template <typename Source>
std::optional<std::array<u32, 4>> sampleAt(const Source& src, double sx, double sy, Edge edge) {
    constexpr u32 kWiden = std::is_same_v<Source, Image8> ? 257 : 1;
    const Tap tx = makeTap(sx, src.width(), edge);
    const Tap ty = makeTap(sy, src.height(), edge);
    if ((tx.w0 + tx.w1) == 0 || (ty.w0 + ty.w1) == 0) return std::nullopt;
    const auto* r0 = src.row(ty.i0);
    const auto* r1 = src.row(ty.i1);
    std::array<u32, 4> v{};
    for (int c = 0; c < 4; ++c) {
        const u32 top = (r0[4 * tx.i0 + c] * kWiden * tx.w0 + r0[4 * tx.i1 + c] * kWiden * tx.w1 + 32768) >> 16;
        const u32 bot = (r1[4 * tx.i0 + c] * kWiden * tx.w0 + r1[4 * tx.i1 + c] * kWiden * tx.w1 + 32768) >> 16;
        v[static_cast<std::size_t>(c)] = (top * ty.w0 + bot * ty.w1 + 32768) >> 16;
    }
    return v;
}

// Pixel by pixel in double precision: for maps whose positions do not fit
// the fixed-point path (degenerate ones).
template <typename Source>
void warpGeneralRow(const Source& src, const Affine& inv, Edge edge, u16* out, int y, int x0, int x1, u32 alpha16,
                    Blend blend) {
    const double cy = y + 0.5;
    for (int x = x0; x < x1; ++x) {
        const double cx = x + 0.5;
        u16* d = out + 4 * x;
        const auto v = sampleAt(src, inv.a * cx + inv.c * cy + inv.tx - 0.5, inv.b * cx + inv.d * cy + inv.ty - 0.5, edge);
        if (!v) {
            if (blend == Blend::replace) d[0] = d[1] = d[2] = d[3] = 0;
            continue;
        }
        put(d, (*v)[0], (*v)[1], (*v)[2], (*v)[3], alpha16, blend);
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
SORVIDA_INLINE void warpFixedRowBody(const Source& src, Edge edge, const u16* under, u16* out, int x0, int x1,
                                     std::int64_t sx, std::int64_t sy, std::int64_t dx, std::int64_t dy,
                                     u32 alpha16, Blend blend) {
    using namespace simd;
    constexpr u32 kWiden = std::is_same_v<Source, Image8> ? 257 : 1;
    const int w = src.width(), h = src.height();
    const auto* const px = src.row(0);
    const std::ptrdiff_t stride = src.stride();
    const bool scaled = alpha16 != 65536, over = blend == Blend::over;
    auto inside = [&](std::int64_t ax, std::int64_t ay) {
        return static_cast<unsigned>(static_cast<std::int32_t>(ax >> 32)) < static_cast<unsigned>(w - 1) &&
               static_cast<unsigned>(static_cast<std::int32_t>(ay >> 32)) < static_cast<unsigned>(h - 1);
    };
    auto weight = [](std::int64_t v) { return static_cast<u32>(((v & 0xffffffff) + 0x8000) >> 16); };
    // The bilinear sample at (ax, ay), inside the source, as [top row, bottom
    // row] pairs of 4 lanes blended horizontally.
    auto rowsAt = [&](std::int64_t ax, std::int64_t ay, v8u32& rows) {
        const u32 wx1 = weight(ax), wx0 = 65536 - wx1;
        const v8u32 wx = v8u32{wx0, wx0, wx0, wx0, wx1, wx1, wx1, wx1} * kWiden;
        const auto* p = px + static_cast<std::int32_t>(ay >> 32) * stride + 4 * static_cast<std::int32_t>(ax >> 32);
        const v8u32 a = load8(p) * wx;
        const v8u32 b = load8(p + stride) * wx;
        rows = (__builtin_shufflevector(a, b, 0, 1, 2, 3, 8, 9, 10, 11) +
                __builtin_shufflevector(a, b, 4, 5, 6, 7, 12, 13, 14, 15) + 32768) >> 16;
    };
    // Alpha, then over what lies under; stores two pixels.
    auto finish8 = [&](int at, v8u32 v) {
        if (scaled) v = (v * alpha16 + 32768) >> 16;
        if (over) v = over8(v, load8(under + 4 * at));
        store8(out + 4 * at, v);
    };
    auto onePixel = [&](int at, std::int64_t ax, std::int64_t ay) __attribute__((always_inline)) {
        const auto ix = static_cast<std::int32_t>(ax >> 32), iy = static_cast<std::int32_t>(ay >> 32);
        const u32 wx1 = weight(ax), wy1 = weight(ay);
        u16* d = out + 4 * at;
        if (inside(ax, ay)) {
            const u32 wy0 = 65536 - wy1;
            v8u32 rows;
            rowsAt(ax, ay, rows);
            rows *= v8u32{wy0, wy0, wy0, wy0, wy1, wy1, wy1, wy1};
            v4u32 v = (__builtin_shufflevector(rows, rows, 0, 1, 2, 3) +
                       __builtin_shufflevector(rows, rows, 4, 5, 6, 7) + 32768) >> 16;
            if (scaled) v = (v * alpha16 + 32768) >> 16;
            if (over) v = over4(v, load4(under + 4 * at));
            store4(d, v);
            return;
        }
        if (over && under != out) std::memcpy(d, under + 4 * at, 4 * sizeof(u16));
        // Along the edges: clamp or drop the taps outside, as makeTap does.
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
        put(d, v[0], v[1], v[2], v[3], alpha16, blend);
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
        for (; x + 8 <= x1 && inside(sx + 7 * dx, sy + 7 * dy); x += 8, sx += 8 * dx, sy += 8 * dy) {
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
                const v8u32 ta = load8(pa), tb = load8(pb), ba = load8(pa + stride), bb = load8(pb + stride);
                v8u32 wxb = __builtin_shufflevector(wx1, wx1, k, k, k, k, k + 1, k + 1, k + 1, k + 1);
                const v8u32 wya = __builtin_shufflevector(wy1, wy1, k, k, k, k, k + 1, k + 1, k + 1, k + 1);
                v8u32 wxa = 65536 - wxb;
                const v8u32 wyt = 65536 - wya;
                if constexpr (kWiden != 1) wxa *= kWiden, wxb *= kWiden;
                // [left tap of both pixels] · (1 − wx) + [right tap] · wx, per row.
                const v8u32 top = (__builtin_shufflevector(ta, tb, 0, 1, 2, 3, 8, 9, 10, 11) * wxa +
                                   __builtin_shufflevector(ta, tb, 4, 5, 6, 7, 12, 13, 14, 15) * wxb + 32768) >> 16;
                const v8u32 bot = (__builtin_shufflevector(ba, bb, 0, 1, 2, 3, 8, 9, 10, 11) * wxa +
                                   __builtin_shufflevector(ba, bb, 4, 5, 6, 7, 12, 13, 14, 15) * wxb + 32768) >> 16;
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
        if (scaled) blocks(Yes{}, Yes{}); else blocks(Yes{}, No{});
    } else {
        if (scaled) blocks(No{}, Yes{}); else blocks(No{}, No{});
    }
    // Two pixels per step while both are inside.
    for (; x + 2 <= x1 && inside(sx, sy) && inside(sx + dx, sy + dy); x += 2, sx += 2 * dx, sy += 2 * dy) {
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
SORVIDA_INLINE void warpFixedRow16Body(const Image& src, Edge edge, const u16* under, u16* out, int x0, int x1,
                                       std::int64_t sx, std::int64_t sy, std::int64_t dx, std::int64_t dy,
                                       u32 alpha16, Blend blend) {
    warpFixedRowBody<K>(src, edge, under, out, x0, x1, sx, sy, dx, dy, alpha16, blend);
}
template <int K>
SORVIDA_INLINE void warpFixedRow8Body(const Image8& src, Edge edge, const u16* under, u16* out, int x0, int x1,
                                      std::int64_t sx, std::int64_t sy, std::int64_t dx, std::int64_t dy,
                                      u32 alpha16, Blend blend) {
    warpFixedRowBody<K>(src, edge, under, out, x0, x1, sx, sy, dx, dy, alpha16, blend);
}
SORVIDA_DISPATCH(warpFixedRow16,
                 (const Image& src, Edge edge, const u16* under, u16* out, int x0, int x1, std::int64_t sx,
                  std::int64_t sy, std::int64_t dx, std::int64_t dy, u32 alpha16, Blend blend),
                 (src, edge, under, out, x0, x1, sx, sy, dx, dy, alpha16, blend))
SORVIDA_DISPATCH(warpFixedRow8,
                 (const Image8& src, Edge edge, const u16* under, u16* out, int x0, int x1, std::int64_t sx,
                  std::int64_t sy, std::int64_t dx, std::int64_t dy, u32 alpha16, Blend blend),
                 (src, edge, under, out, x0, x1, sx, sy, dx, dy, alpha16, blend))
inline void warpFixedRow(const Image& src, Edge edge, const u16* under, u16* out, int x0, int x1, std::int64_t sx,
                         std::int64_t sy, std::int64_t dx, std::int64_t dy, u32 alpha16, Blend blend) {
    warpFixedRow16(src, edge, under, out, x0, x1, sx, sy, dx, dy, alpha16, blend);
}
inline void warpFixedRow(const Image8& src, Edge edge, const u16* under, u16* out, int x0, int x1, std::int64_t sx,
                         std::int64_t sy, std::int64_t dx, std::int64_t dy, u32 alpha16, Blend blend) {
    warpFixedRow8(src, edge, under, out, x0, x1, sx, sy, dx, dy, alpha16, blend);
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

u32 alphaFixed(float alpha) {
    alpha = std::clamp(alpha, 0.0f, 1.0f);
    return static_cast<u32>(std::lround(alpha * 65536.0f));
}

}  // namespace

// --- colour images -------------------------------------------------------

void fill(RenderContext& ctx, Image& dst, Color c) {
    const Pixel16 p = Pixel16::from(c);
    const int W = dst.width();
    ctx.pool().forRows(dst.height(), [&](int y0, int y1) {
        for (int y = y0; y < y1; ++y) {
            u16* r = dst.row(y);
            for (int x = 0; x < W; ++x) {
                r[4 * x] = p.r, r[4 * x + 1] = p.g, r[4 * x + 2] = p.b, r[4 * x + 3] = p.a;
            }
        }
    });
}

void fillRectOver(RenderContext& ctx, Image& dst, IRect rect, Color c, float alpha) {
    const int x0 = std::max(0, rect.x), x1 = std::min(dst.width(), rect.x + rect.width);
    const int y0 = std::max(0, rect.y), y1 = std::min(dst.height(), rect.y + rect.height);
    if (x0 >= x1 || y0 >= y1) return;
    Color faded = c;
    faded.a = std::clamp(c.a * alpha, 0.0f, 1.0f);
    const Pixel16 p = Pixel16::from(faded);
    if (p.a == 0) return;
    ctx.pool().forRows(y1 - y0, [&](int a, int b) {
        for (int y = y0 + a; y < y0 + b; ++y) {
            u16* r = dst.row(y);
            for (int x = x0; x < x1; ++x) put(r + 4 * x, p.r, p.g, p.b, p.a, 65536, Blend::over);
        }
    });
}

void copy(RenderContext& ctx, const Image& src, Image& dst) {
    if (&src == &dst) return;
    dst.reshape(src.width(), src.height());
    const std::size_t bytes = static_cast<std::size_t>(src.stride()) * sizeof(u16);
    ctx.pool().forRows(src.height(), [&](int y0, int y1) {
        for (int y = y0; y < y1; ++y) std::memcpy(dst.row(y), src.row(y), bytes);
    });
}

// --- geometry --------------------------------------------------------------

namespace {

// With `before`, each destination row is made by it first and the warp put
// over it in place (blend is then Blend::over, and there is no bottom).
template <typename Source>
void warpInto(RenderContext& ctx, const Source& src, const Affine& m, Edge edge, Image& dst,
              Blend blend, float alpha, const Image* bottom, const RowHook* after = nullptr,
              const RowHook* before = nullptr) {
    const u32 alpha16 = alphaFixed(alpha);
    const double det = m.determinant();
    const bool degenerate = src.empty() || !(std::abs(det) > 1e-12) || !std::isfinite(det);
    if (degenerate || alpha16 == 0) {
        if (bottom != nullptr) {
            copy(ctx, *bottom, dst);
        } else if (blend == Blend::replace) {
            dst.clear();
        }
        if (after != nullptr || before != nullptr) {
            ctx.pool().forRows(dst.height(), [&](int y0, int y1) {
                for (int y = y0; y < y1; ++y) {
                    if (before != nullptr) (*before)(dst.row(y), y);
                    if (after != nullptr) (*after)(dst.row(y), y);
                }
            });
        }
        return;
    }
    const Affine inv = m.inverted();
    IRect box{0, 0, dst.width(), dst.height()};
    if (edge == Edge::transparent) box = reach(src, m, dst);

    if (m.isAxisAligned()) {
        warpSeparable(ctx, src, inv, edge, dst, blend, alpha16, box, bottom, after, before);
        return;
    }
    const int W = dst.width();
    ctx.pool().forRows(dst.height(), [&](int y0, int y1) {
        auto oneRow = [&](int y) {
            u16* out = dst.row(y);
            // Over a separate bottom, the warped span reads bottom's pixels
            // where it writes; only the rest of the row is copied.
            const u16* under = bottom != nullptr ? bottom->row(y) : out;
            auto copyUnder = [&](int a, int b) {
                if (bottom != nullptr && b > a) std::memcpy(out + 4 * a, under + 4 * a, static_cast<std::size_t>(b - a) * 4 * sizeof(u16));
            };
            bool inRow = y >= box.y && y < box.y + box.height;
            if (!inRow) {
                copyUnder(0, W);
                if (blend == Blend::replace) clearSpan(out, 0, W);
                return;
            }
            if (blend == Blend::replace) {
                clearSpan(out, 0, box.x);
                clearSpan(out, box.x + box.width, W);
            }
            int x0 = box.x, x1 = box.x + box.width;
            if (edge == Edge::transparent) {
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
                warpFixedRow(src, edge, under, out, x0, x1, *sx, *sy, *dx, *dy, alpha16, blend);
            } else {  // positions beyond fixed point: a degenerate map
                copyUnder(x0, x1);
                warpGeneralRow(src, inv, edge, out, y, x0, x1, alpha16, blend);
            }
        };
        for (int y = y0; y < y1; ++y) {
            if (before != nullptr) (*before)(dst.row(y), y);
            oneRow(y);
            if (after != nullptr) (*after)(dst.row(y), y);
        }
    });
}

}  // namespace

void warp(RenderContext& ctx, const Image& src, const Affine& m, Edge edge, Image& dst,
          Blend blend, float alpha) {
    warpInto(ctx, src, m, edge, dst, blend, alpha, nullptr);
}

void warp(RenderContext& ctx, const Image8& src, const Affine& m, Edge edge, Image& dst, Blend blend,
          float alpha) {
    warpInto(ctx, src, m, edge, dst, blend, alpha, nullptr);
}

void warpOver(RenderContext& ctx, const Image& src, const Affine& m, Edge edge, const Image& bottom,
              Image& out, float alpha) {
    out.reshape(bottom.width(), bottom.height());
    warpInto(ctx, src, m, edge, out, Blend::over, alpha, &bottom);
}

void fx::warpThen(RenderContext& ctx, const Image& src, const Affine& m, Edge edge, Image& dst,
                  const std::function<void(std::uint16_t*, int)>& after) {
    warpInto(ctx, src, m, edge, dst, Blend::replace, 1.0f, nullptr, &after);
}

void fx::warpThen(RenderContext& ctx, const Image8& src, const Affine& m, Edge edge, Image& dst,
                  const std::function<void(std::uint16_t*, int)>& after) {
    warpInto(ctx, src, m, edge, dst, Blend::replace, 1.0f, nullptr, &after);
}

void fx::warpOverThen(RenderContext& ctx, const Image& src, const Affine& m, Edge edge, const Image& bottom,
                      Image& out, float alpha, const std::function<void(std::uint16_t*, int)>& after) {
    out.reshape(bottom.width(), bottom.height());
    warpInto(ctx, src, m, edge, out, Blend::over, alpha, &bottom, &after);
}

namespace {

bool invertible(const Affine& m) {
    const double det = m.determinant();
    return std::abs(det) > 1e-12 && std::isfinite(det);
}

// The rows of a moved photo's frame-sized picture, made one at a time as
// they are needed; a map that cannot make rows on its own (turned, or
// degenerate) makes the whole picture once, in a scratch slot, and hands
// out its rows.
class MovedRows {
public:
    MovedRows(RenderContext& ctx, const MovedPhoto& moved, int W, int H) {
        if (moved.map.isAxisAligned() && !moved.photo.empty() && invertible(moved.map)) {
            rows_.emplace(moved.photo, moved.map.inverted(), Edge::clamp, W, H, IRect{0, 0, W, H});
        } else {
            Image& picture = ctx.scratch(RenderContext::kScratchSlots - 1, W, H);
            warp(ctx, moved.photo, moved.map, Edge::clamp, picture);
            picture_ = &picture;
        }
    }
    void row(int y, u16* out) const {
        if (rows_) {
            rows_->row(y, out, nullptr, Blend::replace, 65536);
        } else {
            std::memcpy(out, picture_->row(y), static_cast<std::size_t>(picture_->stride()) * sizeof(u16));
        }
    }

private:
    std::optional<SeparableRows<Image8>> rows_;
    const Image* picture_ = nullptr;
};

// The columns [x0, x1) of row y whose pixel centre inv maps into
// [xlo, xhi] × [ylo, yhi], less one column at either end, so that rounding
// never lets in a column outside.
std::pair<int, int> rowInterior(const Affine& inv, double xlo, double xhi, double ylo, double yhi, int y, int x0,
                                int x1) {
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

void fx::warpOverMovedThen(RenderContext& ctx, const Image& src, const Affine& m, Edge edge,
                           const Image8& photo, const Affine& photoMap, Image& out, float alpha,
                           const std::function<void(std::uint16_t*, int)>& after) {
    const MovedRows bottom(ctx, MovedPhoto{photo, photoMap}, out.width(), out.height());
    const RowHook before = [&](std::uint16_t* row, int y) { bottom.row(y, row); };
    warpInto(ctx, src, m, edge, out, Blend::over, alpha, nullptr, &after, &before);
}

void fx::warpMovedOverMovedThen(RenderContext& ctx, const MovedPhoto& top, const Affine& m,
                                const MovedPhoto& bottom, Image& out, float alpha,
                                const std::function<void(std::uint16_t*, int)>& after) {
    const int W = out.width(), H = out.height();
    const u32 alpha16 = alphaFixed(alpha);
    if (!top.map.isAxisAligned() || top.photo.empty() || !invertible(top.map) || !invertible(m) || alpha16 == 0) {
        // Nothing to turn, or not a map this path takes: its picture, then
        // the warp of it.
        Image& picture = ctx.scratch(RenderContext::kScratchSlots - 2, W, H);
        warp(ctx, top.photo, top.map, Edge::clamp, picture);
        warpOverMovedThen(ctx, picture, m, Edge::transparent, bottom.photo, bottom.map, out, alpha, after);
        return;
    }
    const MovedRows under(ctx, bottom, W, H);
    const Affine inv = m.inverted();                    // frame to the top's picture
    const Affine toPhoto = top.map.then(m).inverted();  // frame to the top's photo
    const Affine back = top.map.inverted();  // the top's picture to its photo
    const Image8& photo = top.photo;
    // One pixel where the picture's cut edge shows: its coverage (the
    // bilinear weight of the picture's pixels that exist) times the photo
    // where the picture's nearest pixel centre lies.
    auto edgePixel = [&](u16* d, int x, int y) {
        const double cx = x + 0.5, cy = y + 0.5;
        const double px = inv.mapX(cx, cy), py = inv.mapY(cx, cy);
        const Tap tx = makeTap(px - 0.5, W, Edge::transparent), ty = makeTap(py - 0.5, H, Edge::transparent);
        const u32 cover = static_cast<u32>((static_cast<std::uint64_t>(tx.w0 + tx.w1) * (ty.w0 + ty.w1) + 32768) >> 16);
        if (cover == 0) return;
        const double qx = std::clamp(px, 0.5, W - 0.5), qy = std::clamp(py, 0.5, H - 0.5);
        const auto v = sampleAt(photo, back.mapX(qx, qy) - 0.5, back.mapY(qx, qy) - 0.5, Edge::clamp);
        if (!v) return;
        const u32 a16 = static_cast<u32>((static_cast<std::uint64_t>(cover) * alpha16 + 32768) >> 16);
        put(d, (*v)[0], (*v)[1], (*v)[2], (*v)[3], a16, Blend::over);
    };
    ctx.pool().forRows(H, [&](int y0, int y1) {
        for (int y = y0; y < y1; ++y) {
            u16* row = out.row(y);
            under.row(y, row);
            const auto [f0, f1] = rowFootprint(inv, W, H, y, 0, W);
            auto [i0, i1] = rowInterior(inv, 0.5, W - 0.5, 0.5, H - 0.5, y, f0, f1);
            const double cy = y + 0.5;
            const auto sx = fixed32(toPhoto.a * (i0 + 0.5) + toPhoto.c * cy + toPhoto.tx - 0.5);
            const auto sy = fixed32(toPhoto.b * (i0 + 0.5) + toPhoto.d * cy + toPhoto.ty - 0.5);
            const auto ex = fixed32(toPhoto.a * (i1 - 0.5) + toPhoto.c * cy + toPhoto.tx - 0.5);
            const auto ey = fixed32(toPhoto.b * (i1 - 0.5) + toPhoto.d * cy + toPhoto.ty - 0.5);
            const auto dx = fixed32(toPhoto.a), dy = fixed32(toPhoto.b);
            if (!(sx && sy && ex && ey && dx && dy)) i0 = i1 = f0;  // beyond fixed point: pixel by pixel
            for (int x = f0; x < i0; ++x) edgePixel(row + 4 * x, x, y);
            if (i1 > i0) warpFixedRow(photo, Edge::clamp, row, row, i0, i1, *sx, *sy, *dx, *dy, alpha16, Blend::over);
            for (int x = i1; x < f1; ++x) edgePixel(row + 4 * x, x, y);
            after(row, y);
        }
    });
}

// --- compositing ------------------------------------------------------------

namespace {

// out = (top × alpha) over bottom for n pixels, two per vector step. A
// transparent top pixel leaves the bottom one as it is; in place (out ==
// bottom) runs of them, most of a text layer, are only read.
template <int>
SORVIDA_INLINE void overRowBody(const u16* __restrict top, const u16* bottom, u16* out, int n, u32 alpha16) {
    using namespace simd;
    const bool inPlace = out == bottom, scaled = alpha16 != 65536;
    int x = 0;
    for (; x + 2 <= n; x += 2) {
        v8u32 t = load8(top + 4 * x);
        const v8u32 ta = __builtin_shufflevector(t, t, 3, 3, 3, 3, 7, 7, 7, 7);
        const v8u32 clear = ta == 0;
        if (inPlace && (clear[0] & clear[4]) != 0) continue;
        const v8u32 b = load8(bottom + 4 * x);
        if (scaled) t = (t * alpha16 + 32768) >> 16;
        store8(out + 4 * x, clear ? b : over8(t, b));
    }
    for (; x < n; ++x) {
        v4u32 t = load4(top + 4 * x);
        const v4u32 b = load4(bottom + 4 * x);
        if (t[3] == 0) {
            if (!inPlace) store4(out + 4 * x, b);
            continue;
        }
        if (scaled) t = (t * alpha16 + 32768) >> 16;
        store4(out + 4 * x, over4(t, b));
    }
}
SORVIDA_DISPATCH(overRow, (const u16* __restrict top, const u16* bottom, u16* out, int n, u32 alpha16),
                 (top, bottom, out, n, alpha16))

}  // namespace

void compositeOver(RenderContext& ctx, const Image& top, float alpha, const Image& bottom,
                   Image& out) {
    const u32 alpha16 = alphaFixed(alpha);
    if (&out != &bottom) {
        if (alpha16 == 0) {
            copy(ctx, bottom, out);
            return;
        }
        out.reshape(bottom.width(), bottom.height());
    } else if (alpha16 == 0) {
        return;
    }
    const int W = std::min(top.width(), bottom.width());
    const int H = std::min(top.height(), bottom.height());
    ctx.pool().forRows(H, [&](int y0, int y1) {
        for (int y = y0; y < y1; ++y) overRow(top.row(y), bottom.row(y), out.row(y), W, alpha16);
    });
}

void compositeOver(RenderContext& ctx, const PlacedImage& top, float alpha, Image& dst) {
    const u32 alpha16 = alphaFixed(alpha);
    if (alpha16 == 0 || top.image.empty()) return;
    const int x0 = std::max(0, top.x), x1 = std::min(dst.width(), top.x + top.image.width());
    const int y0 = std::max(0, top.y), y1 = std::min(dst.height(), top.y + top.image.height());
    if (x0 >= x1 || y0 >= y1) return;
    ctx.pool().forRows(y1 - y0, [&](int a, int b) {
        for (int y = y0 + a; y < y0 + b; ++y) {
            const u16* t = top.image.row(y - top.y) + 4 * (x0 - top.x);
            u16* d = dst.row(y) + 4 * x0;
            overRow(t, d, d, x1 - x0, alpha16);
        }
    });
}

// --- per-pixel colour -------------------------------------------------------

void multiplyAlpha(RenderContext& ctx, Image& img, float a) {
    const u32 alpha16 = alphaFixed(a);
    if (alpha16 == 65536) return;
    const std::ptrdiff_t n = img.stride();
    ctx.pool().forRows(img.height(), [&](int y0, int y1) {
        for (int y = y0; y < y1; ++y) {
            u16* r = img.row(y);
            for (std::ptrdiff_t i = 0; i < n; ++i) r[i] = static_cast<u16>((r[i] * alpha16 + 32768) >> 16);
        }
    });
}

namespace {

// Applies f(r, g, b, a) to the straight colour of every pixel in place.
template <typename F>
void mapStraight(RenderContext& ctx, Image& img, F f) {
    const int W = img.width();
    ctx.pool().forRows(img.height(), [&](int y0, int y1) {
        for (int y = y0; y < y1; ++y) {
            u16* p = img.row(y);
            for (int x = 0; x < W; ++x, p += 4) {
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
    });
}

}  // namespace

void colorControls(RenderContext& ctx, Image& img, ColorControls cc) {
    if (cc.saturation == 1 && cc.brightness == 0 && cc.contrast == 1) return;
    mapStraight(ctx, img, [&](float& r, float& g, float& b, float&) { applyColorControls(cc, r, g, b); });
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

// --- conversions ------------------------------------------------------------

namespace {

// BT.709, limited range, from 16-bit channels: value = (Σ k·c + bias) >> 20.
constexpr int kShift = 20;
constexpr double kScale = double(1 << kShift) / 65535.0;
constexpr std::int32_t fx(double v) { return static_cast<std::int32_t>(v * kScale * 255.0 + (v >= 0 ? 0.5 : -0.5)); }
// Y' = 16 + 219 (0.2126 R + 0.7152 G + 0.0722 B) on the 8-bit scale / 255.
constexpr double kY = 219.0 / 255.0, kC = 224.0 / 255.0;
constexpr std::int32_t kYR = fx(kY * 0.2126), kYG = fx(kY * 0.7152), kYB = fx(kY * 0.0722);
constexpr std::int32_t kUR = fx(kC * -0.2126 / 1.8556), kUG = fx(kC * -0.7152 / 1.8556), kUB = fx(kC * 0.5);
constexpr std::int32_t kVR = fx(kC * 0.5), kVG = fx(kC * -0.7152 / 1.5748), kVB = fx(kC * -0.0722 / 1.5748);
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
SORVIDA_DISPATCH(lumaRow, (const u16* __restrict p, std::uint8_t* __restrict y, int W), (p, y, W))

template <int>
SORVIDA_INLINE void chromaRowBody(const u16* __restrict p0, const u16* __restrict p1, std::uint8_t* __restrict u,
                                  std::uint8_t* __restrict v, int W) {
    const int CW = (W + 1) / 2;
    int cx = 0;
    // Eight chroma pixels from 16 whole columns of both rows per step.
    for (; 2 * cx + 16 <= W; cx += 8) {
        simd::v8u32 r0, g0, b0, a0, r1, g1, b1, a1, r2, g2, b2, a2, r3, g3, b3, a3;
        simd::deinterleave8(p0 + 8 * cx, r0, g0, b0, a0);
        simd::deinterleave8(p0 + 8 * cx + 32, r1, g1, b1, a1);
        simd::deinterleave8(p1 + 8 * cx, r2, g2, b2, a2);
        simd::deinterleave8(p1 + 8 * cx + 32, r3, g3, b3, a3);
        // Sum of each 2 × 2 block: columns paired, then the two rows.
        auto block = [](simd::v8u32 lo0, simd::v8u32 hi0, simd::v8u32 lo1, simd::v8u32 hi1, v8i& out) {
            const simd::v8u32 top = __builtin_shufflevector(lo0, hi0, 0, 2, 4, 6, 8, 10, 12, 14) +
                                    __builtin_shufflevector(lo0, hi0, 1, 3, 5, 7, 9, 11, 13, 15);
            const simd::v8u32 bot = __builtin_shufflevector(lo1, hi1, 0, 2, 4, 6, 8, 10, 12, 14) +
                                    __builtin_shufflevector(lo1, hi1, 1, 3, 5, 7, 9, 11, 13, 15);
            out = __builtin_convertvector((top + bot + 2) >> 2, v8i);
        };
        v8i r, g, b;
        block(r0, r1, r2, r3, r), block(g0, g1, g2, g3, g), block(b0, b1, b2, b3, b);
        store8Bytes(u + cx, kUR * r + kUG * g + kUB * b + kCBias);
        store8Bytes(v + cx, kVR * r + kVG * g + kVB * b + kCBias);
    }
    for (; cx < CW; ++cx) {
        int xa = 2 * cx, xb = std::min(2 * cx + 1, W - 1);
        // Sum of four 16-bit values fits; divide by 4 after weighting.
        std::int32_t r = (p0[4 * xa] + p0[4 * xb] + p1[4 * xa] + p1[4 * xb] + 2) >> 2;
        std::int32_t g = (p0[4 * xa + 1] + p0[4 * xb + 1] + p1[4 * xa + 1] + p1[4 * xb + 1] + 2) >> 2;
        std::int32_t b = (p0[4 * xa + 2] + p0[4 * xb + 2] + p1[4 * xa + 2] + p1[4 * xb + 2] + 2) >> 2;
        u[cx] = sat8(kUR * r + kUG * g + kUB * b + kCBias);
        v[cx] = sat8(kVR * r + kVG * g + kVB * b + kCBias);
    }
}
SORVIDA_DISPATCH(chromaRow,
                 (const u16* __restrict p0, const u16* __restrict p1, std::uint8_t* __restrict u,
                  std::uint8_t* __restrict v, int W),
                 (p0, p1, u, v, W))

}  // namespace

void convertToYuv420(RenderContext& ctx, const Image& frame, std::uint8_t* y, int yStride,
                     std::uint8_t* u, int uStride, std::uint8_t* v, int vStride) {
    const int W = frame.width(), H = frame.height();
    const int CH = (H + 1) / 2;
    // One job per chroma row: it owns luma rows 2j and 2j + 1 (top-down).
    ctx.pool().forRows(CH, [&](int j0, int j1) {
        for (int j = j0; j < j1; ++j) {
            int top = 2 * j, next = std::min(2 * j + 1, H - 1);
            const u16* p0 = frame.row(H - 1 - top);
            const u16* p1 = frame.row(H - 1 - next);
            lumaRow(p0, y + static_cast<std::ptrdiff_t>(top) * yStride, W);
            if (next != top) lumaRow(p1, y + static_cast<std::ptrdiff_t>(next) * yStride, W);
            chromaRow(p0, p1, u + static_cast<std::ptrdiff_t>(j) * uStride,
                      v + static_cast<std::ptrdiff_t>(j) * vStride, W);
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
            std::uint8_t* o = out.rgba.data() + static_cast<std::size_t>(j) * static_cast<std::size_t>(W) * 4;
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
                for (int c = 0; c < 3; ++c) d[c] = static_cast<u16>((s[c] * a * 65535u + 32512) / 65025);
            }
            d[3] = static_cast<u16>(a * 257);
        }
    }
}

}  // namespace sorvida
