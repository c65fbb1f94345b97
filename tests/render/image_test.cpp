// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include "support/image_compare.h"

#include <cmath>
#include <numbers>

#include "pixels/image_ops.h"

namespace sorvida {
namespace {

// A smooth, asymmetric test picture: every pixel differs from its neighbours.
Image gradient(int w, int h) {
    Image im(w, h);
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            // The blue phase advances by 0.3 per column and 0.6 per row, so a shifted or flipped
            // picture does not match. Alpha is 1, which makes straight and premultiplied colour
            // equal.
            im.setPixel(x, y,
                        Pixel16::from({float(x) / float(w), float(y) / float(h),
                                       0.5f + 0.5f * std::sin(0.3f * float(x + 2 * y)), 1}));
        }
    }
    return im;
}

using test::maxDifference;

TEST(ImageLayer, IdentityWarpReproducesTheSourceExactly) {
    RenderContext ctx;
    Image src = gradient(37, 23), dst(37, 23);
    for (Edge edge : {Edge::clamp, Edge::transparent}) {
        warp(ctx, src, Affine{}, edge, dst);
        EXPECT_EQ(maxDifference(src, dst), 0);
    }
}

TEST(ImageLayer, TranslationMovesContentUpAndRightInYUpCoordinates) {
    RenderContext ctx;
    Image src = gradient(20, 10), dst(20, 10);
    warp(ctx, src, Affine::translation(3, 2), Edge::transparent, dst);
    // The map takes source to destination, so a destination pixel shows the source 3 to its left
    // and 2 below: (5, 4) reads (2, 2).
    EXPECT_EQ(dst.pixel(5, 4), src.pixel(2, 2));
    EXPECT_EQ(dst.pixel(2, 5).a, 0);  // left of the moved picture: transparent
    EXPECT_EQ(dst.pixel(5, 1).a, 0);  // below it
    warp(ctx, src, Affine::translation(3, 2), Edge::clamp, dst);
    // Destination (0, 0) looks up (-3, -2), clamped to (0, 0); (1, 5) looks up (-2, 3), clamped to
    // (0, 3).
    EXPECT_EQ(dst.pixel(0, 0), src.pixel(0, 0));  // clamped edge repeats
    EXPECT_EQ(dst.pixel(1, 5), src.pixel(0, 3));
}

TEST(ImageLayer, SeparableAndGeneralPathsAgree) {
    RenderContext ctx;
    Image src = gradient(64, 48), a(64, 48), b(64, 48);
    Affine zoom = Affine::about(32, 24, Affine::scale(1.37)).then(Affine::translation(2.3, 0));
    warp(ctx, src, zoom, Edge::clamp, a);
    // A rotation by a whole turn takes the general path but is the same map.
    Affine turned = Affine::about(32, 24, Affine::rotation(2 * std::numbers::pi)).then(zoom);
    // If the turned map counted as axis-aligned, both warps would take the same path and the
    // comparison would show nothing. The sine of 2π in double precision is tiny but not zero.
    ASSERT_FALSE(turned.isAxisAligned());
    warp(ctx, src, turned, Edge::clamp, b);
    EXPECT_LE(maxDifference(a, b), 2);
}

TEST(ImageLayer, OneThreadAndManyThreadsGiveIdenticalPixels) {
    ThreadPool one(1), many(8);
    RenderContext c1(one), c8(many);
    Image src = gradient(300, 200);
    Image a(300, 200), b(300, 200);
    for (RenderContext* c : {&c1, &c8}) {
        // Each step works on what the steps before it left in the same image, so a
        // thread-dependent pixel early on can carry through to the final comparison.
        Image& out = c == &c1 ? a : b;
        warp(*c, src, Affine::about(150, 100, Affine::rotation(0.3).then(Affine::scale(0.8))),
             Edge::clamp, out);
        warp(*c, src, Affine::translation(10.5, -3.25), Edge::transparent, out, Blend::over, 0.6f);
        colorControls(*c, out, {1.1f, -0.12f, 1.05f});
        compositeOver(*c, src, 0.3f, out, out);
    }
    EXPECT_EQ(maxDifference(a, b), 0);
}

