// SPDX-License-Identifier: GPL-3.0-or-later
// The fast kernels of the image layer against plain scalar oracles, in both
// builds (AVX2 where the processor has it, and the baseline), at small sizes.

#include <gtest/gtest.h>

#include "support/image_compare.h"

#include <cmath>
#include <functional>
#include <numbers>
#include <random>
#include <utility>
#include <vector>

#include "compose/effects.h"
#include "pixels/image_ops.h"
#include "pixels/simd.h"
#include "compose/transitions.h"

namespace sorvida {
namespace {

// Premultiplied pixels with every kind of content: opaque, translucent and
// fully transparent, random enough that a wrong tap or lane shows.
Image randomImage(int w, int h, unsigned seed) {
    // The generator's sequence is fixed by the standard, so a seed names the same picture on every
    // run and a failure can be repeated.
    std::mt19937 rng(seed);
    Image im(w, h);
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            // Kind 0 is fully transparent and kind 1 opaque; kinds 2 and 3 draw a random alpha, so
            // about half of the pixels are translucent.
            const int kind = static_cast<int>(rng() % 4);
            const auto a =
                static_cast<std::uint16_t>(kind == 0 ? 0 : (kind == 1 ? 65535 : rng() % 65536));
            // Drawing from 0 to a keeps the premultiplied rule that no colour exceeds its alpha. A
            // transparent pixel gets zeros without drawing from the generator.
            auto c = [&] { return static_cast<std::uint16_t>(a == 0 ? 0 : rng() % (a + 1u)); };
            // The braces fix the order of the three draws from left to right; as plain function
            // arguments their order would be up to the compiler.
            im.setPixel(x, y, {c(), c(), c(), a});
        }
    }
    return im;
}

// Both builds of the kernels in turn.
void forEachBuild(const std::function<void(const char*)>& body) {
    // The automatic build runs first and the baseline second. Tests that store results by build
    // number rely on this order and on exactly two calls.
    for (bool baseline : {false, true}) {
        simd::forceBaseline(baseline);
        body(baseline ? "baseline" : "automatic");
    }
    // The switch outlives the call, so it is put back for the tests that follow. An ASSERT that
    // fails inside the body leaves only the body, and this line still runs.
    simd::forceBaseline(false);
}

// Divides by 65535 with rounding to nearest, without a division: 32767 gives 0 and 32768 gives 1.
// The largest product of two channels, 65535 · 65535, gives 65535, and the sums on the way still
// fit in 32 bits.
std::uint32_t div65535(std::uint32_t t) {
    t += 32768;
    return (t + (t >> 16)) >> 16;
}

// Two neighbouring source positions along one axis and their weights in units of 1/65536. The
// weights add up to 65536 unless a transparent edge has removed one or both.
struct OracleTap {
    int i0, i1;
    std::uint32_t w0, w1;
};
OracleTap oracleTap(double s, int n, Edge edge) {
    const double f = std::floor(s);
    // The clamp comes before the conversion, because a position far outside might not fit in an
    // int. The margin of 4 keeps such taps outside the picture, so the transparent test below
    // still drops them.
    int i0 = static_cast<int>(std::clamp(f, -4.0, n + 4.0)), i1 = i0 + 1;
    // The fraction is taken from the unclamped floor. It may round up to a full 65536, which
    // leaves w0 at 0.
    std::uint32_t w1 = static_cast<std::uint32_t>(std::lround((s - f) * 65536.0)), w0 = 65536 - w1;
    if (edge == Edge::transparent) {
        if (i0 < 0 || i0 >= n) w0 = 0;
        if (i1 < 0 || i1 >= n) w1 = 0;
    }
    // Indices are brought inside only after the edge test, so that even a tap of weight zero reads
    // a valid pixel.
    return {std::clamp(i0, 0, n - 1), std::clamp(i1, 0, n - 1), w0, w1};
}

// One warped pixel into d, as the image layer defines it: bilinear sample
// (rows first for axis-aligned maps, columns first otherwise), then alpha,
// then replace or source-over.
void oraclePixel(const Image& src, const Affine& inv, bool separable, Edge edge, int x, int y,
                 std::uint32_t alpha16, Blend blend, std::uint16_t* d) {
    // The inverse map is applied to the pixel's centre, and the 0.5 taken off again turns the
    // result back into an index. Under the identity, x = 3 gives 3.5 − 0.5 = 3 with no weight on
    // the next pixel.
    const double cx = x + 0.5, cy = y + 0.5;
    const OracleTap tx = oracleTap(inv.a * cx + inv.c * cy + inv.tx - 0.5, src.width(), edge);
    const OracleTap ty = oracleTap(inv.b * cx + inv.d * cy + inv.ty - 0.5, src.height(), edge);
    std::uint32_t v[4] = {0, 0, 0, 0};
    // When both taps of an axis are gone the pixel lies wholly outside: replace then writes the
    // zeros of v, while source-over leaves the destination alone.
    if (tx.w0 + tx.w1 != 0 && ty.w0 + ty.w1 != 0) {
        auto at = [&](int i, int j, int c) -> std::uint32_t { return src.row(j)[4 * i + c]; };
        for (int c = 0; c < 4; ++c) {
            // Each stage rounds to 16 bits, so the two orders can differ in the last unit, and the
            // oracle has to follow the order that the map's kind selects.
            if (separable) {
                // The weights add up to at most 65536, so the sum with its rounding term stays at
                // or below 65535 · 65536 + 32768, which fits in 32 bits.
                const std::uint32_t c0 =
                    (at(tx.i0, ty.i0, c) * ty.w0 + at(tx.i0, ty.i1, c) * ty.w1 + 32768) >> 16;
                const std::uint32_t c1 =
                    (at(tx.i1, ty.i0, c) * ty.w0 + at(tx.i1, ty.i1, c) * ty.w1 + 32768) >> 16;
                v[c] = (c0 * tx.w0 + c1 * tx.w1 + 32768) >> 16;
            } else {
                const std::uint32_t r0 =
                    (at(tx.i0, ty.i0, c) * tx.w0 + at(tx.i1, ty.i0, c) * tx.w1 + 32768) >> 16;
                const std::uint32_t r1 =
                    (at(tx.i0, ty.i1, c) * tx.w0 + at(tx.i1, ty.i1, c) * tx.w1 + 32768) >> 16;
                v[c] = (r0 * ty.w0 + r1 * ty.w1 + 32768) >> 16;
            }
            // An alpha of 65536 leaves the value unchanged, so full opacity needs no branch. The
            // alpha channel is scaled like the colours, which keeps the pixel premultiplied.
            v[c] = (v[c] * alpha16 + 32768) >> 16;
        }
    } else if (blend == Blend::over) {
        return;
    }
    for (int c = 0; c < 4; ++c) {
        // Source-over needs the finished alpha in v[3], which is why blending waits for a loop of
        // its own. The two parts are rounded separately, and the minimum keeps their sum within 16
        // bits.
        const std::uint32_t r =
            blend == Blend::replace
                ? v[c]
                : std::min<std::uint32_t>(65535, v[c] + div65535(d[c] * (65535 - v[3])));
        d[c] = static_cast<std::uint16_t>(r);
    }
}

