// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include "support/image_compare.h"

#include <cmath>

#include "compose/effects.h"
#include "compose/transitions.h"

namespace sorvida {
namespace {

Image picture(int w, int h) {
    Image im(w, h);
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            const float u = float(x) / float(w), v = float(y) / float(h);
            im.setPixel(x, y,
                        Pixel16::from({0.1f + 0.8f * u, 0.9f - 0.8f * v,
                                       0.5f + 0.4f * std::sin(0.7f * float(x + y)), 1}));
        }
    }
    return im;
}

using test::maxDifference;

// The renderer finds an effect or a transition by its place in the table: a
// descriptor in the wrong place, or missing, draws another one.
TEST(Effects, EveryEffectAndTransitionHasItsOwnDescriptor) {
    ASSERT_EQ(effectDescriptors().size(), kAllVideoEffects.size());
    for (VideoEffect e : kAllVideoEffects) {
        const EffectDescriptor& d = effectDescriptor(e);
        EXPECT_EQ(d.id, e) << rawValue(e);
        EXPECT_EQ(d.name, rawValue(e));
        // A look done on the photo must also be done where the photo is not
        // alone (a transition's blend): as a row step.
        if (d.photoLook != fx::Look::none) {
            EXPECT_NE(d.rows, nullptr) << rawValue(e);
        }
        // Where an effect cannot work on rows, something must draw it.
        if (e != VideoEffect::none && d.rows == nullptr) {
            EXPECT_NE(d.whole, nullptr) << rawValue(e);
        }
    }
    ASSERT_EQ(transitionDescriptors().size(), kAllTransitionKinds.size());
    for (TransitionKind k : kAllTransitionKinds) {
        const TransitionDescriptor& d = transitionDescriptor(k);
        EXPECT_EQ(d.id, k) << rawValue(k);
        EXPECT_EQ(d.name, rawValue(k));
        EXPECT_NE(d.begin, nullptr);
        EXPECT_NE(d.row, nullptr);
    }
}

TEST(Effects, NoneReturnsItsInputAndEveryEffectKeepsTheFrame) {
    RenderContext ctx;
    const PixelSize size{48, 64};
    const Image original = picture(48, 64);
    Image im = original;
    applyEffect(VideoEffect::none, im, 1.3, 0.5, size, ctx);
    EXPECT_EQ(maxDifference(im, original), 0);
    for (VideoEffect e : kAllVideoEffects) {
        SCOPED_TRACE(std::string(rawValue(e)));
        im = original;
        applyEffect(e, im, 0.02, 0.5, size, ctx);
        ASSERT_EQ(im.width(), 48);
        ASSERT_EQ(im.height(), 64);
        for (int y = 0; y < 64; ++y)
            for (int x = 0; x < 48; ++x) ASSERT_EQ(im.pixel(x, y).a, kOne);
        if (e != VideoEffect::none && e != VideoEffect::sparkle) {
            EXPECT_GT(maxDifference(im, original), 300);
        }
        // Pure: the same moment gives the same pixels.
        Image again = original;
        applyEffect(e, again, 0.02, 0.5, size, ctx);
        EXPECT_EQ(maxDifference(im, again), 0);
    }
}

TEST(Effects, GlitchHitsEverySecondBeatFor140Milliseconds) {
    struct Case {
        double t, beat;
        std::optional<double> offset;
    };
    for (const Case& c : std::initializer_list<Case>{{0, 0.5, 18},
                                                     {0.07, 0.5, 9},
                                                     {0.139, 0.5, 18 * (1 - 0.139 / 0.14)},
                                                     {0.14, 0.5, std::nullopt},
                                                     {0.5, 0.5, std::nullopt},
                                                     {0.6, 0.5, std::nullopt},
                                                     {1.0, 0.5, 18},
                                                     {1.13, 0.5, 18 * (1 - 0.13 / 0.14)},
                                                     {1.1401, 0.5, std::nullopt},
                                                     {2.07, 0.5, 9},
                                                     {0.07, 0, std::nullopt},
                                                     {0.07, -1, std::nullopt}}) {
        SCOPED_TRACE(std::to_string(c.t) + " beat " + std::to_string(c.beat));
        const std::optional<double> d = glitchOffset(c.t, c.beat);
        ASSERT_EQ(d.has_value(), c.offset.has_value());
        if (d) {
            EXPECT_NEAR(*d, *c.offset, 1e-6);
        }
    }
}

TEST(Effects, GlitchSplitsTheChannelsByTheOffset) {
    RenderContext ctx;
    const PixelSize size{64, 32};
    const Image original = picture(64, 32);
    Image im = original;
    // t = 0.07 with beat 0.5: 9 pixels; red comes from 9 px to the left,
    // blue from (x + 9, y − 2.7): the blue layer moved left and up.
    applyEffect(VideoEffect::glitch, im, 0.07, 0.5, size, ctx);
    const Pixel16 p = im.pixel(30, 10);
    EXPECT_EQ(p.r, original.pixel(21, 10).r);
    EXPECT_EQ(p.g, original.pixel(30, 10).g);
    const double blue = 0.7 * original.pixel(39, 7).b + 0.3 * original.pixel(39, 8).b;
    EXPECT_NEAR(p.b, blue, 2);
    EXPECT_EQ(p.a, kOne);
    // Outside the window the picture is untouched.
    im = original;
    applyEffect(VideoEffect::glitch, im, 0.3, 0.5, size, ctx);
    EXPECT_EQ(maxDifference(im, original), 0);
}