TEST(ImageLayer, AlphaHalfOnOpaqueWhiteIsWhiteAtHalfOpacity) {
    RenderContext ctx;
    Image white(4, 4);
    fill(ctx, white, Color::white());
    multiplyAlpha(ctx, white, 0.5f);
    Color c = white.color(1, 1);
    // color() divides the alpha back out: the colour stays at 1 although the pixel is half
    // transparent.
    EXPECT_NEAR(c.r, 1.0, 1e-3);
    EXPECT_NEAR(c.g, 1.0, 1e-3);
    EXPECT_NEAR(c.a, 0.5, 1e-3);
}

TEST(ImageLayer, CompositeOverIsSourceOverOfPremultipliedPixels) {
    RenderContext ctx;
    Image bottom(2, 2), top(2, 2), out;
    fill(ctx, bottom, {0, 0, 1, 1});
    fill(ctx, top, {1, 0, 0, 0.5f});
    // The pixel's alpha 0.5 times the layer's 0.5 gives 0.25; blue keeps 1 − 0.25 = 0.75, and
    // alpha adds up to 1.
    compositeOver(ctx, top, 0.5f, bottom, out);  // red at 0.25 over blue
    Color c = out.color(0, 0);
    EXPECT_NEAR(c.r, 0.25, 1e-3);
    EXPECT_NEAR(c.b, 0.75, 1e-3);
    EXPECT_NEAR(c.a, 1.0, 1e-3);
}

TEST(ImageLayer, BrightnessMinusOneIsBlack) {
    RenderContext ctx;
    Image im = gradient(8, 8);
    colorControls(ctx, im, {1, -1, 1});
    for (int y = 0; y < 8; ++y)
        for (int x = 0; x < 8; ++x) EXPECT_EQ(im.pixel(x, y), (Pixel16{0, 0, 0, kOne}));
}

TEST(ImageLayer, YuvConversionUsesBt709LimitedRangeTopRowFirst) {
    RenderContext ctx;
    Image im(4, 4);
    fill(ctx, im, Color::black());
    fillRectOver(ctx, im, {0, 2, 4, 2}, Color::white());  // the upper half (y up) is white
    std::uint8_t y[16], u[4], v[4];
    convertToYuv420(ctx, im, y, 4, u, 2, v, 2);
    // Output row 0 is image row 3, where white gives 16 + 219 = 235.
    EXPECT_EQ(y[0], 235);  // top-left is white
    EXPECT_EQ(y[15], 16);  // bottom-right is black
    EXPECT_EQ(u[0], 128);
    EXPECT_EQ(v[3], 128);
    fill(ctx, im, {1, 0, 0, 1});
    convertToYuv420(ctx, im, y, 4, u, 2, v, 2);
    // Pure red in BT.709 limited range: Y 63, Cb 102, Cr 240.
    EXPECT_NEAR(y[0], 63, 1);
    // Cb is 128 − 224 · 0.2126 / 1.8556 ≈ 102.3, and Cr is 128 + 224 · 0.7874 / 1.5748 = 240.
    EXPECT_NEAR(u[0], 102, 1);
    EXPECT_NEAR(v[0], 240, 1);
}

TEST(ImageLayer, Rgba8RoundTripKeepsStraightColour) {
    RenderContext ctx;
    std::uint8_t px[8] = {255, 128, 0, 255, 200, 100, 50, 128};
    Image im;
    imageFromRgba8(px, 2, 1, 8, false, im);
    Bitmap out;
    convertToRgba8(ctx, im, out);
    // The second pixel is stored multiplied by its alpha and divided again on the way out, which
    // may cost one code value.
    for (int i = 0; i < 8; ++i) EXPECT_NEAR(out.rgba[i], px[i], 1) << i;
}

}  // namespace
}  // namespace sorvida
