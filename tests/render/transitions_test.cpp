// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include "support/image_compare.h"

#include <cmath>
#include <functional>
#include <numbers>

#include "compose/effects.h"
#include "compose/transitions.h"

namespace sorvida {
namespace {

// Two opaque pictures that differ everywhere: smooth, asymmetric patterns.
Image picture(int w, int h, int seed) {
    Image im(w, h);
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            const float u = float(x) / float(w), v = float(y) / float(h);
            im.setPixel(x, y,
                        seed == 0 ? Pixel16::from({0.1f + 0.8f * u, 0.9f - 0.8f * v, 0.3f, 1})
                                  : Pixel16::from({0.85f, 0.15f + 0.7f * v, 0.2f + 0.7f * u, 1}));
        }
    }
    return im;
}

using test::maxDifference;

// The transition picture of two pictures, made into out.
void transition(TransitionKind kind, const Image& from, const Image& to, double p, Image& out,
                RenderContext& ctx) {
    composeRows(ctx, out, TransitionRows(ctx, kind, PictureRows(from), PictureRows(to), p));
}

// A frame as wide as the real ones (the wipe's 200-pixel reach and sigma 40
// are absolute) but only a few rows high.
constexpr PixelSize kWide{1080, 6};

TEST(Transitions, EveryKindStartsWithTheOutgoingAndEndsWithTheIncomingPicture) {
    RenderContext ctx;
    const Image from = picture(kWide.width, kWide.height, 0),
                to = picture(kWide.width, kWide.height, 1);
    Image out;
    for (TransitionKind kind : kAllTransitionKinds) {
        SCOPED_TRACE(std::string(rawValue(kind)));
        transition(kind, from, to, 0, out, ctx);
        // The wipe's soft edge sits on the left border at p = 0 (sigma 40:
        // gone 200 pixels in).
        const int firstColumn = kind == TransitionKind::wipe ? 200 : 0;
        EXPECT_LE(maxDifference(out, from, firstColumn), 1);
        if (kind == TransitionKind::wipe) {
            EXPECT_GT(maxDifference(out, from), 1000);
        }
        transition(kind, from, to, 1, out, ctx);
        EXPECT_LE(maxDifference(out, to), 2);
    }
}

TEST(Transitions, EveryKindWritesExactlyTheFrameAndLeavesItOpaque) {
    RenderContext ctx;
    const PixelSize size{40, 30};
    const Image from = picture(size.width, size.height, 0),
                to = picture(size.width, size.height, 1);
    for (TransitionKind kind : kAllTransitionKinds) {
        for (double p : {0.0, 0.13, 0.5, 0.77, 1.0}) {
            SCOPED_TRACE(std::string(rawValue(kind)) + " at " + std::to_string(p));
            // A stale, wrongly sized destination full of impossible pixels.
            Image out(size.width + 7, size.height + 3);
            for (int y = 0; y < out.height(); ++y)
                for (int x = 0; x < out.width(); ++x) out.setPixel(x, y, {1, 2, 3, 0});
            transition(kind, from, to, p, out, ctx);
            ASSERT_EQ(out.width(), size.width);
            ASSERT_EQ(out.height(), size.height);
            int notOpaque = 0;
            for (int y = 0; y < size.height; ++y)
                for (int x = 0; x < size.width; ++x) notOpaque += out.pixel(x, y).a != kOne;
            EXPECT_EQ(notOpaque, 0);
        }
    }
}

TEST(Transitions, CutSwitchesAtTheMiddle) {
    RenderContext ctx;
    const Image from = picture(16, 8, 0), to = picture(16, 8, 1);
    Image out;
    transition(TransitionKind::cut, from, to, 0.49, out, ctx);
    EXPECT_EQ(maxDifference(out, from), 0);
    transition(TransitionKind::cut, from, to, 0.5, out, ctx);
    EXPECT_EQ(maxDifference(out, to), 0);
}

TEST(Transitions, FlashAtTheMiddleIsTheIncomingPictureUnderWhiteOfAlpha95) {
    RenderContext ctx;
    const Image from = picture(16, 8, 0), to = picture(16, 8, 1);
    Image out;
    transition(TransitionKind::flash, from, to, 0.5, out, ctx);
    for (int y = 0; y < 8; ++y) {
        for (int x = 0; x < 16; ++x) {
            const Color c = out.color(x, y), base = to.color(x, y);
            EXPECT_NEAR(c.r, 0.95f + 0.05f * base.r, 1e-4f);
            EXPECT_NEAR(c.g, 0.95f + 0.05f * base.g, 1e-4f);
            EXPECT_NEAR(c.b, 0.95f + 0.05f * base.b, 1e-4f);
        }
    }
    // Just before the middle the white lies over the outgoing picture.
    transition(TransitionKind::flash, from, to, 0.499, out, ctx);
    EXPECT_NEAR(out.color(3, 3).g, 0.948f + 0.052f * from.color(3, 3).g, 2e-3f);
}

