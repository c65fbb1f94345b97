// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <algorithm>

#include "catalog/destination.h"
#include "catalog/style.h"
#include "catalog/vocabulary.h"

namespace sorvida {
namespace {

// Pins the catalogue's lists, ids, labels, limits and lookups to exact expected values, so a
// renamed id or a changed order fails here. The list tests walk a whole list, check the entries
// one by one and compare the collected ids with the expected order at the end. The automatic pick
// is tested through a Calendar built from a callable, so its result does not depend on the day the
// tests run. The one built here ignores the time it is given, and its lambda copies month and day
// because it outlives the call.
Calendar fixedDay(int month, int day) {
    return Calendar([=](TimePoint) { return std::optional<MonthDay>(MonthDay{month, day}); });
}

TEST(Styles, InChipOrderEachWithItsOwnSong) {
    // The ids are what project files and the command line name a style by.
    std::vector<std::string> ids, names;
    for (const Style& s : Style::all()) {
        SCOPED_TRACE(s.id);
        ids.push_back(s.id);
        // Compares addresses, not contents: the lookup must hand back the very element of the
        // list, so an equal copy would fail.
        EXPECT_EQ(&Style::named(s.id), &s);
        EXPECT_EQ(s.trackID, s.id);
        EXPECT_FALSE(s.transitions.empty());  // the timeline cycles through them
        EXPECT_FALSE(s.name.empty());
        EXPECT_FALSE(s.symbol.empty());
        // Counts before this name is added. After the push the name would find itself and the
        // count would be 1.
        EXPECT_EQ(std::count(names.begin(), names.end(), s.name), 0) << "a chip's name twice";
        names.push_back(s.name);
    }
    // The vector comparison checks order as well as content, so a style that is added, removed or
    // moved must be changed here too.
    EXPECT_EQ(ids, (std::vector<std::string>{"happy", "romantic", "birthday", "festive", "travel",
                                             "party", "calm", "devotional", "cinematic", "quick"}));
}

TEST(Styles, NamedFallsBackToHappy) {
    EXPECT_EQ(Style::named("nope").id, "happy");
    // Matching is case-sensitive: "Calm" is as unknown as "nope" and gives happy, while "calm" on
    // the next line is found.
    EXPECT_EQ(Style::named("Calm").id, "happy");
    EXPECT_EQ(Style::named("calm").id, "calm");
}

TEST(AutoPick, CountsAndFestiveDates) {
    struct Case {
        int month, day, count;
        const char* expected;
    };
    // The rows sit on both sides of the limits. On ordinary days up to 4 photos give romantic, 5
    // to 11 happy, 12 to 24 party and 25 or more quick. The festive dates run from 1 October to 15
    // November and from 20 December to 2 January, across the year's end. The date goes before the
    // count: 30 photos on 2 January are festive, not quick.
    const Case cases[] = {
        {7, 15, 0, "romantic"}, {7, 15, 4, "romantic"},  {7, 15, 5, "happy"},
        {7, 15, 11, "happy"},   {7, 15, 12, "party"},    {7, 15, 24, "party"},
        {7, 15, 25, "quick"},   {1, 1, 3, "festive"},    {1, 2, 30, "festive"},
        {1, 3, 3, "romantic"},  {10, 1, 5, "festive"},   {10, 31, 12, "festive"},
        {11, 15, 3, "festive"}, {11, 16, 3, "romantic"}, {12, 19, 5, "happy"},
        {12, 20, 5, "festive"}, {12, 31, 25, "festive"}, {9, 30, 25, "quick"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(AutoPick::style(c.count, TimePoint{}, fixedDay(c.month, c.day)).id, c.expected)
            << c.month << "/" << c.day << " with " << c.count << " photos";
    }
}

TEST(AutoPick, CalendarWithoutADaySkipsTheDateRule) {
    // An empty optional means the date is unknown. The count alone then decides, and 12 photos
    // give party.
    Calendar none([](TimePoint) { return std::optional<MonthDay>(); });
    EXPECT_EQ(AutoPick::style(12, TimePoint{}, none).id, "party");
}

TEST(Destinations, KnownByTheirIdsInTileOrder) {
    // The ids are what project files and the command line name a
    // destination by; names and symbols tell the tiles apart.
    std::vector<std::string> ids, names;
    for (Destination d : kAllDestinations) {
        SCOPED_TRACE(std::string(rawValue(d)));
        ids.emplace_back(rawValue(d));
        // The round trip catches a raw value that the reverse lookup does not know or maps to
        // another destination.
        EXPECT_EQ(destinationFromRaw(rawValue(d)), d);
        EXPECT_EQ(std::count(names.begin(), names.end(), name(d)), 0) << "a tile's name twice";
        names.emplace_back(name(d));
        EXPECT_FALSE(symbol(d).empty());
        EXPECT_GT(maxSeconds(d), 0);
    }
    EXPECT_EQ(ids, (std::vector<std::string>{"whatsappStatus", "instagramReel", "instagramStory",
                                             "tiktok", "youtubeShorts", "facebookReel", "feed",
                                             "squarePost", "youtubeVideo", "save"}));
    // Worked examples: a new project's destination, and the one wide one,
    // which also allows the longest video.
    EXPECT_EQ(name(Destination::whatsappStatus), "WhatsApp Status");
    EXPECT_EQ(pixelSize(shape(Destination::whatsappStatus)), (PixelSize{1080, 1920}));
    EXPECT_EQ(maxSeconds(Destination::whatsappStatus), 60);
    for (Destination d : kAllDestinations) {
        // Comparing two booleans checks both directions at once: youtubeVideo must be landscape,
        // and no other destination may be.
        EXPECT_EQ(shape(d) == Shape::landscape, d == Destination::youtubeVideo) << rawValue(d);
        EXPECT_LE(maxSeconds(d), maxSeconds(Destination::youtubeVideo)) << rawValue(d);
    }
    EXPECT_EQ(tip(Destination::save), "Saved videos are in your Videos folder, in Sorvida.");
    EXPECT_EQ(tip(Destination::whatsappStatus),
              "Choose Share, then Show in File Manager, and post it in WhatsApp as My status. To "
              "add a popular song, tap \u266A at the top in WhatsApp.");
    EXPECT_EQ(
        tip(Destination::youtubeVideo),
        "It is kept in your Videos folder, in Sorvida. Upload it on YouTube, or choose Share, "
        "then Open in Default Player.");
    // The tips name only what this desktop has: the result view's Share
    // menu, its items and the Videos folder; no phone gestures or services.
    for (Destination d : kAllDestinations) {
        const std::string_view text = tip(d);
        // The search is for exact, case-sensitive pieces of text, so "tap" in the WhatsApp tip
        // passes while "Tap Share" would not.
        for (std::string_view phone : {"Tap Share", "to Photos", "AirPlay", "Touch"}) {
            EXPECT_EQ(text.find(phone), std::string_view::npos) << rawValue(d) << ": " << phone;
        }
    }
}

TEST(Shapes, SizesAndLabels) {
    EXPECT_EQ(pixelSize(Shape::vertical), (PixelSize{1080, 1920}));
    EXPECT_EQ(pixelSize(Shape::portrait), (PixelSize{1080, 1350}));
    EXPECT_EQ(pixelSize(Shape::square), (PixelSize{1080, 1080}));
    EXPECT_EQ(pixelSize(Shape::landscape), (PixelSize{1920, 1080}));
    EXPECT_EQ(label(Shape::vertical), "Tall 9:16");
    EXPECT_EQ(label(Shape::portrait), "Feed 4:5");
    EXPECT_EQ(label(Shape::square), "Square 1:1");
    EXPECT_EQ(label(Shape::landscape), "Wide 16:9");
}

TEST(Shapes, ReducedFrameKeepsShapeOnEvenSides) {
    struct Case {
        Shape shape;
        int maxWidth;
        PixelSize want;
    };
    // Portrait at 540 works out at 540 × 1350 / 1080 = 675 high, which is odd, so 676 is expected.
    // Landscape at 540 gives 303.75 and becomes 304; at 1000 it gives 562.5 and becomes 562. An
    // odd width goes down, 541 to 540. A width above the full size stops there, 4000 at 1920, and
    // no side falls below 2.
    const Case cases[] = {
        {Shape::vertical, 540, {540, 960}},
        {Shape::portrait, 540, {540, 676}},
        {Shape::square, 540, {540, 540}},
        {Shape::landscape, 540, {540, 304}},
        {Shape::vertical, 541, {540, 960}},
        {Shape::landscape, 1000, {1000, 562}},
        {Shape::vertical, 1080, {1080, 1920}},
        {Shape::landscape, 4000, {1920, 1080}},
        {Shape::square, 1, {2, 2}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(reducedFrameSize(c.shape, c.maxWidth), c.want)
            << rawValue(c.shape) << " at " << c.maxWidth;
    }
}

TEST(RawValues, ExactMatchOnly) {
    EXPECT_EQ(videoEffectFromRaw("mono"), VideoEffect::mono);
    EXPECT_EQ(videoEffectFromRaw("Mono"), std::nullopt);
    // "Black & White" is the name shown for mono, and a shown name is not accepted as a raw value.
    EXPECT_EQ(videoEffectFromRaw("Black & White"), std::nullopt);
    EXPECT_EQ(videoEffectFromRaw("lightLeak"), VideoEffect::lightLeak);
    EXPECT_EQ(transitionKindFromRaw("slideUp"), TransitionKind::slideUp);
    EXPECT_EQ(transitionKindFromRaw("slideup"), std::nullopt);
    EXPECT_EQ(titleStyleFromRaw("neon"), TitleStyle::neon);
    EXPECT_EQ(shapeFromRaw("Square"), std::nullopt);
    EXPECT_EQ(destinationFromRaw("TikTok"), std::nullopt);
    // A pace's raw value is a number that grows as the pace slows: 2.0 is slower and 0.5 faster. A
    // number in between, such as 1.5, is refused and not rounded to a neighbour.
    EXPECT_EQ(paceFromRaw(2.0), Pace::slower);
    EXPECT_EQ(paceFromRaw(1.0), Pace::normal);
    EXPECT_EQ(paceFromRaw(0.5), Pace::faster);
    EXPECT_EQ(paceFromRaw(1.5), std::nullopt);
    // Every case survives the round trip through its raw value.
    for (VideoEffect e : kAllVideoEffects) EXPECT_EQ(videoEffectFromRaw(rawValue(e)), e);
    for (TransitionKind k : kAllTransitionKinds) EXPECT_EQ(transitionKindFromRaw(rawValue(k)), k);
    for (TitleStyle s : kAllTitleStyles) EXPECT_EQ(titleStyleFromRaw(rawValue(s)), s);
}

TEST(Vocabularies, OrderNamesAndSymbols) {
    // Only the ends of the two lists are pinned: no effect comes first and the plain cut comes
    // last.
    EXPECT_EQ(kAllVideoEffects.front(), VideoEffect::none);
    EXPECT_EQ(kAllTransitionKinds.back(), TransitionKind::cut);
    EXPECT_EQ(name(VideoEffect::mono), "Black & White");
    EXPECT_EQ(name(VideoEffect::glow), "Dreamy Glow");
    EXPECT_EQ(symbol(VideoEffect::glitch), "bolt.horizontal.fill");
    EXPECT_EQ(name(Pace::faster), "Faster");
}

}  // namespace
}  // namespace sorvida
