// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include "cli/english.h"
#include "support/catalog_fixtures.h"

#include <cctype>
#include <chrono>
#include <thread>

#include "base/files.h"
#include "model/project.h"
#include "movie/encoder.h"
#include "support/movie_fixtures.h"
#include "support/scratch.h"
#include "timeline/render_job.h"

namespace sorvida {
namespace {

namespace fs = std::filesystem;
using F = Project::Field;

// These tests run Project::make to real movie files and check the order in which progress, result
// and error change. The photos point at paths that do not exist, so no image files are needed. The
// fixture keeps the event loop and a list of observed changes; a make reports through the loop, so
// a test has to run it to see the end. Further tests cover cancelling, closing, default file names
// and the question of unsaved work. The last test encodes nothing and checks only the RenderJob
// that the project's fields lead to.
std::vector<Photo> photos(int n) {
    std::vector<Photo> v(static_cast<std::size_t>(n));
    for (int i = 0; i < n; ++i) {
        v[static_cast<std::size_t>(i)].id = "id" + std::to_string(i);
        // Unreadable photos show a dark fill; the make itself goes on.
        v[static_cast<std::size_t>(i)].path = "/no/such/photo" + std::to_string(i);
    }
    return v;
}

Track track(const std::string& id, double bpm) { return test::makeTrack(id, bpm); }

// What the main thread saw of one make: each change of progress, result and error.
struct Seen {
    F field;
    std::optional<double> progress;
    // For result and error only their presence is kept, which is enough to check the order of
    // setting and clearing.
    bool result = false;
    bool error = false;
};

class MakeTest : public testing::Test {
  protected:
    // A short, silent, square project: one photo at 240 bpm.
    void shortProject(Project& p) {
        p.setPhotos(photos(1));
        p.setMusicMode(MusicMode::none);
        // A beat lasts 60 / 240 = 0.25 seconds, which keeps the movie short and the encoding
        // quick.
        p.setNoMusicBPM(240);
        p.setDestination(Destination::squarePost);
    }
    // Each entry is read from the project during the notification, so it shows all three fields as
    // they stood then, not just the one that changed. Tests call this after their setup, so that
    // setup changes are not recorded.
    void watch(Project& p) {
        p.setObserver([&](F f) {
            if (f == F::progress || f == F::result || f == F::error) {
                seen.push_back({f, p.progress(), p.result().has_value(), p.error().has_value()});
            }
        });
    }
    // Without an output path the project chooses the folder and name itself. The wait ends only
    // through the completion, so each way a make can end, refusal included, has to call it.
    void makeAndWait(Project& p, std::optional<fs::path> output) {
        bool finished = false;
        p.make([&] { finished = true; }, std::move(output));
        loop.runUntil([&] { return finished; });
    }
    EventLoop loop;
    // The observer writes here through the fixture, which outlives the projects the tests create.
    std::vector<Seen> seen;
};

TEST_F(MakeTest, WithATimelineProblemNothingHappens) {
    Project p(loop, {});
    watch(p);
    // The completion runs even though nothing is made, and neither an error nor any progress is
    // reported.
    makeAndWait(p, std::nullopt);  // no photos
    EXPECT_TRUE(seen.empty());
    EXPECT_FALSE(p.progress());
}

// A copy of a photo the project could show that is gone when the make
// starts (a temporary-file cleaner) is a failure naming it, never a video
// with a plain colour in its place; one the project could not show anyway
// (no thumbnail) is the plain colour it was said to be.
TEST_F(MakeTest, ACopyRemovedBeforeTheMakeIsAFailureNamingThePhoto) {
    Scratch tmp("make-removed");
    Project p(loop, {});
    shortProject(p);
    std::vector<Photo> v = photos(3);
    // Only the middle photo gets a thumbnail, which marks it as one the project could show. The
    // bitmap needs 2 * 2 pixels of 4 bytes, hence 16. The other two paths are missing as well, but
    // without a thumbnail they are not failures.
    v[1].thumb = std::make_shared<const Bitmap>(Bitmap{2, 2, std::vector<std::uint8_t>(16, 200)});
    p.setPhotos(v);
    makeAndWait(p, tmp.path() / "gone.mp4");
    ASSERT_TRUE(p.error());
    // The message counts photos from 1, so index 1 is "photo 2".
    EXPECT_EQ(describe(*p.error()),
              "The video could not be made: the copy of photo 2 was removed from the working "
              "folder");
    EXPECT_FALSE(fs::exists(tmp.path() / "gone.mp4"));
}

TEST_F(MakeTest, ProgressThenTheResult) {
    Project p(loop, {});
    shortProject(p);
    // Set before watch, so that only its clearing by the make is recorded.
    p.setResult(fs::path("/tmp/an earlier video.mp4"));
    Scratch tmp("make-success");
    const fs::path path = tmp.path() / "movie.mp4";
    watch(p);
    makeAndWait(p, path);

    ASSERT_TRUE(p.result());
    EXPECT_EQ(*p.result(), path);
    EXPECT_FALSE(p.progress());
    EXPECT_FALSE(p.error());
    // The length comes from the project's own timeline at 30 frames per second. std::get throws if
    // the timeline holds a problem instead.
    const int n = frameCount(30, std::get<Timeline>(p.timeline()).duration);
    EXPECT_EQ(test::probeMovie(path).video->pts.size(), static_cast<std::size_t>(n));

    // error cleared, result cleared, progress 0; then the reports in order,
    // 1.0 last; then the result, and progress goes.
    ASSERT_GE(seen.size(), 5u);
    EXPECT_EQ(seen[0].field, F::error);
    EXPECT_EQ(seen[1].field, F::result);
    EXPECT_FALSE(seen[1].result);
    EXPECT_EQ(seen[2].field, F::progress);
    EXPECT_EQ(seen[2].progress, 0.0);
    std::vector<double> reports;
    // Skips the three opening changes and the two closing ones. Writing i + 2 on the left avoids
    // subtracting from an unsigned size.
    for (std::size_t i = 3; i + 2 < seen.size(); ++i) {
        EXPECT_EQ(seen[i].field, F::progress);
        EXPECT_FALSE(seen[i].result);
        // A report without a value becomes -1, which matches no expected fraction.
        reports.push_back(seen[i].progress.value_or(-1));
    }
    // Progress comes after the first frame, after each 15th, and once more as 1.0 at the end. For
    // 40 frames that is 1/40, 15/40, 30/40, 1.0; for 45 frames the 45th already gives 1.0, so 1.0
    // appears twice.
    std::vector<double> expected{1.0 / n};
    for (int k = 15; k <= n; k += 15) {
        expected.push_back(double(k) / n);
    }
    expected.push_back(1.0);
    EXPECT_EQ(reports, expected);
    const Seen& last = seen.back();
    const Seen& beforeLast = seen[seen.size() - 2];
    EXPECT_EQ(beforeLast.field, F::result);
    EXPECT_TRUE(beforeLast.result);
    EXPECT_EQ(beforeLast.progress, 1.0) << "the result comes while progress still shows";
    EXPECT_EQ(last.field, F::progress);
    EXPECT_FALSE(last.progress);
}

TEST_F(MakeTest, AFailureSetsTheErrorAndNoResult) {
    Project p(loop, {});
    shortProject(p);
    Scratch tmp("make-failure");
    // The parent folder is never created, so the output cannot be written there.
    const fs::path path = tmp.path() / "missing folder" / "movie.mp4";
    watch(p);
    makeAndWait(p, path);

    EXPECT_FALSE(p.result());
    EXPECT_FALSE(p.progress());
    ASSERT_TRUE(p.error());
    EXPECT_EQ(describe(*p.error()).rfind("The video could not be made: ", 0), 0u)
        << describe(*p.error());
    ASSERT_GE(seen.size(), 5u);
    // The end mirrors the successful one: the error is set first, and progress goes last.
    EXPECT_EQ(seen[seen.size() - 2].field, F::error);
    EXPECT_EQ(seen.back().field, F::progress);
    EXPECT_FALSE(seen.back().progress);
    EXPECT_FALSE(fs::exists(path));

    // The next make clears the error first.
    seen.clear();
    makeAndWait(p, tmp.path() / "movie.mp4");
    EXPECT_EQ(seen.front().field, F::error);
    EXPECT_FALSE(seen.front().error);
    EXPECT_FALSE(p.error());
    EXPECT_TRUE(p.result());
}

// Finished videos go where the user keeps videos, under names that sort by
// time and never replace an earlier video.
TEST_F(MakeTest, TheDefaultOutputIsAFreshStampedNameInTheUsersVideosFolder) {
    Scratch home("make-home");
    const fs::path videos = home.path() / "Filme";
    home.write(".config/user-dirs.dirs",
               "# written by xdg-user-dirs-update\n"
               "XDG_VIDEOS_DIR=\"$HOME/Filme\"\n");
    // The folder lookup depends on the environment, so HOME must point at the scratch folder
    // before it is first asked for. XDG_CONFIG_HOME is removed because it would take the place of
    // ~/.config and hide the file written above.
    setenv("HOME", home.path().c_str(), 1);
    unsetenv("XDG_CONFIG_HOME");
    EXPECT_EQ(Project::videoFolder(), videos / "Sorvida");

    Project p(loop, {});
    shortProject(p);
    std::vector<fs::path> made;
    for (int i = 0; i < 2; ++i) {
        makeAndWait(p, std::nullopt);
        // The message checks for an error before describing it, since a missing result need not
        // come with one.
        ASSERT_TRUE(p.result()) << (p.error() ? describe(*p.error()) : "");
        made.push_back(*p.result());
    }
    EXPECT_EQ(made[0].parent_path(), videos / "Sorvida");
    const std::string name = made[0].filename().string();
    // "Sorvida yyyy-MM-dd HH.mm.ss.mp4"
    const std::string shape = "Sorvida 0000-00-00 00.00.00.mp4";
    // Equal lengths are required first, since the loop uses one index for both strings.
    ASSERT_EQ(name.size(), shape.size()) << name;
    for (std::size_t i = 0; i < name.size(); ++i) {
        if (shape[i] == '0') {
            // isdigit takes values in the range of unsigned char, and a plain char may be
            // negative.
            EXPECT_TRUE(std::isdigit(static_cast<unsigned char>(name[i]))) << name;
        } else {
            EXPECT_EQ(name[i], shape[i]) << name;
        }
    }
    // Two makes in the same second keep both videos.
    EXPECT_NE(made[0], made[1]);
    EXPECT_TRUE(fs::exists(made[0]));
    EXPECT_TRUE(fs::exists(made[1]));

    // Without a user-dirs file: ~/Videos.
    fs::remove(home.path() / ".config/user-dirs.dirs");
    // The answer changes within the same process, so the settings file has to be looked up again
    // on each call and not remembered.
    EXPECT_EQ(Project::videoFolder(), home.path() / "Videos" / "Sorvida");
}

TEST_F(MakeTest, OneMakeAtATime) {
    Project p(loop, {});
    EXPECT_FALSE(p.canMake()) << "no photos";
    shortProject(p);
    EXPECT_TRUE(p.canMake());
    Scratch tmp("make-one-at-a-time");
    const fs::path first = tmp.path() / "first.mp4";
    const fs::path second = tmp.path() / "second.mp4";
    int finished = 0;
    p.make([&] { ++finished; }, first);
    // The make has only been started here. Its end arrives through the loop, which has not run
    // since.
    EXPECT_FALSE(p.canMake());
    // Watching starts after the first make has reported its opening changes, so anything recorded
    // before the loop runs would come from the refused one.
    watch(p);
    bool refused = false;
    p.make([&] { refused = true; }, second);
    EXPECT_TRUE(refused) << "a second make answers at once";
    EXPECT_TRUE(seen.empty()) << "and changes nothing";
    // The refused make has its own flag, so this count reaches 1 only through the first make.
    loop.runUntil([&] { return finished == 1; });
    EXPECT_TRUE(p.canMake());
    EXPECT_EQ(p.result(), first);
    EXPECT_TRUE(fs::exists(first));
    EXPECT_FALSE(fs::exists(second));
}

TEST_F(MakeTest, TheProjectStaysEditableAndTheMakeKeepsItsCopy) {
    Project p(loop, {});
    shortProject(p);
    // Taken before the edits, since the project's timeline afterwards describes three photos
    // instead of one.
    const int n = frameCount(30, std::get<Timeline>(p.timeline()).duration);
    Scratch tmp("make-editable");
    const fs::path path = tmp.path() / "movie.mp4";
    bool finished = false;
    p.make([&] { finished = true; }, path);
    // Edits while the make runs touch the next make only.
    p.setPhotos(photos(3));
    p.setTitle("Later");
    p.setDestination(Destination::youtubeVideo);
    loop.runUntil([&] { return finished; });
    ASSERT_TRUE(p.result());
    test::MovieInfo m = test::probeMovie(path);
    EXPECT_EQ(m.video->pts.size(), static_cast<std::size_t>(n));
    // Still the square format chosen before the make, although the project is set to another
    // destination by now.
    EXPECT_EQ(m.video->width, 1080);
    EXPECT_EQ(m.video->height, 1080);
    EXPECT_EQ(p.photos().size(), 3u);
}

// A cancel stops between frames, as soon as the first progress shows:
// nothing is left in the folder and the project is as before the make.
TEST_F(MakeTest, ACancelledMakeLeavesNothingAndSaysNothing) {
    Project p(loop, {});
    // Six photos, at a tempo left at its default, give the make far more to do than the short
    // project, so frames remain when the cancel comes.
    p.setPhotos(photos(6));
    p.setMusicMode(MusicMode::none);
    p.setDestination(Destination::squarePost);
    p.setTitle("Kept");
    Scratch tmp("make-cancel");
    const fs::path path = tmp.path() / "movie.mp4";
    p.setObserver([&](F f) {
        // The opening report of 0 is passed over, so the cancel comes only after a frame is done.
        // The notification that clears progress carries no value and counts as 0 here.
        if (f == F::progress && p.progress().value_or(0) > 0) {
            p.cancelMake();
        }
    });
    // A cancelled make calls its completion too; without that, this wait would not end.
    makeAndWait(p, path);
    EXPECT_FALSE(p.progress());
    EXPECT_FALSE(p.result());
    EXPECT_FALSE(p.error()) << describe(*p.error());
    EXPECT_TRUE(fs::is_empty(tmp.path())) << "no video and no partial file";
    EXPECT_EQ(p.photos().size(), 6u);
    EXPECT_EQ(p.title(), "Kept");
    EXPECT_TRUE(p.canMake());
    p.cancelMake();  // none running: nothing happens

    // The observer would cancel the next make as well, so it is removed first.
    p.setObserver({});
    makeAndWait(p, path);
    EXPECT_TRUE(p.result()) << "the next make is not cancelled";
}

TEST_F(MakeTest, AWindowClosedDuringAMakeLeavesNoPartialFile) {
    Scratch tmp("make-closed");
    // The stopping make still posts its end after the project has gone, so
    // its queue lasts as long as the program, as the app's does.
    static EventLoop lasting;
    {
        Project p(lasting, {});
        p.setPhotos(photos(6));
        p.setMusicMode(MusicMode::none);
        bool started = false;
        // Once started is true, the || stops before progress is read, so a later notification
        // without a value is not dereferenced.
        p.setObserver([&](F f) { started = started || (f == F::progress && *p.progress() > 0); });
        // No completion is passed. The block ends as soon as the first frame is reported, which
        // destroys the project while its make is still running.
        p.make({}, tmp.path() / "movie.mp4");
        lasting.runUntil([&] { return started; });
    }
    // The make stops on its own thread; give it the time a stop takes.
    for (int i = 0; i < 500 && !fs::is_empty(tmp.path()); ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    EXPECT_TRUE(fs::is_empty(tmp.path()));
}

// Closing asks first only when something would be lost.
TEST_F(MakeTest, WorkToLose) {
    Scratch tmp("make-work-to-lose");
    Project p(loop, {});
    EXPECT_FALSE(p.hasWorkToLose()) << "a new window";
    // On an empty project a choice is not work. The same kind of change counts at the end of this
    // test, where it makes the project differ from its last video.
    p.setDestination(Destination::feed);
    EXPECT_FALSE(p.hasWorkToLose()) << "choices alone";
    p.setTitle("Summer");
    EXPECT_TRUE(p.hasWorkToLose()) << "words";
    p.setTitle("");
    EXPECT_FALSE(p.hasWorkToLose());
    shortProject(p);
    EXPECT_TRUE(p.hasWorkToLose()) << "photos";

    bool finished = false;
    p.make([&] { finished = true; }, tmp.path() / "one.mp4");
    EXPECT_TRUE(p.hasWorkToLose()) << "a make running";
    // The running make works on its own copy, so this caption is not in the video that follows.
    // The finished result therefore does not count as covering the project.
    p.setCaption(0, "edited while it runs");
    loop.runUntil([&] { return finished; });
    ASSERT_TRUE(p.result());
    EXPECT_TRUE(p.hasWorkToLose()) << "the video lacks the caption";

    makeAndWait(p, tmp.path() / "two.mp4");
    EXPECT_FALSE(p.hasWorkToLose()) << "the video was just made";
    // Dismissing the result is not an edit: the project still matches the video made last.
    p.setResult(std::nullopt);  // the result sheet closed
    EXPECT_FALSE(p.hasWorkToLose());
    p.setPace(Pace::faster);
    EXPECT_TRUE(p.hasWorkToLose()) << "changed since";
}

TEST(MakeJob, TheJobFollowsTheFields) {
    EventLoop loop;
    // Each case changes a fresh project through set, then examines the job built from it through
    // check.
    struct Case {
        std::string name;
        std::function<void(Project&)> set;
        std::function<void(const RenderJob&)> check;
    } cases[] = {
        {"own song, tempo not known: 110 bpm and the project's start",
         [&loop](Project& p) {
             p.setMusicMode(MusicMode::mine);
             bool estimated = false;  // finds nothing: the same as while it runs
             p.useSong("/no/such/song.mp3", "song", [&] { estimated = true; });
             // The estimate has to end before the start is set, so that the job is built from a
             // settled project.
             loop.runUntil([&] { return estimated; });
             p.setMusicStart(12.5);
         },
         [](const RenderJob& j) {
             // With no tempo found, a beat lasts 60 / 110, about 0.545 seconds.
             EXPECT_DOUBLE_EQ(j.beat, 60.0 / 110);
             EXPECT_EQ(j.musicStart, 12.5);
             ASSERT_TRUE(j.music.asFile());
             EXPECT_EQ(j.music.asFile()->path, fs::path("/no/such/song.mp3"));
         }},
        {"catalogue song: start 0 whatever the project holds",
         [](Project& p) {
             p.setMusicStart(33);
             p.setStyle(Style::named("party"));
         },
         [](const RenderJob& j) {
             EXPECT_EQ(j.musicStart, 0.0);
             // The beat comes from the 128 bpm track given to the project below: 60 / 128 =
             // 0.46875 seconds.
             EXPECT_DOUBLE_EQ(j.beat, 60.0 / 128);
         }},
        {"no effect picked: the style's own", [](Project& p) { p.setStyle(Style::named("party")); },
         [](const RenderJob& j) { EXPECT_EQ(j.effect, VideoEffect::pulse); }},
        {"effect none picked: none",
         [](Project& p) {
             p.setStyle(Style::named("party"));
             // An effect explicitly set to none must differ from no choice at all, which in the
             // case above falls back to the style's pulse.
             p.setEffect(VideoEffect::none);
         },
         [](const RenderJob& j) { EXPECT_EQ(j.effect, VideoEffect::none); }},
        {"no music: its own beat",
         [](Project& p) {
             p.setMusicMode(MusicMode::none);
             p.setNoMusicBPM(96);
         },
         [](const RenderJob& j) {
             // 60 / 96 = 0.625 seconds per beat, taken from the project's own tempo and not from a
             // track.
             EXPECT_DOUBLE_EQ(j.beat, 60.0 / 96);
             EXPECT_TRUE(j.music.asNone());
         }},
        {"captions line up with photos, empty ones included",
         [](Project& p) {
             std::vector<Photo> ph = photos(3);
             ph[1].caption = "Goa";
             p.setPhotos(ph);
             p.setTitle("  Summer ");
             p.setWatermark("@me");
             p.setEndLine("bye");
         },
         [](const RenderJob& j) {
             // One entry per photo, so captions can be matched by index. Leaving out the empty
             // ones would move "Goa" to the first photo.
             EXPECT_EQ(j.captions, (std::vector<std::string>{"", "Goa", ""}));
             EXPECT_EQ(j.photos.size(), 3u);
             // The spaces around the title reach the job unchanged.
             EXPECT_EQ(j.title, "  Summer ");
             EXPECT_EQ(j.watermark, "@me");
             EXPECT_EQ(j.endLine, "bye");
             EXPECT_EQ(j.fps, 30);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Project p(loop, {track("party", 128), track("happy", 120)});
        // Gives each case photos to build a job from; the caption case replaces them with its own
        // three.
        p.setPhotos(photos(2));
        c.set(p);
        std::optional<RenderJob> job = p.renderJob();
        // The job is optional, so its presence is checked before the case looks inside.
        ASSERT_TRUE(job);
        c.check(*job);
    }
}

}  // namespace
}  // namespace sorvida