TEST(Transitions, SpinTurnsAndShrinksTheOutgoingPictureOutOfSight) {
    RenderContext ctx;
    const Image from = picture(64, 48, 0), to = picture(64, 48, 1);
    Image out;
    transition(TransitionKind::spin, from, to, 1, out, ctx);
    EXPECT_EQ(maxDifference(out, to), 0);
    // Halfway: turned by π/4 and scaled by 0.7 about the centre, half faded.
    transition(TransitionKind::spin, from, to, 0.5, out, ctx);
    const Affine m =
        Affine::about(32, 24, Affine::rotation(std::numbers::pi / 4).then(Affine::scale(0.7)));
    // The outgoing pixel (40, 30) lands at m(40.5, 30.5).
    const int x = static_cast<int>(m.mapX(40.5, 30.5)), y = static_cast<int>(m.mapY(40.5, 30.5));
    const Color got = out.color(x, y), under = to.color(x, y);
    const Color moved = from.color(40, 30);
    EXPECT_NEAR(got.r, 0.5f * under.r + 0.5f * moved.r, 0.03f);
    // The corners lie outside the shrunken picture: only the incoming one.
    EXPECT_EQ(out.pixel(0, 0), to.pixel(0, 0));
    EXPECT_EQ(out.pixel(63, 47), to.pixel(63, 47));
}

TEST(Transitions, PushAndWhipMeetAtTheCentreLineHalfway) {
    RenderContext ctx;
    const Image from = picture(64, 8, 0), to = picture(64, 8, 1);
    Image push, whip;
    transition(TransitionKind::push, from, to, 0.5, push, ctx);
    // Left half: from's right half; right half: to's left half.
    EXPECT_EQ(push.pixel(0, 2), from.pixel(32, 2));
    EXPECT_EQ(push.pixel(31, 2), from.pixel(63, 2));
    EXPECT_EQ(push.pixel(32, 2), to.pixel(0, 2));
    // The whip is that picture, clamped, under a horizontal box of radius
    // 60: the plain sum over the strip [from | to] with repeating edges.
    transition(TransitionKind::whip, from, to, 0.5, whip, ctx);
    auto strip = [&](int u, int y, int c) {
        const Image& im = u < 64 ? from : to;
        const int x = std::clamp(u < 64 ? u : u - 64, 0, 63);
        return im.row(y)[4 * x + c];
    };
    for (int y : {0, 5}) {
        for (int x = 0; x < 64; ++x) {
            for (int c = 0; c < 4; ++c) {
                double sum = 0;
                for (int k = -60; k <= 60; ++k) sum += strip(x + 32 + k, y, c);
                EXPECT_NEAR(whip.row(y)[4 * x + c], sum / 121, 1.0) << x << "," << y << "," << c;
            }
        }
    }
}

TEST(Transitions, WipeMaskIsTheBlurredEdge) {
    // Edge at (1.3·0.5 − 0.15)·1000 = 500: half way there, and ±sigma.
    EXPECT_NEAR(wipeMask(500, 0.5, 1000), 0.5, 1e-9);
    EXPECT_NEAR(wipeMask(540, 0.5, 1000), 0.158655, 1e-5);
    EXPECT_NEAR(wipeMask(460, 0.5, 1000), 0.841345, 1e-5);
    // Left of the edge's start the edge stays at 0 (x clamped).
    EXPECT_NEAR(wipeMask(0, 0.05, 1000), 0.5, 1e-6);
    // The black rectangle ends 200 px past the frame: the white rectangle
    // does too on the left, so the mask is white up to the border.
    EXPECT_NEAR(wipeMask(0.5, 1.0, 1080), 1.0, 1e-6);
}