TEST(Effects, PulseZoomsAndBrightensAtTheBeat) {
    struct Case {
        double t, beat, scale, brightness, tolerance;
    };
    for (const Case& c : std::initializer_list<Case>{{0, 0.5, 1.045, 0.06, 1e-12},
                                                     {1.0, 0.5, 1.045, 0.06, 1e-9},
                                                     {0.25, 0.5, 1.0014, 0.0007, 1e-4},
                                                     {0.7, 0, 1.045, 0.06, 1e-12},
                                                     {0.7, -2, 1.045, 0.06, 1e-12}}) {
        const PulseStep s = pulseAt(c.t, c.beat);
        EXPECT_NEAR(s.scale, c.scale, c.tolerance) << c.t;
        EXPECT_NEAR(s.brightness, c.brightness, c.tolerance) << c.t;
    }
    EXPECT_DOUBLE_EQ(beatPhase(0.25, 0.5), 0.5);
    EXPECT_DOUBLE_EQ(beatPhase(0.25, 0), 0);

    // On the pixels: the centre stays, the picture grows, +0.06 brightness.
    RenderContext ctx;
    const PixelSize size{60, 40};
    Image grey(60, 40);
    fill(ctx, grey, {0.5f, 0.5f, 0.5f, 1});
    applyEffect(VideoEffect::pulse, grey, 0, 0.5, size, ctx);
    EXPECT_NEAR(grey.color(30, 20).r, 0.56f, 1e-4f);
}

TEST(Effects, SparklesTwinkleAtFixedSpots) {
    // A worked example on the tall frame at t = 0: point 0 sits at the
    // corner and is dark; point 3, of the largest size, shows almost fully.
    const PixelSize size{1080, 1920};
    EXPECT_FALSE(sparklePoint(0, 0, size).lit());
    const SparklePoint three = sparklePoint(3, 0, size);
    EXPECT_TRUE(three.lit());
    EXPECT_NEAR(three.x, 602.88, 0.01);
    EXPECT_NEAR(three.y, 800.52, 0.01);
    EXPECT_EQ(three.radius, 43);
    EXPECT_NEAR(three.twinkle, 0.9552, 1e-4);

    // Over ten seconds every point keeps its spot inside the frame and
    // twinkles, on and off; drawn at half size it is the same point halved.
    const PixelSize half{540, 960};
    for (int i = 0; i < static_cast<int>(kSparkles); ++i) {
        SCOPED_TRACE(i);
        const SparklePoint start = sparklePoint(i, 0, size);
        EXPECT_GE(start.x, 0);
        EXPECT_LT(start.x, size.width);
        EXPECT_GE(start.y, 0);
        EXPECT_LT(start.y, size.height);
        bool on = false, off = false;
        for (int k = 0; k < 200; ++k) {
            const double t = 0.05 * k;
            const SparklePoint p = sparklePoint(i, t, size);
            ASSERT_EQ(p.x, start.x);
            ASSERT_EQ(p.y, start.y);
            ASSERT_EQ(p.radius, start.radius);
            on |= p.lit();
            off |= !p.lit();
            const SparklePoint h = sparklePoint(i, t, half, 0.5);
            ASSERT_NEAR(h.x, p.x / 2, 1e-9);
            ASSERT_NEAR(h.y, p.y / 2, 1e-9);
            ASSERT_NEAR(h.radius, p.radius / 2, 1e-9);
            ASSERT_EQ(h.twinkle, p.twinkle);
        }
        EXPECT_TRUE(on && off);
    }

    // On the pixels: each lit point brightens its own spot by its twinkle,
    // and nothing beyond the spots changes at all.
    RenderContext ctx;
    const PixelSize small{200, 150};
    Image im(200, 150);
    fill(ctx, im, {0.2f, 0.2f, 0.2f, 1});
    const Image before = im;
    const double t = 0.5;
    applyEffect(VideoEffect::sparkle, im, t, 0.5, small, ctx);
    int untouched = 0;
    for (int y = 0; y < small.height; ++y) {
        for (int x = 0; x < small.width; ++x) {
            bool near = false;
            for (int i = 0; i < static_cast<int>(kSparkles); ++i) {
                const SparklePoint p = sparklePoint(i, t, small);
                near |= p.lit() && std::hypot(x + 0.5 - p.x, y + 0.5 - p.y) <= p.radius + 1;
            }
            if (near) continue;
            ASSERT_EQ(im.pixel(x, y), before.pixel(x, y)) << x << ", " << y;
            ++untouched;
        }
    }
    EXPECT_GT(untouched, 0);
    for (int i = 0; i < static_cast<int>(kSparkles); ++i) {
        const SparklePoint p = sparklePoint(i, t, small);
        if (!p.lit()) continue;
        const Color c = im.color(static_cast<int>(p.x), static_cast<int>(p.y));
        EXPECT_GT(c.r, 0.2f + 0.5f * float(p.twinkle)) << i;
    }
}