using test::maxDifference;

TEST(Kernels, WarpMatchesTheScalarOracle) {
    // Source and destination differ in both width and height, so a kernel that took one picture's
    // size for the other's would show.
    const Image src = randomImage(41, 29, 1);
    const Image below = randomImage(37, 31, 2);
    struct Case {
        const char* name;
        Affine m;
        int tolerance;  // the rotating path steps positions in fixed point
    };
    // The maps made of scales and shifts are axis-aligned and must match exactly; those with a
    // rotation take the other sampling order and may be off by one.
    const Case cases[] = {
        {"zoom", Affine::about(20, 14, Affine::scale(1.37)).then(Affine::translation(2.3, -0.6)),
         0},
        {"shrink",
         Affine::about(20, 14, Affine::scale(0.61, 0.83)).then(Affine::translation(-3.1, 4.4)), 0},
        {"whole shift", Affine::translation(-5, 3), 0},
        // Weights of one half: every odd difference of two taps is a tie to
        // round, upwards and downwards.
        {"half shift", Affine::translation(0.5, -2.5), 0},
        {"rotation", Affine::about(18, 15, Affine::rotation(0.7).then(Affine::scale(0.8))), 1},
        {"rotation and zoom",
         Affine::about(18, 15, Affine::rotation(-2.2).then(Affine::scale(1.9)))
             .then(Affine::translation(0.4, 0.2)),
         1},
        // Long inside runs at shallow and steep angles: the eight-pixel
        // steps, the pairs after them and the ring pixels on both sides.
        {"slight turn",
         Affine::about(20, 14, Affine::rotation(0.03).then(Affine::scale(0.93)))
             .then(Affine::translation(-1.3, 0.6)),
         1},
        {"quarter turn", Affine::about(18, 15, Affine::rotation(-1.56).then(Affine::scale(1.1))),
         1},
        {"spin", Affine::about(18, 15, Affine::rotation(0.34).then(Affine::scale(0.87))), 1},
    };
    ThreadPool pool(3);
    RenderContext ctx(pool);
    forEachBuild([&](const char* build) {
        for (const Case& c : cases) {
            // The kernel is given the forward map, whereas the oracle asks where a destination
            // pixel comes from and needs the inverse.
            const Affine inv = c.m.inverted();
            for (Edge edge : {Edge::clamp, Edge::transparent}) {
                for (Blend blend : {Blend::replace, Blend::over}) {
                    for (float alpha : {1.0f, 0.55f}) {
                        // Both start from the same backdrop, since source-over reads what is
                        // already there and the oracle writes into want pixel by pixel.
                        Image got = below, want = below;
                        warp(ctx, src, c.m, edge, got, blend, alpha);
                        // 1.0 becomes 65536 and 0.55 becomes 36045, the nearest to 36044.8.
                        const auto alpha16 =
                            static_cast<std::uint32_t>(std::lround(alpha * 65536.0f));
                        for (int y = 0; y < want.height(); ++y) {
                            for (int x = 0; x < want.width(); ++x) {
                                oraclePixel(src, inv, c.m.isAxisAligned(), edge, x, y, alpha16,
                                            blend, want.row(y) + 4 * x);
                            }
                        }
                        EXPECT_LE(maxDifference(got, want), c.tolerance)
                            << build << " " << c.name << " edge " << int(edge) << " blend "
                            << int(blend) << " alpha " << alpha;
                    }
                }
            }
        }
    });
}

}  // namespace
}  // namespace sorvida