TEST(Transitions, BarsSweepFromLeftToRight) {
    RenderContext ctx;
    const Image from = picture(80, 40, 0), to = picture(80, 40, 1);
    Image out;
    // Early on, the first bar (columns 0–9) has moved, the last has not.
    transition(TransitionKind::bars, from, to, 0.35, out, ctx);
    int firstChanged = 0, lastChanged = 0;
    for (int y = 0; y < 40; ++y) {
        firstChanged += out.pixel(5, y) != from.pixel(5, y);
        lastChanged += out.pixel(75, y) != from.pixel(75, y);
    }
    EXPECT_GT(firstChanged, 10);
    EXPECT_EQ(lastChanged, 0);
    // In a bar, the incoming picture follows the outgoing one from below.
    // Bar 3 at e = 0.5: τ = smoothstep(0.5·1.7 − 0.3) = 0.57475, so from is
    // 22.99 px up and to 17.01 px below its place.
    transition(TransitionKind::bars, from, to, 0.5, out, ctx);
    EXPECT_NEAR(out.color(35, 39).g, from.color(35, 16).g, 2e-3f);
    EXPECT_NEAR(out.color(35, 0).g, to.color(35, 17).g, 2e-3f);
}

TEST(Transitions, AnEffectDoneRowByRowGivesTheSamePicture) {
    // The renderer hands a colour look, the light leaks or the sparkles to
    // the frame's rows to do on each row as it is made: the frame must be the
    // one of the transition followed by the effect, for every kind.
    const PixelSize size{96, 160};
    const Image from = picture(size.width, size.height, 0),
                to = picture(size.width, size.height, 1);
    for (VideoEffect effect : {VideoEffect::film, VideoEffect::vintage, VideoEffect::vivid,
                               VideoEffect::lightLeak, VideoEffect::sparkle}) {
        for (TransitionKind kind : kAllTransitionKinds) {
            SCOPED_TRACE(std::string(rawValue(effect)) + " " + std::string(rawValue(kind)));
            RenderContext ctx;
            Image want, got;
            transition(kind, from, to, 0.3, want, ctx);
            applyEffect(effect, want, 1.3, 0.5, size, ctx);
            auto rows = effectOnRows(effect, 1.3, size, ctx);
            ASSERT_TRUE(rows);
            composeRows(ctx, got,
                        TransitionRows(ctx, kind, PictureRows(from), PictureRows(to), 0.3),
                        std::cref(*rows));
            EXPECT_EQ(maxDifference(got, want), 0);
        }
    }
    RenderContext ctx;
    for (VideoEffect effect :
         {VideoEffect::none, VideoEffect::glow, VideoEffect::pulse, VideoEffect::glitch}) {
        EXPECT_FALSE(effectOnRows(effect, 1.3, size, ctx)) << rawValue(effect);
    }
}

TEST(Transitions, MovedPhotosGiveTheSamePictureAsTheirPictures) {
    // The renderer hands over both photos as prepared photos and their
    // motion; the kinds make their rows as they go, or make the pictures
    // they need whole first. Either way the frame must be the one made from
    // the pictures, for every kind: for a zoom with a pan that shows the
    // clamped edge, with and without a colour look done row by row, and for
    // a map that is turned. (A spin from a moved photo resamples it once
    // instead of twice: its own test below.)
    const PixelSize size{96, 160};
    const Image8 outgoing(picture(size.width, size.height, 0)),
        incoming(picture(size.width, size.height, 1));
    const Affine zoomAndPan =
        Affine::about(48, 80, Affine::scale(1.04)).then(Affine::translation(-9.3, 0));
    const Affine turned = Affine::about(48, 80, Affine::rotation(0.2).then(Affine::scale(1.3)));
    for (const Affine& map : {zoomAndPan, turned}) {
        for (TransitionKind kind : kAllTransitionKinds) {
            for (VideoEffect effect : {VideoEffect::none, VideoEffect::film}) {
                for (bool fromMoved : {false, true}) {
                    if (fromMoved && kind == TransitionKind::spin) continue;
                    SCOPED_TRACE(std::string(rawValue(kind)) + " " + std::string(rawValue(effect)) +
                                 (map == turned ? " turned" : "") +
                                 (fromMoved ? " from moved" : ""));
                    RenderContext ctx;
                    Image from(size.width, size.height), to(size.width, size.height), want, got, a,
                        b;
                    warp(ctx, outgoing, zoomAndPan, Edge::clamp, from);
                    warp(ctx, incoming, map, Edge::clamp, to);
                    transition(kind, from, to, 0.3, want, ctx);
                    applyEffect(effect, want, 1.3, 0.5, size, ctx);
                    RowStep rows;
                    if (const auto look = effectOnRows(effect, 1.3, size, ctx)) rows = *look;
                    const PictureRows fromPicture(from);
                    const MovedRows fromPhoto(MovedPhoto{outgoing, zoomAndPan}, size.width,
                                              size.height);
                    const MovedRows toPhoto(MovedPhoto{incoming, map}, size.width, size.height);
                    const RowSource& f =
                        fromMoved ? static_cast<const RowSource&>(fromPhoto) : fromPicture;
                    composeRows(ctx, got, TransitionRows(ctx, kind, f, toPhoto, 0.3, {&a, &b}),
                                rows);
                    if (!rows) applyEffect(effect, got, 1.3, 0.5, size, ctx);
                    EXPECT_EQ(maxDifference(got, want), 0);
                }
            }
        }
    }
}

