// SPDX-License-Identifier: GPL-3.0-or-later
// The user's edits as Project rules them: the window and the command line
// only translate to these calls.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "base/files.h"
#include "model/project.h"
#include "support/audio_fixtures.h"
#include "support/catalog_fixtures.h"
#include "support/movie_fixtures.h"
#include "support/scratch.h"

namespace sorvida {
namespace {

namespace fs = std::filesystem;
using F = Project::Field;

// Photos "a", "b", "c", "d", each with its own caption.
std::vector<Photo> lettered() {
    std::vector<Photo> v;
    for (char c : std::string("abcd")) {
        // The caption is built from the id, "words a" for photo a, because order() below checks
        // that pairing. Change both together.
        v.push_back(Photo{std::string(1, c), "/photos/" + std::string(1, c), nullptr,
                          std::string("words ") + c});
    }
    return v;
}

// Joins the ids into a string such as "bacd" and checks on the way that each caption still belongs
// to its id, so an edit that moves ids without their words fails too. It cannot be used once a
// test has given a photo other words.
std::string order(const Project& p) {
    std::string out;
    for (const Photo& ph : p.photos()) {
        out += ph.id;
        EXPECT_EQ(ph.caption, "words " + ph.id) << "a photo keeps its words";
    }
    return out;
}

class EditsTest : public ::testing::Test {
  protected:
    // As a fixture member the loop outlives each Project a test body declares, and every test gets
    // a new one.
    EventLoop loop;
};

TEST_F(EditsTest, MovingRemovingAndClearingPhotos) {
    // The second argument of movePhoto is a step, that of movePhotoTo the final position. For
    // movePhotoTo(0, 3), taking out a leaves bcd, and a then goes in at position 3: bcda. With
    // four photos, position 4 is already out of range and must leave the order alone.
    struct Case {
        std::string name;
        std::function<void(Project&)> edit;
        std::string after;  // the same as before: nothing changed, nothing notified
    } cases[] = {
        {"first later", [](Project& p) { p.movePhoto(0, 1); }, "bacd"},
        {"last earlier", [](Project& p) { p.movePhoto(3, -1); }, "abdc"},
        {"first earlier", [](Project& p) { p.movePhoto(0, -1); }, "abcd"},
        {"last later", [](Project& p) { p.movePhoto(3, 1); }, "abcd"},
        {"move from before the first", [](Project& p) { p.movePhoto(-1, 1); }, "abcd"},
        {"move from past the last", [](Project& p) { p.movePhoto(4, -1); }, "abcd"},
        {"drag the first to the end", [](Project& p) { p.movePhotoTo(0, 3); }, "bcda"},
        {"drag the last to the start", [](Project& p) { p.movePhotoTo(3, 0); }, "dabc"},
        {"drag the second one on", [](Project& p) { p.movePhotoTo(1, 2); }, "acbd"},
        {"drag the third back one", [](Project& p) { p.movePhotoTo(2, 1); }, "acbd"},
        {"drag onto its own place", [](Project& p) { p.movePhotoTo(2, 2); }, "abcd"},
        {"drag past the last", [](Project& p) { p.movePhotoTo(1, 4); }, "abcd"},
        {"drag before the first", [](Project& p) { p.movePhotoTo(1, -1); }, "abcd"},
        {"drag from past the last", [](Project& p) { p.movePhotoTo(4, 0); }, "abcd"},
        {"remove the second", [](Project& p) { p.removePhoto(1); }, "acd"},
        {"remove the last", [](Project& p) { p.removePhoto(3); }, "abc"},
        {"remove past the last", [](Project& p) { p.removePhoto(4); }, "abcd"},
        {"remove before the first", [](Project& p) { p.removePhoto(-1); }, "abcd"},
        {"clear", [](Project& p) { p.clearPhotos(); }, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Project p(loop, {});
        p.setPhotos(lettered());
        std::vector<F> seen;
        // The observer is set only after setPhotos, so what is recorded comes from the edit alone.
        p.setObserver([&](F f) { seen.push_back(f); });
        c.edit(p);
        EXPECT_EQ(order(p), c.after);
        // The expected notifications follow from the order: "abcd" means none, anything else
        // exactly one, so clearing four photos still notifies once. A new case that changes
        // something but ends in "abcd" would need its own expectation.
        EXPECT_EQ(seen, c.after == "abcd" ? std::vector<F>{} : std::vector<F>{F::photos});
    }
}

// Each photo edit undoes to the photos before it and redoes to those after
// it, words and thumbnails included; the thumbnails are the same pictures,
// never copies.
TEST_F(EditsTest, PhotoEditsUndoAndRedo) {
    struct Case {
        std::string name;
        std::function<void(Project&)> edit;
    } cases[] = {
        {"remove", [](Project& p) { p.removePhoto(1); }},
        {"clear", [](Project& p) { p.clearPhotos(); }},
        {"move", [](Project& p) { p.movePhoto(2, -1); }},
        {"drag", [](Project& p) { p.movePhotoTo(0, 2); }},
        {"shuffle until the order changes",
         [](Project& p) {
             // A shuffle may give the same order again, so it is repeated until the order differs.
             // Those without effect must leave no undo step, since a single undo is expected to
             // empty the history further down.
             while (order(p) == "abcd") {
                 p.shuffle();
             }
         }},
        {"words", [](Project& p) { p.setCaption(0, "new words"); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Project p(loop, {});
        std::vector<Photo> start = lettered();
        // The thumbnail sits on the last photo, which no case removes singly. The copy in start
        // also holds the bitmap, so it stays alive even after a clear and its address can be
        // compared later.
        start[3].thumb = std::make_shared<const Bitmap>(Bitmap{1, 1, {1, 2, 3, 4}});
        p.setPhotos(start);
        EXPECT_FALSE(p.canUndo()) << "setting the photos is no edit";
        c.edit(p);
        // The result is captured, not written out in the table, because the order after a shuffle
        // is not known beforehand.
        const std::vector<Photo> after = p.photos();
        ASSERT_TRUE(p.canUndo());
        EXPECT_FALSE(p.canRedo());

        std::vector<F> seen;
        p.setObserver([&](F f) { seen.push_back(f); });
        p.undo();
        EXPECT_EQ(p.photos(), start);
        // Comparing addresses proves that undo brings back the very same bitmap; a copy with equal
        // pixels would fail here.
        EXPECT_EQ(p.photos()[3].thumb.get(), start[3].thumb.get());
        // One undo must be enough for any case, so an edit counts as a single step however many
        // photos it touches.
        EXPECT_FALSE(p.canUndo());
        ASSERT_TRUE(p.canRedo());
        p.redo();
        EXPECT_EQ(p.photos(), after);
        // One notification for the undo and one for the redo; the edit itself came before the
        // observer was set.
        EXPECT_EQ(seen, (std::vector<F>{F::photos, F::photos}));
        // This leaves a redo step waiting, so that the new edit below has something to forget.
        p.undo();
        EXPECT_EQ(p.photos(), start);

        // A new edit forgets what was undone.
        p.movePhoto(0, 1);
        EXPECT_FALSE(p.canRedo());
        p.undo();
        EXPECT_EQ(p.photos(), start);
        p.undo();  // nothing left: nothing happens
        EXPECT_EQ(p.photos(), start);
    }

    // Several edits undo latest first; the history keeps only the last ones.
    Project p(loop, {});
    p.setPhotos(lettered());
    // Removing a gives bcd, and moving b one later gives cbd. The first undo therefore has to
    // return to bcd and the second to abcd.
    p.removePhoto(0);
    p.movePhoto(0, 1);
    p.undo();
    EXPECT_EQ(order(p), "bcd");
    p.undo();
    EXPECT_EQ(order(p), "abcd");
    // Both earlier edits are undone, so the history starts empty here. Each move swaps the first
    // two photos and so always changes the order, which makes every pass a real edit. The five
    // oldest must drop out, leaving exactly kMaxUndo to undo.
    for (std::size_t i = 0; i < Project::kMaxUndo + 5; ++i) {
        p.movePhoto(0, 1);
    }
    std::size_t undone = 0;
    for (; p.canUndo(); ++undone) {
        p.undo();
    }
    EXPECT_EQ(undone, Project::kMaxUndo);
}

// In the last row, C0 A0 is the two-byte overlong form of a space: the payload bits give 0x20. A
// trimmer that decodes without checking for the shortest form would cut it off. In the row before,
// the spaces stay because the invalid bytes at both ends are not white space and stop the
// trimming.
TEST_F(EditsTest, WordsAreStoredTrimmedOfWhiteSpaceAtBothEnds) {
    struct Case {
        std::string name;
        std::string typed;
        std::string stored;
    } cases[] = {
        {"spaces", "  Goa  ", "Goa"},
        {"tabs and line breaks", "\n\t Goa beach\r\n", "Goa beach"},
        {"inner spaces and breaks stay", "Goa \n beach", "Goa \n beach"},
        {"only white space", " \t\n ", ""},
        {"no-break and ideographic spaces", "\u00A0\u3000Tokyo\u2003\u202F", "Tokyo"},
        {"line and paragraph separators, next line", "\u2028\u0085Hi\u2029", "Hi"},
        {"a zero-width space is not white space", "\u200BHi\u200B", "\u200BHi\u200B"},
        {"letters outside the ASCII range", " \u00E9t\u00E9 \U0001F600 ",
         "\u00E9t\u00E9 \U0001F600"},
        {"bytes that are not UTF-8 stay", "\xFF Hi \xC3", "\xFF Hi \xC3"},
        {"an overlong space is no space", "\xC0\xA0Hi", "\xC0\xA0Hi"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Project p(loop, {});
        p.setPhotos(lettered());
        p.setCaption(2, c.typed);
        EXPECT_EQ(p.photos()[2].caption, c.stored);
        // The neighbour is checked as well, to catch words stored at the wrong position.
        EXPECT_EQ(p.photos()[1].caption, "words b");
    }

    // A position that no longer exists saves nothing.
    Project p(loop, {});
    p.setPhotos(lettered());
    int notified = 0;
    p.setObserver([&](F) { ++notified; });
    // Position 4 is one past the last of four photos. order() below also shows that no caption was
    // overwritten.
    p.setCaption(4, "lost");
    p.setCaption(-1, "lost");
    EXPECT_EQ(order(p), "abcd");
    EXPECT_EQ(notified, 0);
}

TEST_F(EditsTest, PickingAStyleForgetsThePickedSong) {
    struct Case {
        std::optional<Style> style;
        std::string song;  // the style's own, now that none is picked
    } cases[] = {{Style::named("party"), "party"}, {std::nullopt, "happy"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.style ? c.style->id : "auto");
        Project p(loop, {test::makeTrack("happy", 120), test::makeTrack("party", 128),
                         test::makeTrack("calm", 70)});
        // Five photos in mid-July: "Auto" is Happy.
        p.setClock([] { return TimePoint{}; }, Calendar([](TimePoint) {
                       // The date is the same whatever the clock says, so the automatic style does
                       // not depend on the day the test runs.
                       return std::optional<MonthDay>(MonthDay{7, 15});
                   }));
        p.setPhotos(std::vector<Photo>(5));
        p.setStyle(Style::named("calm"));
        // The picked song is one that neither case expects afterwards, so a pick that survived
        // pickStyle would show up as "calm".
        p.setTrackID(std::string("calm"));
        std::vector<F> seen;
        p.setObserver([&](F f) { seen.push_back(f); });
        p.pickStyle(c.style);
        // The order counts: the style is announced before the song is forgotten.
        EXPECT_EQ(seen, (std::vector<F>{F::style, F::trackID}));
        EXPECT_EQ(p.style(), c.style);
        EXPECT_FALSE(p.trackID());
        EXPECT_EQ(p.chosenTrack()->id, c.song);
    }
}

TEST_F(EditsTest, APickTakesTheFirstHundredInOrder) {
    Scratch tmp("edits-pick");
    std::vector<fs::path> items;
    for (int i = 0; i < Project::kMaxPhotosPerPick + 5; ++i) {
        items.push_back(tmp.path() / ("photo" + std::to_string(i) + ".jpg"));
        // Each file holds its own number, so the photos can be told apart later by content.
        std::ofstream(items.back(), std::ios::binary) << "photo " << i;
    }
    Project p(loop, {});
    bool finished = false;
    p.pickPhotos(items, [&] { finished = true; });
    // The pick is answered through the loop, so the loop has to run before the photos are looked
    // at.
    loop.runUntil([&] { return finished; });
    ASSERT_EQ(p.photos().size(), 100u);
    // First, middle and last of the hundred kept. Reading the contents back proves the order
    // without assuming anything about the stored paths.
    for (std::size_t i : {0u, 57u, 99u}) {
        Result<std::vector<std::uint8_t>> bytes = readFile(p.photos()[i].path);
        ASSERT_TRUE(bytes);
        EXPECT_EQ(std::string(bytes->begin(), bytes->end()), "photo " + std::to_string(i));
    }

    // An empty pick is no pick: loading never shows.
    std::vector<F> seen;
    p.setObserver([&](F f) { seen.push_back(f); });
    bool answered = false;
    p.pickPhotos({}, [&] { answered = true; });
    // The loop is not run in between, so an empty pick has to answer before pickPhotos returns.
    EXPECT_TRUE(answered);
    EXPECT_TRUE(seen.empty());
}

TEST_F(EditsTest, OpenedFilesGoWhereTheirKindBelongs) {
    Scratch tmp("edits-open");
    const fs::path photo = tmp.path() / "photo.jpg";
    // These bytes are not a picture that could be decoded, yet the file is expected to join the
    // photos: being there is enough.
    std::ofstream(photo, std::ios::binary) << "photo bytes";
    const fs::path song = tmp.path() / "Clicks at 120.wav";
    test::writeWav(song, test::clickTrain(120, 8, 22050), 22050, 1);
    const fs::path video = tmp.path() / "holiday.mp4";
    test::makeMovie(video, 2.0, true);
    const fs::path goneSong = tmp.path() / "gone.mp3";
    const fs::path goneVideo = tmp.path() / "gone.mp4";
    const fs::path gonePhoto = tmp.path() / "no such folder" / "gone.jpg";
    using K = Project::FileKind;
    // The kind given with a path decides, not its name: in the third case the same .wav is passed
    // as other and must not become the music.
    struct Case {
        std::string name;
        std::vector<std::pair<fs::path, K>> files;
        MusicMode mode;
        std::string soundName;             // empty: no sound taken
        std::vector<fs::path> notFound{};  // named, in the order given, once each
    } cases[] = {
        {"a song wins over a video listed first",
         {{video, K::video}, {photo, K::image}, {song, K::song}},
         MusicMode::mine,
         "Clicks at 120"},
        {"else the first video's sound",
         {{photo, K::image}, {video, K::video}, {video, K::video}},
         MusicMode::video,
         std::string(kSoundFromVideo)},
        {"photos alone leave the music",
         {{photo, K::image}, {song, K::other}},
         MusicMode::ours,
         ""},
        {"a song that is not there leaves the music and is named",
         {{goneSong, K::song}, {photo, K::image}, {gonePhoto, K::image}, {goneSong, K::song}},
         MusicMode::ours,
         "",
         {goneSong, gonePhoto}},
        {"the first song that is there is the one taken",
         {{goneSong, K::song},
          {goneVideo, K::video},
          {photo, K::image},
          {video, K::video},
          {song, K::song}},
         MusicMode::mine,
         "Clicks at 120",
         {goneSong, goneVideo}},
        {"a file of no kind the project takes is still named when not there",
         {{photo, K::image}, {tmp.path() / "gone", K::other}},
         MusicMode::ours,
         "",
         {tmp.path() / "gone"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Project p(loop, {});
        int tempoAnswers = 0;  // once when the sound is set, once more when its tempo is known
        p.setObserver([&](F f) { tempoAnswers += f == F::myMusicBPM; });
        p.openFiles(c.files);
        // A case without sound must not wait for tempo answers, which would never reach two. With
        // sound, waiting for the second one makes sure the tempo has been worked out before the
        // checks below.
        loop.runUntil([&] { return !p.loading() && (c.soundName.empty() || tempoAnswers == 2); });
        // Every case lists the existing photo exactly once, so one photo is right for all of them,
        // and an image that is not there must add none.
        ASSERT_EQ(p.photos().size(), 1u) << "every image joins the photos";
        EXPECT_EQ(p.musicMode(), c.mode);
        EXPECT_EQ(p.myMusicName(), c.soundName);
        EXPECT_EQ(p.myMusic().has_value(), !c.soundName.empty());
        EXPECT_FALSE(p.error());
        EXPECT_EQ(p.notFound(), c.notFound);
        EXPECT_FALSE(p.unreadableSound());
        p.dismissNotFound();
        EXPECT_TRUE(p.notFound().empty());
    }
}

}  // namespace
}  // namespace sorvida