namespace sorvida {
namespace {

// Every transition and effect gives the same pixels from both builds of the
// kernels (odd sizes reach the scalar tails of the vector loops).
TEST(Kernels, BothBuildsAgreeOnEveryTransitionAndEffect) {
    const PixelSize size{45, 71};
    const Image from = randomImage(size.width, size.height, 3),
                to = randomImage(size.width, size.height, 4);
    ThreadPool pool(2);
    RenderContext ctx(pool);
    // Renders from an empty image under the chosen build and then returns to the automatic one.
    // Since it sets the build itself, the order in which a caller's two runs are evaluated does
    // not matter.
    auto run = [&](bool baseline, const std::function<void(Image&)>& body) {
        simd::forceBaseline(baseline);
        Image out;
        body(out);
        simd::forceBaseline(false);
        return out;
    };
    for (TransitionKind kind : kAllTransitionKinds) {
        for (double p : {0.3, 0.71}) {
            // The rows are built inside the body, so that any kernel work done while constructing
            // them also runs under the build being tested.
            auto body = [&](Image& out) {
                composeRows(ctx, out,
                            TransitionRows(ctx, kind, PictureRows(from), PictureRows(to), p));
            };
            EXPECT_EQ(maxDifference(run(false, body), run(true, body)), 0)
                << rawValue(kind) << " at " << p;
        }
    }
    for (VideoEffect effect : kAllVideoEffects) {
        auto body = [&](Image& out) {
            // The effect works in place, so each run needs a fresh copy of the picture; otherwise
            // the second would start from the first one's result.
            out = from;
            applyEffect(effect, out, 0.02, 0.5, size, ctx);
        };
        EXPECT_EQ(maxDifference(run(false, body), run(true, body)), 0) << rawValue(effect);
    }
}

}  // namespace
}  // namespace sorvida

namespace sorvida {
namespace {

TEST(Kernels, CompositeOverMatchesTheScalarOracle) {
    const Image top = randomImage(23, 17, 5), bottom = randomImage(23, 17, 6);
    ThreadPool pool(2);
    RenderContext ctx(pool);
    forEachBuild([&](const char* build) {
        for (float alpha : {1.0f, 0.4f}) {
            const auto a16 = static_cast<std::uint32_t>(std::lround(alpha * 65536.0f));
            Image want = bottom;
            for (int y = 0; y < want.height(); ++y) {
                for (int x = 0; x < want.width(); ++x) {
                    const std::uint16_t* t = top.row(y) + 4 * x;
                    std::uint16_t* d = want.row(y) + 4 * x;
                    // A transparent top pixel holds zeros in every channel, so skipping it gives
                    // the same result as blending it.
                    if (t[3] == 0) continue;
                    std::uint32_t s[4];
                    // All four channels are scaled before any is blended, because the blend below
                    // needs the scaled alpha s[3] from its first channel on.
                    for (int c = 0; c < 4; ++c)
                        s[c] = alpha == 1.0f ? t[c] : (t[c] * a16 + 32768) >> 16;
                    for (int c = 0; c < 4; ++c) {
                        d[c] = static_cast<std::uint16_t>(
                            std::min<std::uint32_t>(65535, s[c] + div65535(d[c] * (65535 - s[3]))));
                    }
                }
            }
            // The destination starts empty, so this call also covers the composite giving it the
            // size of the bottom picture.
            Image out;
            compositeOver(ctx, top, alpha, bottom, out);
            EXPECT_EQ(maxDifference(out, want), 0) << build << " alpha " << alpha;
            // Placed, in place, partly outside the destination.
            Image placedGot = bottom;
            compositeOver(ctx, PlacedImage{top, 5, -3}, alpha, placedGot);
            // Each pixel against a 1 × 1 composite (the scalar tail).
            for (int y = 0; y < bottom.height(); ++y) {
                for (int x = 0; x < bottom.width(); ++x) {
                    // The picture is placed at (5, -3), so destination (5, 0) shows its pixel (0,
                    // 3) and its lowest three rows fall outside.
                    const int sx = x - 5, sy = y + 3;
                    // Two bounds are enough: x reaches 22, so sx is at most 17 of 23 columns, and
                    // y starts at 0, so sy is at least 3. Columns 5 to 22 and rows 0 to 13 are
                    // covered.
                    const bool covered = sx >= 0 && sy < top.height();
                    Pixel16 expect = bottom.pixel(x, y);
                    if (covered) {
                        // The expected pixel comes from the same function at a size of one, after
                        // the whole-picture comparison above has tied that function to the oracle.
                        Image one(1, 1), under(1, 1);
                        one.setPixel(0, 0, top.pixel(sx, sy));
                        under.setPixel(0, 0, bottom.pixel(x, y));
                        Image res;
                        compositeOver(ctx, one, alpha, under, res);
                        expect = res.pixel(0, 0);
                    }
                    // An ASSERT stops at the first wrong pixel instead of reporting hundreds. It
                    // returns from this build's body only, so the other build is still tried.
                    ASSERT_EQ(placedGot.pixel(x, y), expect) << build << " at " << x << "," << y;
                }
            }
        }
    });
}

}  // namespace
}  // namespace sorvida