TEST(Transitions, ASpinTurnsTheOutgoingPhotoStraightIntoTheFrame) {
    // Spin resamples the outgoing photo once, from the photo into the frame,
    // instead of making its picture and turning that. On smooth photos the
    // two agree to within rounding, at every progress, across the turned
    // picture's cut edge and where the pan shows the photo's clamped edge;
    // a map the direct path does not take (turned) goes through the picture
    // and gives its pixels exactly.
    const PixelSize size{96, 160};
    const Image8 outgoing(picture(size.width, size.height, 0)),
        incoming(picture(size.width, size.height, 1));
    const Affine zoomAndPan =
        Affine::about(48, 80, Affine::scale(1.04)).then(Affine::translation(-9.3, 0));
    const Affine zoom = Affine::about(48, 80, Affine::scale(1.12));
    const Affine turned = Affine::about(48, 80, Affine::rotation(0.2).then(Affine::scale(1.3)));
    struct Case {
        Affine from;
        int tolerance;
    };
    for (const Case& c : {Case{zoomAndPan, 200}, Case{zoom, 200}, Case{turned, 0}}) {
        for (double p : {0.0, 0.1, 0.3, 0.7, 0.95, 1.0}) {
            for (VideoEffect effect : {VideoEffect::none, VideoEffect::film}) {
                SCOPED_TRACE("p " + std::to_string(p) + " " + std::string(rawValue(effect)) +
                             " tolerance " + std::to_string(c.tolerance));
                RenderContext ctx;
                Image from(size.width, size.height), to(size.width, size.height), want, got, a, b;
                warp(ctx, outgoing, c.from, Edge::clamp, from);
                warp(ctx, incoming, zoom, Edge::clamp, to);
                transition(TransitionKind::spin, from, to, p, want, ctx);
                applyEffect(effect, want, 1.3, 0.5, size, ctx);
                RowStep rows;
                if (const auto look = effectOnRows(effect, 1.3, size, ctx)) rows = *look;
                const MovedRows fromPhoto(MovedPhoto{outgoing, c.from}, size.width, size.height);
                const MovedRows toPhoto(MovedPhoto{incoming, zoom}, size.width, size.height);
                composeRows(
                    ctx, got,
                    TransitionRows(ctx, TransitionKind::spin, fromPhoto, toPhoto, p, {&a, &b}),
                    rows);
                if (!rows) applyEffect(effect, got, 1.3, 0.5, size, ctx);
                EXPECT_LE(maxDifference(got, want), c.tolerance);
            }
        }
    }
}

TEST(Transitions, ATransitionOfTransitionsIsTheTransitionOfTheirPictures) {
    // Sources may be made of sources: each level borrows row buffers of its
    // own while the level above holds its own, on every thread. A kind that
    // makes rows from rows (push) over ones that make their pictures whole
    // (bars, zoom in) and ones that do not (wipe, dissolve).
    const PixelSize size{72, 50};
    const Image a = picture(size.width, size.height, 0), b = picture(size.width, size.height, 1);
    ThreadPool pool(3);
    RenderContext ctx(pool);
    for (TransitionKind inner : {TransitionKind::bars, TransitionKind::wipe, TransitionKind::zoomIn,
                                 TransitionKind::dissolve}) {
        SCOPED_TRACE(std::string(rawValue(inner)));
        Image first, second, want, got;
        transition(inner, a, b, 0.4, first, ctx);
        transition(inner, b, a, 0.6, second, ctx);
        transition(TransitionKind::whip, first, second, 0.45, want, ctx);
        Image pictures[4];
        const PictureRows ra(a), rb(b);
        const TransitionRows one(ctx, inner, ra, rb, 0.4, {&pictures[0], &pictures[1]});
        const TransitionRows two(ctx, inner, rb, ra, 0.6, {&pictures[2], &pictures[3]});
        composeRows(ctx, got, TransitionRows(ctx, TransitionKind::whip, one, two, 0.45));
        EXPECT_EQ(maxDifference(got, want), 0);
    }
}

}  // namespace
}  // namespace sorvida
