// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include "support/catalog_fixtures.h"

#include "model/project.h"
#include "timeline/render_job.h"

namespace sorvida {
namespace {

Track track(const std::string& id, double bpm) { return test::makeTrack(id, bpm); }

// Ids and paths are the index as text, so no two photos are alike. The paths name no real files;
// these tests hand the photos over with setPhotos and load nothing.
std::vector<Photo> photos(int n) {
    std::vector<Photo> v(static_cast<std::size_t>(n));
    for (int i = 0; i < n; ++i) {
        v[static_cast<std::size_t>(i)].id = std::to_string(i);
        v[static_cast<std::size_t>(i)].path = "/photos/" + std::to_string(i);
    }
    return v;
}

class ProjectTest : public ::testing::Test {
  protected:
    // Pins the date: the clock gives a fixed time and the calendar ignores it, answering with the
    // given day. The day is captured by value because the project keeps using the calendar after
    // this call returns.
    void onDay(Project& p, int month, int day) {
        p.setClock([] { return TimePoint{}; }, Calendar([=](TimePoint) {
                       return std::optional<MonthDay>(MonthDay{month, day});
                   }));
    }
    EventLoop loop;
};

TEST_F(ProjectTest, Defaults) {
    Project p(loop, {});
    EXPECT_TRUE(p.photos().empty());
    EXPECT_FALSE(p.loading());
    // Style and effect start unset, which leaves the choice to the project: chosenStyle() picks a
    // style, and a render job takes the effect of that style.
    EXPECT_FALSE(p.style());
    EXPECT_FALSE(p.effect());
    EXPECT_EQ(p.musicMode(), MusicMode::ours);
    EXPECT_EQ(p.noMusicBPM(), 110);
    EXPECT_EQ(p.musicStart(), 0);
    EXPECT_EQ(p.destination(), Destination::whatsappStatus);
    EXPECT_EQ(p.pace(), Pace::normal);
    EXPECT_FALSE(p.progress());
    EXPECT_FALSE(p.result());
    EXPECT_FALSE(p.error());
    EXPECT_EQ(p.summary(), "Pick some photos to start");
}

TEST_F(ProjectTest, AutoStyleFollowsCountAndDate) {
    Project p(loop, {track("happy", 120), track("romantic", 76)});
    // An ordinary day in July, so the number of photos decides: none gives "romantic", five give
    // "happy".
    onDay(p, 7, 15);
    EXPECT_EQ(p.chosenStyle().id, "romantic");
    EXPECT_EQ(p.chosenTrack()->id, "romantic");
    p.setPhotos(photos(5));
    EXPECT_EQ(p.chosenStyle().id, "happy");
    EXPECT_EQ(p.chosenTrack()->id, "happy");
    // Near the end of December the date wins over the count: the same five photos now give
    // "festive".
    onDay(p, 12, 24);
    EXPECT_EQ(p.chosenStyle().id, "festive");
    // No "festive" song in this catalogue: the first one stands in.
    EXPECT_EQ(p.chosenTrack()->id, "happy");
    // A style set by hand beats both the date and the count; it is still 24 December here.
    p.setStyle(Style::named("calm"));
    EXPECT_EQ(p.chosenStyle().id, "calm");
}

TEST_F(ProjectTest, ChosenTrackAndMusic) {
    Project p(loop, {track("happy", 120), track("calm", 70)});
    onDay(p, 7, 15);
    p.setTrackID(std::string("calm"));
    EXPECT_EQ(p.music(), MusicChoice::ours(track("calm", 70)));
    // An unknown id falls back to the song of the style. With no photos that is "romantic", which
    // this catalogue lacks, so its first song, "happy", is used.
    p.setTrackID(std::string("nothing"));
    EXPECT_EQ(p.chosenTrack()->id, "happy");

    // No song file has been taken yet, so this mode falls back to no music at the default 110
    // beats a minute.
    p.setMusicMode(MusicMode::mine);
    EXPECT_EQ(p.music(), MusicChoice::none(110));
    p.setMusicMode(MusicMode::none);
    p.setNoMusicBPM(90);
    EXPECT_EQ(p.music(), MusicChoice::none(90));

    // With an empty catalogue there is no first song to fall back on, so even the default mode
    // gives no music.
    Project empty(loop, {});
    EXPECT_FALSE(empty.chosenTrack());
    EXPECT_EQ(empty.music(), MusicChoice::none(110));
}

TEST_F(ProjectTest, SummaryTexts) {
    Project p(loop, {track("happy", 120), track("romantic", 120), track("quick", 110)});
    onDay(p, 7, 15);
    p.setStyle(Style::named("happy"));
    p.setPhotos(photos(3));
    // At 120 beats a minute a beat lasts 0.5 s and "happy" holds a photo for 4 beats: 3 × 4 × 0.5
    // + 1 = 7. Each photo more or less changes the length by 2 s.
    EXPECT_EQ(p.summary(), "3 photos \u00B7 7 seconds");
    p.setPhotos(photos(1));
    EXPECT_EQ(p.summary(), "1 photos \u00B7 3 seconds");
    p.setPhotos(photos(5));
    EXPECT_EQ(p.summary(), "5 photos \u00B7 11 seconds");

    // "%.0f": an exact half goes to the even neighbour. One photo of 2 beats at 0.75 s
    // lasts 1.5 + 1 = 2.5 s; 2 photos at 1.25 s last 5 × 0.5 ... see each case.
    p.setMusicMode(MusicMode::none);
    p.setStyle(Style::named("party"));  // 2 beats per photo
    p.setPhotos(photos(1));
    p.setNoMusicBPM(80);  // b = 0.75: 1 × 2 × 0.75 + 1 = 2.5
    EXPECT_EQ(p.summary(), "1 photos \u00B7 2 seconds");
    p.setNoMusicBPM(120);    // b = 0.5: ... 2 photos × 2 × 0.5 + 1 = 3.0; 1 photo: 2.0
    p.setPhotos(photos(5));  // 5 × 2 × 0.5 + 1 = 6
    EXPECT_EQ(p.summary(), "5 photos \u00B7 6 seconds");
    p.setNoMusicBPM(80);  // 5 × 2 × 0.75 + 1 = 8.5 → 8
    EXPECT_EQ(p.summary(), "5 photos \u00B7 8 seconds");
    p.setPhotos(photos(7));  // 7 × 2 × 0.75 + 1 = 11.5 → 12
    EXPECT_EQ(p.summary(), "7 photos \u00B7 12 seconds");

    p.setStyle(Style::named("quick"));
    p.setMusicMode(MusicMode::mine);  // no sound taken yet: none with noMusicBPM
    p.setNoMusicBPM(110);
    p.setDestination(Destination::instagramStory);
    // More photos than the destination can hold: the summary then gives the largest number that
    // fits in place of a length.
    p.setPhotos(photos(120));
    EXPECT_EQ(p.summary(),
              "Too many photos for Instagram Story: use up to 108, or pick a longer place");
}

TEST_F(ProjectTest, RenderJobFreezesTheChoices) {
    Project p(loop, {track("party", 128), track("happy", 120)});
    onDay(p, 7, 15);
    EXPECT_FALSE(p.renderJob());  // no photos
    std::vector<Photo> ph = photos(3);
    ph[1].caption = "Goa";
    p.setPhotos(ph);
    p.setStyle(Style::named("party"));
    // The start is kept though the catalogue song ignores it; the last check finds it again once
    // the mode is video.
    p.setMusicStart(42);
    p.setTitle("  Hello ");
    p.setDestination(Destination::feed);
    std::optional<RenderJob> job = p.renderJob();
    ASSERT_TRUE(job);
    EXPECT_EQ(job->photos.size(), 3u);
    EXPECT_EQ(job->captions, (std::vector<std::string>{"", "Goa", ""}));
    EXPECT_EQ(job->musicStart, 0.0);  // a catalogue song always starts at 0
    // No effect was set, so this is the one that comes with "party".
    EXPECT_EQ(job->effect, VideoEffect::pulse);
    EXPECT_EQ(job->shape, Shape::portrait);
    EXPECT_EQ(job->fps, 30);
    // The title goes into the job as typed, its spaces included.
    EXPECT_EQ(job->title, "  Hello ");
    // Exact equality holds here: 60 / 128 is 0.46875, which a double stores without rounding.
    EXPECT_EQ(job->beat, 60.0 / 128);
    EXPECT_EQ(job->timeline, std::get<Timeline>(p.timeline()));

    // Choosing no effect is not the same as leaving it unset, which gave pulse above.
    p.setEffect(VideoEffect::none);
    EXPECT_EQ(p.renderJob()->effect, VideoEffect::none);
    p.setMusicMode(MusicMode::video);
    EXPECT_EQ(p.renderJob()->musicStart, 42.0);
}

TEST_F(ProjectTest, EveryAssignmentNotifies) {
    Project p(loop, {});
    std::vector<Project::Field> seen;
    p.setObserver([&](Project::Field f) { seen.push_back(f); });
    p.setTitle("a");
    p.setPace(Pace::faster);
    // The same pace a second time still notifies, so an observer cannot take a call to mean that
    // the value changed.
    p.setPace(Pace::faster);
    EXPECT_EQ(seen, (std::vector<Project::Field>{Project::Field::title, Project::Field::pace,
                                                 Project::Field::pace}));
}

TEST(ProjectStamp, Pattern) {
    const std::string s = Project::stamp();
    // The layout is yyyy-mm-dd hh.mm.ss, 19 characters. Only the length and the separators are
    // checked, since the digits depend on when the test runs.
    ASSERT_EQ(s.size(), 19u) << s;
    for (std::size_t i : {4u, 7u}) EXPECT_EQ(s[i], '-') << s;
    EXPECT_EQ(s[10], ' ');
    for (std::size_t i : {13u, 16u}) EXPECT_EQ(s[i], '.') << s;
}

}  // namespace
}  // namespace sorvida