namespace sorvida {
namespace {

// BT.709 limited range from the definition, in floating point; the kernels
// work in fixed point, so a code value may differ by one.
TEST(Kernels, Yuv420MatchesTheFloatingPointDefinition) {
    ThreadPool pool(2);
    RenderContext ctx(pool);
    // Opaque pixels whose channels are each 0, 1, 65534 or 65535: the ends of
    // the range, where an offset or a saturation would be off first.
    auto extremes = [](int w, int h) {
        constexpr std::uint16_t kEnds[] = {0, 1, 65534, 65535};
        Image im(w, h);
        for (int y = 0; y < h; ++y) {
            for (int x = 0; x < w; ++x) {
                // The base-4 digits of i pick the three channels: x = 1, y = 0 gives i = 7 and so
                // 65535, 1, 0. Since 7 shares no factor with 64, the 48 columns of a row are 48
                // different colours, and the four rows together reach all 64.
                const int i = x * 7 + y * 13;
                im.setPixel(x, y, {kEnds[i % 4], kEnds[(i / 4) % 4], kEnds[(i / 16) % 4], 65535});
            }
        }
        return im;
    };
    for (const Image& img : {randomImage(37, 9, 7), randomImage(64, 6, 7), extremes(48, 4)}) {
        const int w = img.width(), h = img.height();
        // Chroma sizes round up, so an odd last column or row still gets a sample: 37 × 9 has 19 ×
        // 5.
        const int cw = (w + 1) / 2, ch = (h + 1) / 2;
        // Slot 0 receives the automatic build and slot 1 the baseline, in the order in which
        // forEachBuild calls the body.
        std::vector<std::uint8_t> ys[2], us[2], vs[2];
        int build = 0;
        forEachBuild([&](const char*) {
            auto& y = ys[build];
            auto& u = us[build];
            auto& v = vs[build];
            y.assign(static_cast<std::size_t>(w * h), 0),
                u.assign(static_cast<std::size_t>(cw * ch), 0),
                v.assign(static_cast<std::size_t>(cw * ch), 0);
            convertToYuv420(ctx, img, y.data(), w, u.data(), cw, v.data(), cw);
            ++build;
        });
        // The builds must agree to the byte. That is why the comparison with the definition
        // further down looks at slot 0 alone.
        EXPECT_EQ(ys[0], ys[1]);
        EXPECT_EQ(us[0], us[1]);
        EXPECT_EQ(vs[0], vs[1]);
        // Rows are counted from the top here, as in the output planes, while the image counts them
        // from the bottom. The stored premultiplied value is used as it is, so a translucent pixel
        // counts as if it lay over black.
        auto channel = [&](int x, int row, int c) {
            return img.row(h - 1 - row)[4 * x + c] / 65535.0;
        };
        for (int j = 0; j < h; ++j) {
            for (int x = 0; x < w; ++x) {
                const double luma = 0.2126 * channel(x, j, 0) + 0.7152 * channel(x, j, 1) +
                                    0.0722 * channel(x, j, 2);
                EXPECT_NEAR(ys[0][static_cast<std::size_t>(j * w + x)], 16 + 219 * luma, 1.0)
                    << x << "," << j;
            }
        }
        for (int j = 0; j < ch; ++j) {
            for (int i = 0; i < cw; ++i) {
                double rgb[3] = {0, 0, 0};
                // At an odd edge the last column or row stands in for its missing neighbour. With
                // w = 37 the last block has xa = xb = 36, so that column counts twice and the
                // divisor stays 4.
                const int xa = 2 * i, xb = std::min(2 * i + 1, w - 1), ya = 2 * j,
                          yb = std::min(2 * j + 1, h - 1);
                for (int c = 0; c < 3; ++c)
                    rgb[c] = (channel(xa, ya, c) + channel(xb, ya, c) + channel(xa, yb, c) +
                              channel(xb, yb, c)) /
                             4;
                const double luma = 0.2126 * rgb[0] + 0.7152 * rgb[1] + 0.0722 * rgb[2];
                // The divisors are 2 · (1 − 0.0722) and 2 · (1 − 0.2126), which scale each colour
                // difference to ±0.5. Times 224 that is ±112 around 128, so the codes run from 16
                // to 240.
                EXPECT_NEAR(us[0][static_cast<std::size_t>(j * cw + i)],
                            128 + 224 * (rgb[2] - luma) / 1.8556, 1.0);
                EXPECT_NEAR(vs[0][static_cast<std::size_t>(j * cw + i)],
                            128 + 224 * (rgb[0] - luma) / 1.5748, 1.0);
            }
        }
    }
}

}  // namespace
}  // namespace sorvida

namespace sorvida {
namespace {

TEST(Kernels, WarpOverIsCopyThenWarpOver) {
    const Image src = randomImage(29, 23, 8), bottom = randomImage(31, 19, 9);
    ThreadPool pool(2);
    RenderContext ctx(pool);
    for (const Affine& m :
         {Affine::about(15, 10, Affine::scale(1.3)),
          Affine::about(15, 10, Affine::rotation(0.4).then(Affine::scale(0.7)))}) {
        for (Edge edge : {Edge::clamp, Edge::transparent}) {
            for (float alpha : {1.0f, 0.3f, 0.0f}) {
                // The reference blends into a copy of the bottom picture, whereas warpOver reads
                // the bottom separately and fills an image that starts empty. At alpha 0 the
                // result must be the bottom picture itself.
                Image want = bottom, got;
                warp(ctx, src, m, edge, want, Blend::over, alpha);
                warpOver(ctx, src, m, edge, bottom, got, alpha);
                EXPECT_EQ(maxDifference(got, want), 0) << int(edge) << " " << alpha;
            }
        }
    }
}

TEST(Kernels, AnEightBitPictureWarpsAsItsWidenedPixels) {
    // Prepared photos are kept at 8 bits: warping one must give exactly the
    // pixels of warping the 16-bit picture it stands for, in both builds,
    // along the separable path (zoom and pan) and the rotated one.
    const Image8 small(randomImage(37, 29, 10));
    const Image wide = small.widened();
    // The positions include the first and last column and row, where a wrong stride or offset
    // would show.
    for (int x : {0, 5, 36}) {
        for (int y : {0, 11, 28}) EXPECT_EQ(small.pixel(x, y), wide.pixel(x, y));
    }
    ThreadPool pool(2);
    RenderContext ctx(pool);
    forEachBuild([&](const char* build) {
        for (const Affine& m :
             {Affine::about(18, 14, Affine::scale(1.17)).then(Affine::translation(2.3, 0)),
              Affine::scale(0.61), Affine::translation(-1.5, 0.5),
              Affine::about(18, 14, Affine::rotation(0.3))}) {
            for (Edge edge : {Edge::clamp, Edge::transparent}) {
                Image want(41, 31), got(41, 31);
                warp(ctx, wide, m, edge, want);
                warp(ctx, small, m, edge, got);
                EXPECT_EQ(maxDifference(got, want), 0) << build << " " << int(edge) << " " << m.a;
            }
        }
    });
}

TEST(Image8, RoundsEveryChannelToTheNearestEightBitValue) {
    Image im(3, 1);
    // An 8-bit step is 257 wide, so the values sit on both sides of a rounding boundary: 128 is
    // just under half a step and goes to 0, 129 to 1; 385 goes to 1 and 386 to 2; 32767 goes to
    // 127 and 32768 to 128.
    im.setPixel(0, 0, {0, 128, 129, 65535});
    im.setPixel(1, 0, {385, 386, 32767, 32768});
    im.setPixel(2, 0, {0, 0, 0, 0});
    const Image8 small(im);
    EXPECT_EQ(small.pixel(0, 0), (Pixel16{0, 0, 257, 65535}));
    EXPECT_EQ(small.pixel(1, 0), (Pixel16{257, 2 * 257, 127 * 257, 128 * 257}));
    EXPECT_EQ(small.pixel(2, 0), (Pixel16{0, 0, 0, 0}));
}

}  // namespace
}  // namespace sorvida

