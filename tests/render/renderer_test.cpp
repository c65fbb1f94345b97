// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <cmath>
#include <variant>

#include "base/words.h"
#include "compose/effects.h"
#include "compose/renderer.h"
#include "compose/text.h"
#include "support/image_compare.h"
#include "support/photo_fixtures.h"
#include "support/scratch.h"

namespace sorvida {
namespace {

// A job over the given photo files with hand-made segments of `seconds` each.
RenderJob jobFor(std::vector<std::filesystem::path> photos, double seconds,
                 Shape shape = Shape::square) {
    RenderJob job;
    job.style = Style::named("travel");
    job.effect = VideoEffect::none;
    job.shape = shape;
    for (std::size_t i = 0; i < photos.size(); ++i) {
        Segment s;
        s.index = static_cast<int>(i);
        s.start = seconds * static_cast<double>(i);
        s.duration = seconds;
        s.motionSeed = 13 + 7919 * s.index;
        job.timeline.segments.push_back(s);
    }
    job.timeline.duration = seconds * static_cast<double>(photos.size());
    job.photos = std::move(photos);
    return job;
}

TEST(LayerTiming, FadeFromAndToBlack) {
    EXPECT_DOUBLE_EQ(LayerTiming::fadeBrightness(0, 10), -1);
    EXPECT_DOUBLE_EQ(LayerTiming::fadeBrightness(0.125, 10), -0.5);
    for (double t : {0.25, 1.0, 5.0, 9.6}) EXPECT_EQ(LayerTiming::fadeBrightness(t, 10), 0) << t;
    EXPECT_NEAR(LayerTiming::fadeBrightness(9.8, 10), -0.5, 1e-9);
    EXPECT_DOUBLE_EQ(LayerTiming::fadeBrightness(10, 10), -1);
}

TEST(LayerTiming, TitleWindow) {
    struct Case {
        double duration, t, alpha;
    } cases[] = {
        {5, 0.29, 0},    {5, 0.3, 0},  {5, 0.475, 0.5}, {5, 0.65, 1}, {5, 1.65, 1},
        {5, 1.825, 0.5}, {5, 2.0, 0},  {5, 2.01, 0},    {8, 2.85, 1}, {8, 3.025, 0.5},
        {8, 3.2, 0},     {20, 3.2, 0}, {20, 3.3, 0},
    };
    for (const Case& c : cases)
        EXPECT_NEAR(LayerTiming::titleAlpha(c.t, c.duration), c.alpha, 1e-9)
            << c.duration << " " << c.t;
}

TEST(LayerTiming, EndLineAndCaptions) {
    EXPECT_EQ(LayerTiming::endLineAlpha(7.3, 10), 0);
    EXPECT_NEAR(LayerTiming::endLineAlpha(7.575, 10), 0.5, 1e-9);
    EXPECT_EQ(LayerTiming::endLineAlpha(10, 10), 1);
    // Shorter than 2.6 s: fading in from t = 0.
    EXPECT_EQ(LayerTiming::endLineAlpha(0, 2), 0);
    EXPECT_GT(LayerTiming::endLineAlpha(0.1, 2), 0);
    EXPECT_NEAR(LayerTiming::endLineAlpha(0.175, 2), 0.5, 1e-9);
    // Captions: 0.3 s in, 0.3 s out at the end of the slot; the last photo's
    // fade ends 0.3 s after its slot.
    EXPECT_NEAR(LayerTiming::captionAlpha(0.15, 2, false), 0.5, 1e-9);
    EXPECT_EQ(LayerTiming::captionAlpha(1, 2, false), 1);
    EXPECT_NEAR(LayerTiming::captionAlpha(1.85, 2, false), 0.5, 1e-9);
    EXPECT_LE(LayerTiming::captionAlpha(2.1, 2, false), 0);
    EXPECT_EQ(LayerTiming::captionAlpha(2.0, 2, true), 1);
    EXPECT_NEAR(LayerTiming::captionAlpha(2.15, 2, true), 0.5, 1e-9);
}

// The moment a player rests on shows the first photo alone and whole: not
// faded, not in a transition, its words fully in, and past the title when
// the first photo outlasts it (else with the title fully shown). It holds
// for the frame a player shows there too, the one at or before it.
TEST(RestingTime, ShowsTheFirstPhotoWhole) {
    struct Case {
        std::string name;
        int photos;
        std::string style;
        double beat;
        Pace pace;
        std::string title;
        std::string firstWords;
        // The title's opacity there: gone, fully shown (it lasts past the
        // first photo), or anything (the first photo is gone before the
        // title is fully in).
        enum { gone, full, any } shows;
    } cases[] = {
        {"no words", 3, "travel", 0.5, Pace::normal, "", "", Case::gone},
        {"a title the first photo outlasts", 3, "calm", 0.6, Pace::slower, "Our trip", "",
         Case::gone},
        {"a title longer than the first photo", 8, "travel", 0.5, Pace::normal, "Our trip", "",
         Case::full},
        {"a first photo shorter than the title's fade in", 12, "party", 0.45, Pace::faster,
         "Our trip", "", Case::any},
        {"words on the first photo", 4, "travel", 0.5, Pace::normal, "", "Goa, 2026", Case::gone},
        {"one photo", 1, "happy", 0.5, Pace::normal, "Hi", "", Case::gone},
        {"blank words count as none", 3, "travel", 0.5, Pace::normal, " \t", "  ", Case::gone},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const Style style = Style::named(c.style);
        TimelineResult built =
            buildTimeline(c.photos, style, c.beat, Destination::whatsappStatus, c.pace);
        ASSERT_TRUE(std::holds_alternative<Timeline>(built));
        RenderJob job;
        job.style = style;
        job.timeline = std::get<Timeline>(built);
        job.title = c.title;
        job.captions.assign(static_cast<std::size_t>(c.photos), "");
        job.captions[0] = c.firstWords;
        const Timeline& tl = job.timeline;
        const double d = tl.duration;
        const double rest = restingTime(job);
        const double slot = tl.segments.size() >= 2 ? tl.segments[1].start : d;
        for (double t : {rest, std::floor(rest * job.fps) / job.fps}) {
            SCOPED_TRACE(t);
            const Timeline::Frame f = tl.frameAt(t);
            EXPECT_EQ(f.segment, 0);
            EXPECT_FALSE(f.incoming);
            EXPECT_EQ(LayerTiming::fadeBrightness(t, d), 0);
            if (!trimmedWords(c.firstWords).empty()) {
                EXPECT_EQ(LayerTiming::captionAlpha(f.localTime, slot, c.photos == 1), 1);
            }
            if (!trimmedWords(c.title).empty() && c.shows != Case::any) {
                EXPECT_EQ(std::max(0.0, LayerTiming::titleAlpha(t, d)),
                          c.shows == Case::full ? 1 : 0);
            }
        }
    }
    // Nothing to show: the start.
    EXPECT_EQ(restingTime(RenderJob{}), 0);
}

TEST(Renderer, MotionAtTheStartAndEndOfASegmentForOddAndEvenSeeds) {
    RenderJob job = jobFor({"/nonexistent/a.jpg", "/nonexistent/b.jpg"}, 2.0);
    job.style.motion = 0.5;
    job.timeline.segments[1].duration = 0.005;  // at most 0.01 s counts as 0.01 s
    Renderer r(job);
    const double W = 1080, zoom = 1 + 0.14 * 0.5, pan = 0.5 * 0.035 * 0.5 * W;
    struct Case {
        int segment;
        double local, scale, dx;
    } cases[] = {
        // seed 13: odd, 13 mod 3 = 1 → zoom only, starting enlarged
        {0, 0, zoom, 0},
        {0, 2.0, 1, 0},
        {0, 9.0, 1, 0},
        {0, 1.0, 1 + 0.07 * 0.5, 0},
        // seed 7932: even, 7932 mod 3 = 0 → grows, pans from right to left
        {1, 0, 1, pan},
        {1, 0.01, zoom, -pan},
        {1, 5.0, zoom, -pan},
    };
    for (const Case& c : cases) {
        Renderer::Motion m = r.motionAt(c.segment, c.local);
        EXPECT_NEAR(m.scale, c.scale, 1e-9) << c.segment << " at " << c.local;
        EXPECT_NEAR(m.dx, c.dx, 1e-9) << c.segment << " at " << c.local;
    }
    job.style.motion = 0;
    Renderer still(job);
    EXPECT_EQ(still.motionAt(1, 0).scale, 1);
    EXPECT_EQ(still.motionAt(1, 0).dx, 0);
}

TEST(Renderer, FramesAreExactlyTheOutputSizeAndFadeFromBlack) {
    Scratch dir("renderer_frames");
    auto file = dir.path() / "grey.png";
    test::writePhoto(file, {.width = 40, .height = 40, .first = {0.8f, 0.8f, 0.8f, 1}});
    for (Shape shape : kAllShapes) {
        Renderer r(jobFor({file}, 3.0, shape));
        const Image& f = r.frameAt(1.0);
        EXPECT_EQ(f.width(), pixelSize(shape).width);
        EXPECT_EQ(f.height(), pixelSize(shape).height);
    }
    Renderer r(jobFor({file}, 3.0));
    struct Case {
        double t, grey;
    } cases[] = {{0, 0}, {0.125, 0.3}, {0.25, 0.8}, {2.0, 0.8}, {2.6, 0.8}, {3.0, 0}};
    for (const Case& c : cases) {
        const Image& f = r.frameAt(c.t);
        Color got = f.color(540, 540);
        if (std::abs(got.r - c.grey) > 0.01f)
            test::keepForInspection(f, "fade_at_" + std::to_string(c.t));
        EXPECT_NEAR(got.r, c.grey, 0.01) << "t = " << c.t;
        EXPECT_NEAR(got.a, 1, 1e-4);
    }
}

TEST(Renderer, CaptionsAreDrawnOnceAndAbsenceIsRemembered) {
    RenderJob job = jobFor({"/nonexistent/a.jpg", "/nonexistent/b.jpg"}, 2.0);
    job.captions = {"First day", " \n\t"};
    Renderer r(job);
    ASSERT_TRUE(r.caption(0).has_value());
    EXPECT_EQ(r.caption(0)->y, static_cast<int>(std::lround(0.06 * 1080)));
    EXPECT_EQ(&r.caption(0), &r.caption(0));
    EXPECT_FALSE(r.caption(5).has_value());  // beyond the list
    EXPECT_EQ(&r.caption(5), &r.caption(5)) << "an absent caption is remembered too";
    EXPECT_FALSE(r.caption(1).has_value());  // only whitespace
    EXPECT_EQ(&r.caption(1), &r.caption(1));
}

TEST(Renderer, TextLayersAreTestedTrimmedAndPlaced) {
    RenderJob job = jobFor({"/nonexistent/a.jpg"}, 6.0, Shape::vertical);
    job.title = " \t ";
    job.endLine = "\t";
    job.watermark = "\n @sorvida \n";
    Renderer blank(job);
    EXPECT_FALSE(blank.titleImage());
    EXPECT_FALSE(blank.endImage());
    ASSERT_TRUE(blank.watermarkImage());

    // Watermark: the clean look at 0.55 scale, centred, top 2.5 % of H below
    // the top, at 0.75 opacity.
    const PlacedImage& wm = *blank.watermarkImage();
    auto plain = textImage("@sorvida", TitleStyle::clean, 1080, false);
    ASSERT_TRUE(plain);
    EXPECT_NEAR(wm.image.width(), 0.55 * 1080, 2);
    EXPECT_NEAR(wm.image.height(), 0.55 * plain->height(), 2);
    EXPECT_NEAR(wm.y + wm.image.height(), 1920 - 0.025 * 1920, 1.5);
    EXPECT_NEAR(wm.x + wm.image.width() / 2.0, 540, 1.5);
    float maxAlpha = 0;
    for (int y = 0; y < wm.image.height(); ++y)
        for (int x = 0; x < wm.image.width(); ++x)
            maxAlpha = std::max(maxAlpha, wm.image.color(x, y).a);
    EXPECT_NEAR(maxAlpha, 0.75, 0.01);

    job.title = "  Summer  ";
    job.endLine = "Bye";
    Renderer r(job);
    ASSERT_TRUE(r.titleImage());
    ASSERT_TRUE(r.endImage());
    EXPECT_EQ(r.titleImage()->y, 0);  // stands on the origin until the render begins
    r.beginRender();
    r.beginRender();  // only once
    EXPECT_EQ(r.titleImage()->y, static_cast<int>(std::lround(0.18 * 1920)));
    EXPECT_EQ(r.endImage()->y, static_cast<int>(std::lround(0.12 * 1920)));
}

TEST(Renderer, TheTitleShowsOverThePhotoInItsWindow) {
    RenderJob job = jobFor({"/nonexistent/a.jpg"}, 5.0, Shape::square);
    job.title = "IIIIIIIIII";
    Renderer r(job);
    r.beginRender();
    const PlacedImage& title = *r.titleImage();
    // The brightest column of the title's middle row lies on a stroke.
    const int y = title.y + title.image.height() / 2;
    int bestX = 0;
    float best = 0;
    for (int x = 0; x < title.image.width(); ++x) {
        float a = title.image.color(x, title.image.height() / 2).a;
        if (a > best) best = a, bestX = x;
    }
    ASSERT_GT(best, 0.99f) << "row " << title.image.height() / 2 << " of " << title.image.height();
    EXPECT_NEAR(r.frameAt(0.28).color(bestX, y).r, 0.1, 0.01);  // before the title
    EXPECT_NEAR(r.frameAt(1.0).color(bestX, y).r, 1.0, 0.01);   // white text
    EXPECT_NEAR(r.frameAt(2.5).color(bestX, y).r, 0.1, 0.01);   // after it
}

TEST(Renderer, AFrameIsItsMovingPhotosTransitionAndEffect) {
    // The renderer fuses these steps (a look on each row as it is made, the
    // photos made row by row in a spin); the frame must be the one the steps
    // make one after another, between transitions and on either side of a
    // transition's middle: exactly, but for the spin, which resamples the
    // outgoing photo once instead of twice, and between transitions for a
    // colour look, which comes with the photo, done before the motion's
    // resampling and rounded to 8 bits, and for the pulse, whose zoom joins
    // the photo's motion (one resampling instead of two): within a step of
    // 8 bits at these photos' sharp edges.
    Scratch dir("renderer_steps");
    const auto a = dir.path() / "a.png", b = dir.path() / "b.png";
    test::writePhoto(a, {.width = 80,
                         .height = 60,
                         .first = {0.9f, 0.3f, 0.1f, 1},
                         .second = {0.1f, 0.4f, 0.9f, 1},
                         .split = test::Split::leftRight});
    test::writePhoto(b, {.width = 60,
                         .height = 80,
                         .first = {0.2f, 0.8f, 0.3f, 1},
                         .second = {0.9f, 0.9f, 0.7f, 1},
                         .split = test::Split::topBottom});
    for (TransitionKind kind : {TransitionKind::spin, TransitionKind::push}) {
        for (VideoEffect effect :
             {VideoEffect::film, VideoEffect::glow, VideoEffect::pulse, VideoEffect::none}) {
            SCOPED_TRACE(std::string(rawValue(kind)) + " " + std::string(rawValue(effect)));
            RenderJob job = jobFor({a, b}, 3.0);
            job.effect = effect;
            job.timeline.segments[0].transitionOut = kind;
            job.timeline.segments[0].transitionLength = 1.0;
            Renderer made(job), steps(job);
            const PixelSize size = pixelSize(job.shape);
            RenderContext ctx;
            for (double t : {1.0, 2.8, 3.3}) {
                const Timeline::Frame f = job.timeline.frameAt(t);
                ASSERT_EQ(f.incoming.has_value(), t > 2.5);
                Image want, incoming;
                steps.moving(f.segment, f.localTime, want);
                if (f.incoming) {
                    const double u = f.localTime - job.timeline.segments[1].start;
                    steps.moving(*f.incoming, u, incoming);
                    Image out;
                    composeRows(ctx, out,
                                TransitionRows(ctx, *f.kind, PictureRows(want),
                                               PictureRows(incoming), f.blend));
                    want = std::move(out);
                }
                applyEffect(effect, want, t, job.beat, size, ctx);
                const bool onPhoto = !f.incoming && (photoLook(effect) != fx::Look::none ||
                                                     effect == VideoEffect::pulse);
                const int tolerance = f.kind == TransitionKind::spin ? 128 : onPhoto ? 257 : 0;
                EXPECT_LE(test::maxDifference(made.frameAt(t), want), tolerance) << "t = " << t;
            }
        }
    }
}

}  // namespace
}  // namespace sorvida
