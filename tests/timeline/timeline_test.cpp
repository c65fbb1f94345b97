// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include "timeline/timeline.h"

namespace sorvida {
namespace {

using TK = TransitionKind;

// Checks the timeline built from a photo count, a style, a beat length in seconds, a destination
// and a pace. A result holds either a timeline or a problem, and this helper unwraps the first
// kind for the tests that expect success. The worked examples compare whole segments and frames,
// exactly where the numbers are exact in binary and within a tolerance elsewhere. The other tests
// probe the beats given to a photo, the length limits, single photos, cuts and the rounding of
// seconds.
Timeline expectTimeline(const TimelineResult& r) {
    EXPECT_TRUE(std::holds_alternative<Timeline>(r));
    return std::get<Timeline>(r);
}

TEST(Timeline, HappyWorkedExample) {
    // The helper returns by value; binding the result to a const reference keeps it alive to the
    // end of the test.
    const Timeline& tl = expectTimeline(
        buildTimeline(5, Style::named("happy"), 0.5, Destination::whatsappStatus, Pace::normal));
    // Five photos of 4 beats at 0.5 s make 10 s, and the ending adds 1 s.
    EXPECT_EQ(tl.duration, 11.0);
    EXPECT_EQ(tl.beatsPerPhoto, 4);
    EXPECT_EQ(tl.photosUsed, 5);
    // A photo's 2 s share grows by the 0.25 s transition to 2.25 s, since it is still on screen
    // while the next one comes in. The last has no transition and gets the extra second instead: 2
    // + 1 = 3.
    const std::vector<Segment> expected = {
        {0, 0, 2.25, TK::push, 0.25, 13},
        {1, 2, 2.25, TK::zoomIn, 0.25, 13 + 7919},
        {2, 4, 2.25, TK::slideUp, 0.25, 13 + 2 * 7919},
        {3, 6, 2.25, TK::dissolve, 0.25, 13 + 3 * 7919},
        {4, 8, 3.0, std::nullopt, 0, 13 + 4 * 7919},
    };
    EXPECT_EQ(tl.segments, expected);

    struct At {
        double t;
        Timeline::Frame expected;
    };
    // The transition at the cut at 2 s runs from 1.875 to 2.125. Its start belongs to it with
    // progress 0, and its end already belongs to the next photo. At 1.9375 the progress is 0.0625
    // / 0.25 = 0.25. A time before the video stays on the first photo and keeps its negative local
    // time.
    const At frames[] = {
        {1.9375, {0, 1.9375, 1, 0.25, TK::push}},
        {2.0625, {0, 2.0625, 1, 0.75, TK::push}},
        {10.5, {4, 2.5, std::nullopt, 0, std::nullopt}},
        {-1.0, {0, -1.0, std::nullopt, 0, std::nullopt}},
        {1.875, {0, 1.875, 1, 0.0, TK::push}},
        {2.125, {1, 0.125, std::nullopt, 0, std::nullopt}},
    };
    for (const At& a : frames) {
        EXPECT_EQ(tl.frameAt(a.t), a.expected) << "t = " << a.t;
    }
    // 2.2 has no exact binary form, so the local time is compared with a tolerance.
    Timeline::Frame f = tl.frameAt(2.2);
    EXPECT_EQ(f.segment, 1);
    EXPECT_NEAR(f.localTime, 0.2, 1e-12);
    EXPECT_FALSE(f.incoming);
}

TEST(Timeline, CalmSlowerNoMusicExample) {
    // At 70 bpm a beat lasts 0.857 s, so four take 3.4286 s and the 1.7143 s transition spans two.
    const double b = 60.0 / 70.0;
    const Timeline tl = expectTimeline(
        buildTimeline(10, Style::named("calm"), b, Destination::whatsappStatus, Pace::slower));
    EXPECT_EQ(tl.beatsPerPhoto, 4);
    EXPECT_EQ(tl.duration, static_cast<double>(40) * b + 1.0);
    EXPECT_NEAR(tl.segments[1].start, 3.4286, 1e-4);
    EXPECT_NEAR(tl.segments[0].transitionLength, 1.7143, 1e-4);
    EXPECT_EQ(tl.segments[3].start, 3 * (4 * b));  // a product, not a running sum
}

TEST(Timeline, QuickTooManyExample) {
    TimelineResult r = buildTimeline(120, Style::named("quick"), 60.0 / 110.0,
                                     Destination::instagramStory, Pace::normal);
    ASSERT_TRUE(std::holds_alternative<Timeline::Problem>(r));
    // At one beat a photo, 108 photos take 108 × 60/110 + 1 = 59.9 s, while 109 would take 60.5 s.
    EXPECT_EQ(std::get<Timeline::Problem>(r), Timeline::Problem::tooMany(108));
}

TEST(Timeline, BeatsPerPhotoAdjustments) {
    struct Case {
        const char* what;
        const char* style;
        double bpm;
        Pace pace;
        int photos;
        Destination dest;
        int expectedBeats;
    };
    // The beat is 60 / bpm: at 160 it is 0.375 s, under 0.4, so one beat becomes two. To fit a
    // length, the beats are halved: 30 photos of 4 beats at 120 bpm need 61 s, and 2 beats bring
    // that to 31 s. With 60 photos even 2 beats need 61 s, so 1 is left.
    const Case cases[] = {
        {"quick at 180 doubles to stay above 0.4 s", "quick", 180, Pace::normal, 3,
         Destination::save, 2},
        {"party faster at 120: one beat of 0.5 s", "party", 120, Pace::faster, 3, Destination::save,
         1},
        {"party faster at 160: doubled back to 2", "party", 160, Pace::faster, 3, Destination::save,
         2},
        {"50 bpm, 4 beats = 4.8 s > 4.5: halved", "happy", 50, Pace::normal, 3, Destination::save,
         2},
        {"slower pace allows 9 s", "happy", 60, Pace::slower, 3, Destination::save, 8},
        {"fit halves 4 to 2", "happy", 120, Pace::normal, 30, Destination::whatsappStatus, 2},
        {"fit halves 4 to 1", "happy", 120, Pace::normal, 60, Destination::whatsappStatus, 1},
        {"halving may go below 0.4 s", "quick", 180, Pace::normal, 300, Destination::tiktok, 1},
    };
    for (const Case& c : cases) {
        TimelineResult r =
            buildTimeline(c.photos, Style::named(c.style), 60.0 / c.bpm, c.dest, c.pace);
        // Stops here on a problem, because std::get below would throw on the wrong alternative.
        ASSERT_TRUE(std::holds_alternative<Timeline>(r)) << c.what;
        EXPECT_EQ(std::get<Timeline>(r).beatsPerPhoto, c.expectedBeats) << c.what;
    }
}

TEST(Timeline, ProblemsAndLimits) {
    EXPECT_EQ(std::get<Timeline::Problem>(
                  buildTimeline(0, Style::named("happy"), 0.5, Destination::save, Pace::normal)),
              Timeline::Problem::noPhotos());
    // 59 photos × 1 beat × 1 s + 1 = 60: exactly the limit fits.
    TimelineResult exact =
        buildTimeline(59, Style::named("quick"), 1.0, Destination::whatsappStatus, Pace::normal);
    ASSERT_TRUE(std::holds_alternative<Timeline>(exact));
    EXPECT_EQ(std::get<Timeline>(exact).duration, 60.0);
    // One photo more needs 61 s, and the problem carries the largest count that fits.
    EXPECT_EQ(std::get<Timeline::Problem>(buildTimeline(60, Style::named("quick"), 1.0,
                                                        Destination::whatsappStatus, Pace::normal)),
              Timeline::Problem::tooMany(59));
    // A beat longer than the whole limit still offers one photo.
    EXPECT_EQ(std::get<Timeline::Problem>(buildTimeline(2, Style::named("quick"), 80.0,
                                                        Destination::whatsappStatus, Pace::normal)),
              Timeline::Problem::tooMany(1));
}

TEST(Timeline, OnePhotoAndCuts) {
    const Timeline one = expectTimeline(
        buildTimeline(1, Style::named("happy"), 0.5, Destination::save, Pace::normal));
    ASSERT_EQ(one.segments.size(), 1u);
    EXPECT_EQ(one.segments[0].duration, 3.0);
    EXPECT_FALSE(one.segments[0].transitionOut);
    // Times before the start and past the end both land on the only photo.
    for (double t : {-1.0, 0.0, 2.9, 100.0}) {
        EXPECT_EQ(one.frameAt(t).segment, 0);
        EXPECT_FALSE(one.frameAt(t).incoming);
    }

    const Timeline quick = expectTimeline(
        buildTimeline(5, Style::named("quick"), 0.5, Destination::save, Pace::normal));
    // The second photo starts at the first cut, so D is also the length of one photo's share.
    const double D = quick.segments[1].start;
    EXPECT_EQ(quick.segments[0].transitionOut, TK::cut);
    EXPECT_EQ(quick.segments[0].transitionLength, 0.0);
    // A cut has no length, so the photo gets nothing on top of its share.
    EXPECT_EQ(quick.segments[0].duration, D);
    EXPECT_EQ(quick.segments[1].transitionOut, TK::flash);
    EXPECT_EQ(quick.segments[2].transitionOut, TK::cut);
    EXPECT_EQ(quick.segments[3].transitionOut, TK::whip);
    // No transition frame around a cut.
    EXPECT_FALSE(quick.frameAt(D - 0.01).incoming);
    EXPECT_FALSE(quick.frameAt(D + 0.01).incoming);
    EXPECT_EQ(quick.frameAt(D + 0.01).segment, 1);
}

}  // namespace
}  // namespace sorvida

namespace sorvida {
namespace {

// The status line and the preview's clock show a length the same way.
TEST(Timeline, WholeSecondsRoundToTheNearestAndHalvesToEven) {
    // 2.5 and 3.5 lie halfway and go to the even neighbours 2 and 4, and 59.5 goes to 60. A
    // negative length shows as 0.
    const std::pair<double, long long> cases[] = {
        {8.7, 9}, {8.4999, 8}, {2.5, 2}, {3.5, 4}, {0.4, 0}, {0, 0}, {-1, 0}, {59.5, 60},
    };
    for (const auto& [seconds, whole] : cases) {
        EXPECT_EQ(wholeSeconds(seconds), whole) << seconds;
    }
}

}  // namespace
}  // namespace sorvida