#include "pixels/kernels.h"

namespace sorvida {
namespace {

// The colour looks as their comments write them, in double precision, one
// pixel at a time: the oracle of the per-row look pass (eight pixels per
// vector step and a scalar tail, the vignette's untouched centre skipped).
struct LookOracle {
    // Held by reference, so the pass and the noise tables it points to must outlive the oracle.
    const fx::LookPass& pass;
    int width, height;

    static double clamp01(double v) { return std::clamp(v, 0.0, 1.0); }
    // A grain value cs of 0.5 leaves the colour cb unchanged; lower values darken it and higher
    // ones lighten it. The two formulas for d meet at cb = 0.25, where both give 0.5.
    static double softLight(double cb, double cs) {
        if (cs <= 0.5) return cb - (1 - 2 * cs) * cb * (1 - cb);
        const double d = cb <= 0.25 ? ((16 * cb - 12) * cb + 4) * cb : std::sqrt(cb);
        return cb + (2 * cs - 1) * (d - cb);
    }
    void look(double c[3]) const {
        if (pass.look == fx::Look::film) {
            // The luma is taken before the loop, which overwrites the channels it is made from.
            const double l = 0.2126 * c[0] + 0.7152 * c[1] + 0.0722 * c[2];
            const double lo[3] = {0.10, 0.10, 0.13}, hi[3] = {0.93, 0.92, 0.88};
            for (int i = 0; i < 3; ++i) {
                // Keeps 70 percent of the distance from grey, lifts the middle by at most 0.025
                // and maps the result into the range from lo to hi. Black becomes (0.10, 0.10,
                // 0.13) and white (0.93, 0.92, 0.88).
                const double v = clamp01(l + (c[i] - l) * 0.7);
                c[i] = lo[i] + (hi[i] - lo[i]) * (v + 0.1 * v * (1 - v));
            }
        } else if (pass.look == fx::Look::vintage) {
            // The toned colour mixes all three channels, so it is complete before any channel
            // changes. Nothing is clamped here: white ends near 1.156 in red, and a vignette
            // applied later works on that larger value.
            const double s[3] = {0.393 * c[0] + 0.769 * c[1] + 0.189 * c[2],
                                 0.349 * c[0] + 0.686 * c[1] + 0.168 * c[2],
                                 0.272 * c[0] + 0.534 * c[1] + 0.131 * c[2]};
            for (int i = 0; i < 3; ++i)
                c[i] = (c[i] + (s[i] - c[i]) * 0.55 + 0.02 - 0.5) * 0.92 + 0.5;
        }
    }
    Pixel16 operator()(Pixel16 p, int x, int y) const {
        const double a = p.a / 65535.0;
        // The looks work on straight colour, so the alpha is divided out first. A transparent
        // pixel has nothing to divide by and starts as black; the final multiplication by its
        // alpha returns it to zero.
        double c[3] = {p.a > 0 ? double(p.r) / p.a : 0, p.a > 0 ? double(p.g) / p.a : 0,
                       p.a > 0 ? double(p.b) / p.a : 0};
        look(c);
        for (double& v : c) v += pass.brightness;
        if (pass.vignette != 0) {
            // Inside r0 nothing darkens, beyond r1 the full strength applies, and a smooth step
            // joins the two. With radius 9 and falloff 0.6 the fade runs from 3.6 to 9, and at
            // strength 0.7 the outside keeps 0.3 of its colour.
            const double r1 = pass.vignetteRadius, r0 = r1 * (1 - pass.vignetteFalloff);
            const double d = std::hypot(x + 0.5 - 0.5 * width, y + 0.5 - 0.5 * height);
            const double t = clamp01((d - r0) / (r1 - r0));
            for (double& v : c) v *= 1 - pass.vignette * t * t * (3 - 2 * t);
        }
        if (pass.grain > 0) {
            const fx::NoisePlanes& np = pass.noise;
            const int nx = np.columns != nullptr ? np.columns[x] : x;
            const int ny = np.rows != nullptr ? np.rows[y] : y;
            // The noise offset moves the reading position back from the margin, so offsets from 0
            // to the margin stay inside the field. With margin 6 and offset 4, picture column 0
            // reads field column 2 and column 28 reads 30 of 35.
            const auto at = static_cast<std::size_t>((ny - pass.noiseY + np.margin) * np.width +
                                                     np.margin - pass.noiseX + nx);
            const double ns = np.grey[at] / 255.0, na = np.alpha[at] / 255.0 * pass.grain;
            // The clamp has to come first: the looks, the brightness and the vignette can leave
            // values outside 0 to 1, and soft light takes a square root.
            for (double& v : c) v = clamp01(v), v += na * (softLight(v, ns) - v);
        }
        const double ak = clamp01(a) * 65535;
        // Multiplies the alpha back in and rounds to nearest. As the colour is clamped to 1
        // beforehand, no channel can end up above the alpha.
        auto q = [&](double v) {
            return static_cast<std::uint16_t>(std::floor(clamp01(v) * ak + 0.5));
        };
        return {q(c[0]), q(c[1]), q(c[2]), static_cast<std::uint16_t>(std::floor(ak + 0.5))};
    }
};

// The colour controls (the make's fade, a photo's dimmed background, and
// controls that push colours past both ends) give the same pixels in both
// builds, over a row long enough for the vector steps and their tail.
TEST(Kernels, ColourControlsAreTheSameInBothBuilds) {
    const Image src = randomImage(45, 7, 13);
    ThreadPool pool(2);
    RenderContext ctx(pool);
    for (const ColorControls& cc :
         {ColorControls{.saturation = 1, .brightness = -0.4f}, ColorControls{1.1f, -0.12f, 1.0f},
          ColorControls{0.3f, 0.25f, 1.6f}}) {
        // The controls work in place, so each build gets its own copy of the source.
        Image got[2] = {src, src};
        for (int baseline : {0, 1}) {
            simd::forceBaseline(baseline == 1);
            colorControls(ctx, got[baseline], cc);
        }
        simd::forceBaseline(false);
        EXPECT_EQ(maxDifference(got[0], got[1]), 0) << cc.saturation << " " << cc.brightness;
        // Without this, controls that did nothing in either build would pass the comparison above.
        EXPECT_GT(maxDifference(got[0], src), 0);
    }
}

TEST(Kernels, LookPassMatchesTheOracle) {
    // A width of 29 is three vector steps of eight and a tail of five. The noise field is larger
    // than the picture by the margin, which leaves room for the offsets.
    const int W = 29, H = 11, margin = 6;
    const Image src = randomImage(W, H, 11);
    std::mt19937 rng(12);
    std::vector<std::uint8_t> grey((W + margin) * (H + margin)), alpha(grey.size());
    for (std::size_t i = 0; i < grey.size(); ++i)
        grey[i] = static_cast<std::uint8_t>(rng()), alpha[i] = static_cast<std::uint8_t>(rng());
    // The planes refer to the two vectors rather than owning the bytes, so the vectors must stay
    // alive and unresized while the passes are used.
    const fx::NoisePlanes noise{grey.data(), alpha.data(), W + margin, H + margin, margin};
    // The photographic looks as the effects use them (vignette and grain;
    // the vignette's radius small enough for rows with and without an
    // untouched centre), a look alone, and a brightness alone (the pulse).
    const fx::LookPass photo{.vignette = 0.7f,
                             .vignetteRadius = 9,
                             .vignetteFalloff = 0.6f,
                             .grain = 0.3f,
                             .noise = noise,
                             .noiseX = 4,
                             .noiseY = 2};
    std::vector<fx::LookPass> passes;
    for (fx::Look look : {fx::Look::film, fx::Look::vintage}) {
        fx::LookPass p = photo;
        p.look = look;
        passes.push_back(p);
        passes.push_back({.look = look});
    }
    // A frame drawn smaller than the field reads it through its columns'
    // and rows' footprints, in no order the kernel may assume.
    std::vector<int> columns(W), rows(H);
    // Since 7 and 29 share no factor, this visits each column once, but out of order: 0, 7, 14,
    // 21, 28, 6 and so on.
    for (int x = 0; x < W; ++x) columns[static_cast<std::size_t>(x)] = (7 * x) % W;
    for (int y = 0; y < H; ++y) rows[static_cast<std::size_t>(y)] = H - 1 - y;
    fx::LookPass reduced = photo;
    reduced.look = fx::Look::film;
    reduced.noise.columns = columns.data();
    reduced.noise.rows = rows.data();
    passes.push_back(reduced);
    passes.push_back({.brightness = 0.06f});
    // The negative brightness pushes dark colours below zero and, without grain, nothing clamps
    // them before the final rounding. At full strength the vignette is black from radius 14
    // outwards, which the corners reach.
    passes.push_back(
        {.brightness = -0.2f, .vignette = 1.0f, .vignetteRadius = 14, .vignetteFalloff = 0.5f});
    ThreadPool pool(2);
    RenderContext ctx(pool);
    forEachBuild([&](const char* build) {
        for (const fx::LookPass& pass : passes) {
            Image got;
            fx::lookPass(ctx, src, got, pass);
            Image want(W, H);
            const LookOracle oracle{pass, W, H};
            for (int y = 0; y < H; ++y) {
                for (int x = 0; x < W; ++x) want.setPixel(x, y, oracle(src.pixel(x, y), x, y));
            }
            EXPECT_LE(maxDifference(got, want), 1)
                << build << " look " << int(pass.look) << " grain " << pass.grain;
            // In place gives the same pixels.
            Image inPlace = src;
            // Source and destination are one image here, so the pass must have finished reading a
            // pixel before it overwrites it.
            fx::lookPass(ctx, inPlace, inPlace, pass);
            EXPECT_EQ(maxDifference(inPlace, got), 0) << build;
        }
    });
}

}  // namespace
}  // namespace sorvida