TEST(Effects, GrainNoiseMovesWithTheTruncatedTime) {
    EXPECT_EQ(grainOffset(0), (NoiseOffset{0, 0}));
    EXPECT_EQ(grainOffset(0.005), (NoiseOffset{0, 0}));
    EXPECT_EQ(grainOffset(1), (NoiseOffset{97, 61}));
    EXPECT_EQ(grainOffset(10), (NoiseOffset{470, 110}));
    EXPECT_EQ(grainOffset(-1), (NoiseOffset{403, 439}));

    // Moving the noise by (97, 61) moves the grain pattern with it: on a
    // flat colour, where the vignette does not reach (within 0.3·H of the
    // centre), the grain at t = 1 at (x + 97, y + 61) is the grain at t = 0
    // at (x, y).
    RenderContext ctx;
    const PixelSize size{400, 1000};
    Image a(400, 1000), b(400, 1000);
    fill(ctx, a, {0.5f, 0.4f, 0.3f, 1});
    fill(ctx, b, {0.5f, 0.4f, 0.3f, 1});
    applyEffect(VideoEffect::film, a, 0, 0.5, size, ctx);
    applyEffect(VideoEffect::film, b, 1, 0.5, size, ctx);
    int differing = 0;
    for (int y = 470; y < 480; ++y) {
        for (int x = 150; x < 170; ++x) {
            EXPECT_EQ(a.pixel(x, y), b.pixel(x + 97, y + 61));
            differing += a.pixel(x, y) != a.pixel(x + 1, y);
        }
    }
    EXPECT_GT(differing, 100);  // it is grain, not a flat colour
    // The same noise field is kept from frame to frame.
    const GrainNoise* kept = ctx.grainNoise.get();
    ASSERT_NE(kept, nullptr);
    EXPECT_EQ(kept->frameWidth(), 400);
    applyEffect(VideoEffect::vintage, a, 2, 0.5, size, ctx);
    EXPECT_EQ(ctx.grainNoise.get(), kept);
}

TEST(Effects, GrainNoiseOfAHalfSizeFrameIsTheFullFieldsTwoByTwoMeans) {
    // The half-size frame's pixel (x, y) covers the full frame's 2 × 2 block
    // at (2x, 2y): it reads that block's mean opacity and its grey weighted
    // by opacity, as the grain mixes them in.
    RenderContext ctx;
    const GrainNoise full(60, 40, ctx), half(PixelSize{30, 20}, 0.5, ctx);
    const fx::NoisePlanes planes = half.planes();
    ASSERT_NE(planes.columns, nullptr);
    ASSERT_NE(planes.rows, nullptr);
    for (auto [x, y] : {std::pair{0, 0}, {7, 3}, {29, 19}, {14, 0}}) {
        const int u = planes.columns[x], v = planes.rows[y];
        EXPECT_EQ(u, 2 * x);
        EXPECT_EQ(v, 2 * y);
        for (auto [nx, ny] : {std::pair{u, v}, {u - 97, v - 61}, {u - 499, v - 499}}) {
            int sumA = 0, sumAG = 0;
            for (auto [i, j] : {std::pair{0, 0}, {1, 0}, {0, 1}, {1, 1}}) {
                sumA += full.alpha(nx + i, ny + j);
                sumAG += full.alpha(nx + i, ny + j) * full.grey(nx + i, ny + j);
            }
            EXPECT_NEAR(half.alpha(nx, ny), sumA / 4.0, 0.5) << nx << ", " << ny;
            if (sumA > 0) {
                EXPECT_NEAR(half.grey(nx, ny), double(sumAG) / sumA, 0.5) << nx << ", " << ny;
            }
        }
    }
}

TEST(Effects, LightLeakStartsAtTheTopMiddle) {
    const PixelSize size{1080, 1920};
    const Point c = lightLeakCentre(0, 0, size);
    EXPECT_NEAR(c.x, 0.5 * 1080, 1e-9);
    EXPECT_NEAR(c.y, 0.95 * 1920, 1e-9);
    // On the pixels: the frame is lightened most near the first light.
    RenderContext ctx;
    const PixelSize small{108, 192};
    Image im(108, 192);
    fill(ctx, im, {0.2f, 0.2f, 0.2f, 1});
    applyEffect(VideoEffect::lightLeak, im, 0, 0.5, small, ctx);
    const Color top = im.color(54, 182), bottom = im.color(54, 5);
    EXPECT_GT(top.r, bottom.r);
    // Screen of (1, 0.55, 0.2) at opacity 0.75 over 0.2, at the centre, then
    // the second light.
    EXPECT_GT(top.r, 0.2f + 0.75f * 0.8f - 0.05f);
}

}  // namespace
}  // namespace sorvida
