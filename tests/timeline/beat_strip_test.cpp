// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <string_view>

#include "timeline/beat_strip.h"

namespace sorvida {
namespace {

using TK = TransitionKind;

Timeline built(int photos, const char* style, double beat, Destination d = Destination::tiktok) {
    const TimelineResult r = buildTimeline(photos, Style::named(style), beat, d, Pace::normal);
    EXPECT_TRUE(std::holds_alternative<Timeline>(r));
    return std::get<Timeline>(r);
}

// The worked example of the happy style: five photos of four beats at 120 bpm.
TEST(BeatStrip, EveryCutFallsOnABeatInTheMiddleOfItsTransition) {
    const BeatStrip strip = beatStrip(built(5, "happy", 0.5), 0.5);
    EXPECT_EQ(strip.duration, 11.0);
    ASSERT_EQ(strip.beats.size(), 23u);  // 0, 0.5, … 11
    EXPECT_EQ(strip.beats.back(), 11.0);
    const std::vector<BeatStrip::Span> photos = {
        {0, 0, 2}, {1, 2, 4}, {2, 4, 6}, {3, 6, 8}, {4, 8, 11}};
    EXPECT_EQ(strip.photos, photos);
    const std::vector<BeatStrip::Mark> marks = {{0, 2, 0.25, TK::push},
                                                {1, 4, 0.25, TK::zoomIn},
                                                {2, 6, 0.25, TK::slideUp},
                                                {3, 8, 0.25, TK::dissolve}};
    EXPECT_EQ(strip.transitions, marks);
}

// Whatever the style and length: the spans cover the video without a gap,
// and each transition is centred on a beat and on the cut between its photos.
TEST(BeatStrip, SpansTileTheVideoAndCutsSitOnTheGrid) {
    struct Case {
        int photos;
        const char* style;
        double beat;
    };
    for (const Case& c : {Case{1, "calm", 0.8}, Case{7, "quick", 60.0 / 128},
                          Case{30, "party", 0.45}, Case{12, "festive", 60.0 / 97}}) {
        SCOPED_TRACE(std::string(c.style) + " × " + std::to_string(c.photos));
        const Timeline tl = built(c.photos, c.style, c.beat);
        const BeatStrip strip = beatStrip(tl, c.beat);
        ASSERT_EQ(strip.photos.size(), tl.segments.size());
        EXPECT_EQ(strip.photos.front().start, 0.0);
        EXPECT_EQ(strip.photos.back().end, tl.duration);
        for (std::size_t i = 0; i + 1 < strip.photos.size(); ++i)
            EXPECT_EQ(strip.photos[i].end, strip.photos[i + 1].start);
        for (const BeatStrip::Mark& m : strip.transitions) {
            const double beats = m.at / c.beat;
            EXPECT_NEAR(beats, std::round(beats), 1e-9) << "the cut at " << m.at;
            EXPECT_EQ(m.at, strip.photos[static_cast<std::size_t>(m.from)].end);
            // What the timeline shows half a transition either side of the cut.
            if (m.length > 0) {
                const Timeline::Frame before = tl.frameAt(m.at - m.length / 2 + 1e-6);
                const Timeline::Frame after = tl.frameAt(m.at + m.length / 2 - 1e-6);
                EXPECT_EQ(before.incoming, m.from + 1);
                EXPECT_EQ(after.incoming, m.from + 1);
            }
        }
        EXPECT_EQ(strip.transitions.size() + 1, strip.photos.size());
    }
}

TEST(BeatStrip, TheSvgNumbersEveryPhotoAndEscapesItsCaption) {
    const BeatStrip strip = beatStrip(built(3, "happy", 0.5), 0.5);
    const std::string svg = beatStripSvg(strip, "Tom & Jerry <3");
    EXPECT_EQ(svg.rfind("<svg xmlns=\"http://www.w3.org/2000/svg\"", 0), 0u);
    EXPECT_NE(svg.find("Tom &amp; Jerry &lt;3"), std::string::npos);
    EXPECT_EQ(svg.find("<3"), std::string::npos);
    for (const char* n : {">1</text>", ">2</text>", ">3</text>"})
        EXPECT_NE(svg.find(n), std::string::npos) << n;
    const auto count = [&](std::string_view what) {
        std::size_t n = 0;
        for (auto at = svg.find(what); at != std::string::npos; at = svg.find(what, at + 1)) ++n;
        return n;
    };
    // A line for each beat and one on each cut, which alone has a title.
    EXPECT_EQ(count("<title>"), 2u);
    EXPECT_EQ(count("<line "), strip.beats.size() + 2);
    EXPECT_EQ(svg.substr(svg.size() - 7), "</svg>\n");
}

}  // namespace
}  // namespace sorvida