namespace sorvida {
namespace {

// The push picture under a box of fractional radius (the whip), in double
// precision: the strip [from | to] with repeating edges, moved left by e·W
// and resampled with 16-bit weights as the kernels do, then the box of
// radius n + f whose two outermost pixels weigh f.
TEST(Kernels, PushBlurMatchesTheOracle) {
    const int W = 37, H = 5;
    const Image from = randomImage(W, H, 13), to = randomImage(W, H, 14);
    forEachBuild([&](const char* build) {
        for (double e : {0.0, 0.3, 0.77}) {
            for (double radius : {0.0, 3.0, 7.35}) {
                // The kernel writes to a bare row pointer, so the image is given its size
                // beforehand.
                Image got(W, H);
                for (int y = 0; y < H; ++y)
                    fx::pushRow(from.row(y), to.row(y), W, e, radius, got.row(y));
                // The whole part of the shift selects the pixel and the fraction becomes the
                // weight: e = 0.3 moves by 11.1 pixels, which is 11 whole ones and a weight of
                // 6554.
                const double shift = e * W, whole = std::floor(shift);
                const auto w1 = static_cast<std::uint32_t>(std::lround((shift - whole) * 65536)),
                           w0 = 65536 - w1;
                // A radius of 7.35 gives n = 7 and f = 0.35: fifteen full pixels and two of 0.35
                // weigh 15.7, which is 2 · 7.35 + 1, the divisor used below.
                const int n = static_cast<int>(std::floor(radius));
                const double f = radius - n;
                int worst = 0;
                for (int y = 0; y < H; ++y) {
                    auto strip = [&](long u, int c) -> std::uint32_t {
                        // Positions before the first picture repeat its first pixel and those past
                        // the second repeat its last. Index 36 is still the outgoing picture, 37
                        // the first pixel of the incoming one.
                        u = std::clamp(u, 0L, 2L * W - 1);
                        return u < W ? from.row(y)[4 * u + c] : to.row(y)[4 * (u - W) + c];
                    };
                    auto sample = [&](int x, int c) {
                        const long u = x + static_cast<long>(whole);
                        // The resampled value is rounded to a whole number before the box adds it
                        // up, as in the fixed-point kernels; averaging unrounded samples would be
                        // a slightly different oracle.
                        return static_cast<double>(
                            (strip(u, c) * w0 + strip(u + 1, c) * w1 + 32768) >> 16);
                    };
                    for (int x = 0; x < W; ++x) {
                        for (int c = 0; c < 4; ++c) {
                            double sum = 0;
                            for (int k = -n; k <= n; ++k) sum += sample(x + k, c);
                            if (radius > 0)
                                sum += f * (sample(x - n - 1, c) + sample(x + n + 1, c));
                            const double want = radius > 0 ? sum / (2 * radius + 1) : sum;
                            // The largest error is collected and checked once per setting, so a
                            // broken kernel gives one message instead of one per channel.
                            worst =
                                std::max(worst, static_cast<int>(std::abs(got.row(y)[4 * x + c] -
                                                                          std::floor(want + 0.5))));
                        }
                    }
                }
                EXPECT_LE(worst, 1) << build << " e " << e << " radius " << radius;
            }
        }
    });
}

// The bloom in double precision: squared colour averaged over 4 × 4 blocks,
// a Gaussian of sigma radius ÷ 4 along rows then columns (edges repeated),
// resampled bilinearly at (x + 0.5) / 4 − 0.5, screened with the intensity.
TEST(Kernels, BloomMatchesTheOracle) {
    const int W = 37, H = 23;
    const Image src = randomImage(W, H, 15);
    const double radius = 10, intensity = 0.7;
    // Rounding up gives 10 × 6 blocks for 37 × 23, the last column of blocks being one pixel wide
    // and the last row three pixels high.
    const int sw = (W + 3) / 4, sh = (H + 3) / 4;
    std::vector<double> small(static_cast<std::size_t>(sw * sh * 4)), tmp(small.size());
    auto at = [&](int i, int j, int c) { return static_cast<std::size_t>((j * sw + i) * 4 + c); };
    for (int j = 0; j < sh; ++j) {
        for (int i = 0; i < sw; ++i) {
            for (int c = 0; c < 4; ++c) {
                double sum = 0;
                int count = 0;
                for (int y = 4 * j; y < std::min(H, 4 * j + 4); ++y) {
                    // Squaring favours bright pixels: full scale stays at about 65534, while half
                    // scale drops to a quarter. The pixels are counted as they are added, so a
                    // partial block at the edge is divided by its own size.
                    for (int x = 4 * i; x < std::min(W, 4 * i + 4); ++x, ++count)
                        sum += std::pow(src.row(y)[4 * x + c], 2) / 65536;
                }
                small[at(i, j, c)] = sum / count;
            }
        }
    }
    const double sigma = radius / 4;
    // The kernel reaches three sigma to each side. With radius 10, sigma is 2.5 and r is 8, which
    // makes 17 weights.
    const int r = static_cast<int>(std::ceil(3 * sigma));
    std::vector<double> g;
    double total = 0;
    for (int k = -r; k <= r; ++k) total += g.emplace_back(std::exp(-0.5 * k * k / (sigma * sigma)));
    // Cutting the tails off changes the sum, so the weights are scaled to add up to 1; otherwise
    // the glow would change in brightness.
    for (double& v : g) v /= total;
    for (int pass = 0; pass < 2; ++pass) {
        for (int j = 0; j < sh; ++j) {
            for (int i = 0; i < sw; ++i) {
                for (int c = 0; c < 4; ++c) {
                    double sum = 0;
                    for (int k = -r; k <= r; ++k) {
                        sum += g[static_cast<std::size_t>(k + r)] *
                               (pass == 0 ? small[at(std::clamp(i + k, 0, sw - 1), j, c)]
                                          : small[at(i, std::clamp(j + k, 0, sh - 1), c)]);
                    }
                    tmp[at(i, j, c)] = sum;
                }
            }
        }
        // Each pass reads neighbours and so cannot write in place. After the second swap the fully
        // blurred blocks are back in small, where the comparison reads them.
        std::swap(small, tmp);
    }
    ThreadPool pool(2);
    RenderContext ctx(pool);
    forEachBuild([&](const char* build) {
        Image got = src;
        fx::bloom(ctx, got, radius, intensity);
        int worst = 0;
        for (int y = 0; y < H; ++y) {
            // Maps a pixel's centre to a position between block centres. Rows 0 and 1 fall before
            // the first centre and are clamped to block 0; row 2 gives 0.125, an eighth of the way
            // to block 1.
            const double v = std::clamp((y + 0.5) / 4 - 0.5, 0.0, sh - 1.0);
            const int j0 = static_cast<int>(v), j1 = std::min(j0 + 1, sh - 1);
            for (int x = 0; x < W; ++x) {
                const double u = std::clamp((x + 0.5) / 4 - 0.5, 0.0, sw - 1.0);
                const int i0 = static_cast<int>(u), i1 = std::min(i0 + 1, sw - 1);
                for (int c = 0; c < 4; ++c) {
                    const double top =
                        small[at(i0, j0, c)] * (1 - (u - i0)) + small[at(i1, j0, c)] * (u - i0);
                    const double bottom =
                        small[at(i0, j1, c)] * (1 - (u - i0)) + small[at(i1, j1, c)] * (u - i0);
                    const double glow = intensity * (top * (1 - (v - j0)) + bottom * (v - j0));
                    const double base = src.row(y)[4 * x + c];
                    // The screen formula can only brighten and keeps full scale fixed: with base =
                    // 65535 the glow cancels out.
                    const double want = std::min(65535.0, glow + base - glow * base / 65535);
                    worst = std::max(worst, static_cast<int>(std::abs(got.row(y)[4 * x + c] -
                                                                      std::floor(want + 0.5))));
                }
            }
        }
        EXPECT_LE(worst, 3) << build;
    });
}

}  // namespace
}  // namespace sorvida

namespace sorvida {
namespace {

// The rows of a moved picture with a step on each gives the warp followed by
// the step, every row stepped once, in the destination's own row, also for a
// map that shows nothing; a moved 8-bit photo gives its widened pixels.
TEST(Kernels, ComposedRowsAreTheWarpFollowedByTheRowStep) {
    const Image src = randomImage(29, 23, 16);
    const Image8 small(src);
    const Image wide = small.widened();
    ThreadPool pool(3);
    RenderContext ctx(pool);
    auto pass = [](std::uint16_t* row, int y, int w) {
        // Adding the row number makes the step depend on y, so a step given the wrong row shows,
        // and halving makes a repeated step show. The result is at most 32767 + 18 and cannot
        // wrap.
        for (int i = 0; i < 4 * w; ++i) row[i] = static_cast<std::uint16_t>(row[i] / 2 + y);
    };
    forEachBuild([&](const char* build) {
        for (const Affine& m :
             {Affine::about(15, 10, Affine::scale(1.13)),
              Affine::about(15, 10, Affine::rotation(0.4).then(Affine::scale(0.7))),
              Affine::scale(0)}) {
            for (Edge edge : {Edge::clamp, Edge::transparent}) {
                for (bool eightBit : {false, true}) {
                    Image want(31, 19), got;
                    warp(ctx, eightBit ? wide : src, m, edge, want);
                    for (int y = 0; y < want.height(); ++y) pass(want.row(y), y, want.width());
                    std::vector<int> seen(static_cast<std::size_t>(want.height()), 0);
                    // The rows are told the size of the result, 31 × 19, which has to match the
                    // image that want was warped into.
                    const MovedRows rows16(src, m, edge, 31, 19), rows8(small, m, edge, 31, 19);
                    // The cast gives both branches the common base type, so the choice is a
                    // reference to one of the two sources and nothing is copied.
                    composeRows(ctx, got, eightBit ? static_cast<const RowSource&>(rows8) : rows16,
                                [&](std::uint16_t* row, int y) {
                                    // Reading got inside the step relies on composeRows giving the
                                    // image its size before the first step runs.
                                    ASSERT_EQ(row, got.row(y));
                                    // Steps may run on several threads. Different rows touch
                                    // different ints, so the counters need no lock as long as each
                                    // row is stepped once.
                                    ++seen[static_cast<std::size_t>(y)];
                                    pass(row, y, got.width());
                                });
                    EXPECT_EQ(maxDifference(got, want), 0)
                        << build << " " << int(edge) << " " << m.a << " " << eightBit;
                    // A row that was left out counts 0 and one stepped twice counts 2, so the
                    // number of ones equals the height only if each row was stepped exactly once.
                    EXPECT_EQ(std::count(seen.begin(), seen.end(), 1), got.height());
                }
            }
        }
    });
}

}  // namespace
}  // namespace sorvida
