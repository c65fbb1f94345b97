// SPDX-License-Identifier: GPL-3.0-or-later
// Taking in a song: the fields change in their order, the tempo arrives later
// on the main queue, and an answer for a song no longer chosen is dropped.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>
#include <vector>

#include "cli/english.h"
#include "base/dispatch.h"
#include "base/work_folder.h"
#include "model/project.h"
#include "support/audio_fixtures.h"
#include "timeline/render_job.h"

namespace sorvida {
namespace {

namespace fs = std::filesystem;

class UseSong : public ::testing::Test {
  protected:
    void SetUp() override {
        const fs::path dir =
            test::scratchFolder(std::string("use-song-") +
                                ::testing::UnitTest::GetInstance()->current_test_info()->name());
        song = dir / "clicks.wav";
        test::writeWav(song, test::clickTrain(120, 20, 22050), 22050, 1);
        notMedia = dir / "notes.txt";
        std::ofstream(notMedia) << "no sound here\n";
        project.setObserver([this](Project::Field f) {
            fields.push_back(f);
            if (f == Project::Field::myMusicBPM) {
                tempi.push_back(project.myMusicBPM());
            }
        });
    }

    // Runs the main queue until `count` songs have been taken in.
    void waitFor(int count) {
        loop.runUntil([&] { return finished >= count; });
    }
    std::function<void()> countDone() {
        return [this] { ++finished; };
    }

    EventLoop loop;
    Project project{loop, {}};
    fs::path song;
    fs::path notMedia;
    std::vector<Project::Field> fields;
    std::vector<std::optional<double>> tempi;  // myMusicBPM at each of its changes
    int finished = 0;
};

TEST_F(UseSong, SetsTheFieldsInOrderAndTheTempoLater) {
    project.setMusicStart(12);
    fields.clear();
    project.useSong(song, "Clicks", countDone());

    using F = Project::Field;
    EXPECT_EQ(fields, (std::vector<F>{F::myMusic, F::myMusicName, F::myMusicBPM, F::musicStart}));
    EXPECT_EQ(project.myMusic(), song);
    EXPECT_EQ(project.myMusicName(), "Clicks");
    EXPECT_EQ(project.myMusicBPM(), std::nullopt);
    EXPECT_EQ(project.musicStart(), 0);

    waitFor(1);
    EXPECT_EQ(project.myMusicBPM(), 120.0);
    EXPECT_EQ(tempi, (std::vector<std::optional<double>>{std::nullopt, 120.0}));
}

TEST_F(UseSong, ALateAnswerForAnOlderSongIsDropped) {
    project.useSong(song, "Clicks", countDone());
    project.useSong(notMedia, "Notes", countDone());
    waitFor(2);
    EXPECT_EQ(project.myMusic(), notMedia);
    EXPECT_EQ(project.myMusicName(), "Notes");
    EXPECT_EQ(project.myMusicBPM(), std::nullopt);
    for (const std::optional<double>& bpm : tempi) {
        EXPECT_EQ(bpm, std::nullopt);  // 120 never showed, not even for a moment
    }

    project.useSong(notMedia, "Notes", countDone());
    project.useSong(song, "Clicks", countDone());
    waitFor(4);
    EXPECT_EQ(project.myMusicBPM(), 120.0);
}

TEST_F(UseSong, TakingTheSameFileAgainStartsTheSongOver) {
    project.useSong(song, "Clicks", countDone());
    waitFor(1);
    project.setMusicStart(30);
    project.useSong(song, "Clicks", countDone());
    EXPECT_EQ(project.musicStart(), 0);
    EXPECT_EQ(project.myMusicBPM(), std::nullopt);
    waitFor(2);
    EXPECT_EQ(project.myMusicBPM(), 120.0);
    EXPECT_EQ(project.musicStart(), 0);
}

}  // namespace
}  // namespace sorvida

namespace sorvida {
namespace {

// The user's song and video are used through private copies in the working
// folder, while every message still names the file the user picked.
TEST_F(UseSong, ImportedFilesArePrivateCopiesNamedAfterTheUsersFile) {
    const fs::path dir = song.parent_path();
    project.setPhotos({Photo{"a", dir / "no-photo", nullptr, ""}});
    project.setMusicMode(MusicMode::mine);
    project.importSong(song, countDone());
    waitFor(1);
    ASSERT_TRUE(project.myMusic());
    const fs::path copy = *project.myMusic();
    EXPECT_EQ(copy.parent_path(), *WorkFolder::path());
    EXPECT_EQ(copy.filename().string().rfind("song-", 0), 0u);
    EXPECT_EQ(copy.extension(), ".wav");
    EXPECT_EQ(fs::status(copy).permissions() & fs::perms::all,
              fs::perms::owner_read | fs::perms::owner_write);
    EXPECT_EQ(project.myMusicName(), "clicks");

    // The copy goes bad after it was taken in: the make's message still
    // names the user's file.
    std::ofstream(copy, std::ios::trunc) << "no sound here\n";
    bool made = false;
    project.make([&] { made = true; }, dir / "out.mp4");
    loop.runUntil([&] { return made; });
    ASSERT_TRUE(project.error());
    EXPECT_NE(describe(*project.error()).find("“clicks.wav”"), std::string::npos)
        << describe(*project.error());
    EXPECT_EQ(describe(*project.error()).find("song-"), std::string::npos)
        << describe(*project.error());

    project.importVideo(dir / "missing.mp4", countDone());
    waitFor(2);
    ASSERT_TRUE(project.error());
    EXPECT_EQ(describe(*project.error()),
              "Your video could not be used: cannot open missing.mp4: No such file or directory.");
    EXPECT_EQ(project.myMusic(), copy) << "a failed import changes nothing else";
}

// A song or video whose sound cannot be read is not taken: the music stays
// what it was before the pick or drop, and the project says which file it was.
TEST_F(UseSong, AnUnreadableSoundLeavesTheMusicAsItWas) {
    const fs::path missing = song.parent_path() / "gone.mp3";
    using Pick = std::function<void(Project&, const fs::path&, std::function<void()>)>;
    const Pick importSong = [](Project& p, const fs::path& f, auto done) { p.importSong(f, done); };
    const Pick importVideo = [](Project& p, const fs::path& f, auto done) {
        p.importVideo(f, done);
    };
    const Pick dropSong = [](Project& p, const fs::path& f, auto done) { p.dropSong(f, done); };
    const Pick dropVideo = [](Project& p, const fs::path& f, auto done) { p.dropVideo(f, done); };
    struct Case {
        const char* what;
        bool hadSong;  // the music was "My music" with the clicks, else our songs
        Pick pick;
        fs::path file;
        std::optional<Project::UnreadableSound> said;
        bool error;
    };
    const std::vector<Case> cases = {
        {"a text file picked as a song", true, importSong, notMedia, {{notMedia, false}}, false},
        {"a text file picked as a video", true, importVideo, notMedia, {{notMedia, true}}, false},
        {"a text file dropped on our songs", false, dropSong, notMedia, {{notMedia, false}}, false},
        {"a text file dropped as a video", true, dropVideo, notMedia, {{notMedia, true}}, false},
        {"a dropped song that is not there", false, dropSong, missing, std::nullopt, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EventLoop caseLoop;
        Project p(caseLoop, {});
        int done = 0;
        if (c.hadSong) {
            p.setMusicMode(MusicMode::mine);
            p.importSong(song, [&] { ++done; });
            caseLoop.runUntil([&] { return done == 1; });
            p.setMusicStart(4);
        }
        const Project::Field last = Project::Field::unreadableSound;
        std::vector<Project::Field> told;
        p.setObserver([&](Project::Field f) { told.push_back(f); });
        const int before = done;
        c.pick(p, c.file, [&] { ++done; });
        caseLoop.runUntil([&] { return done > before; });

        EXPECT_EQ(p.musicMode(), c.hadSong ? MusicMode::mine : MusicMode::ours);
        EXPECT_EQ(p.myMusicName(), c.hadSong ? "clicks" : "");
        EXPECT_EQ(p.myMusic().has_value(), c.hadSong);
        EXPECT_EQ(p.myMusicBPM(), c.hadSong ? std::optional<double>(120.0) : std::nullopt);
        EXPECT_EQ(p.musicStart(), c.hadSong ? 4 : 0);
        EXPECT_EQ(p.unreadableSound(), c.said);
        EXPECT_EQ(p.error().has_value(), c.error);
        if (c.said) {
            EXPECT_EQ(told.back(), last);
        }
    }

    // The sentence names the file as picked, and the next sound clears it.
    project.dropSong(notMedia, countDone());
    waitFor(1);
    EXPECT_EQ(project.unreadableSoundLine(),
              "“notes.txt” can't be played as a song. The music stays as it was.");
    project.importSong(song, countDone());
    EXPECT_EQ(project.unreadableSound(), std::nullopt);
    waitFor(2);
    EXPECT_EQ(project.myMusicBPM(), 120.0);
    EXPECT_TRUE(project.myMusicRead());
}

// The user's own song cuts on its beats: the video's beat is the grid's
// period, and the sound starts on the first beat at or after the second
// asked for. A sound without a beat has no tempo, and the video 110 bpm.
TEST(UseSongGrid, TheVideoStartsOnABeatAtTheGridsPeriod) {
    const fs::path dir = test::scratchFolder("use-song-grid");
    const fs::path drums = dir / "drums.wav";
    const fs::path quiet = dir / "quiet.wav";
    test::writeWav(drums, test::drumSong(97, 0.137, 60), 22050, 1);
    test::writeWav(quiet, std::vector<float>(40 * 22050, 0.0f), 22050, 1);
    EventLoop loop;
    Project p(loop, {});
    EXPECT_EQ(p.maxMusicStart(), kMaxMusicStart);
    std::vector<Photo> photos(3);
    for (std::size_t i = 0; i < photos.size(); ++i) {
        photos[i].id = "id" + std::to_string(i);
        photos[i].path = dir / "no such photo";
    }
    p.setPhotos(photos);
    p.setMusicMode(MusicMode::mine);
    for (const double chosen : {0.0, 10.0, 13.3}) {
        SCOPED_TRACE(chosen);
        bool found = false;
        p.useSong(drums, "drums", [&] { found = true; });
        loop.runUntil([&] { return found; });
        p.setMusicStart(chosen);
        const double period = 60 / 97.0;
        EXPECT_NEAR(p.beat(), period, period * 0.0005);
        const double start = p.songStart();
        EXPECT_GE(start, chosen - 1e-9);
        EXPECT_LT(start, chosen + p.beat());
        // On a beat of the song, which fall at 0.137 s + k × period.
        const double k = (start - 0.137) / period;
        EXPECT_NEAR((k - std::round(k)) * period, 0, 0.005) << start;
        ASSERT_TRUE(p.renderJob().has_value());
        EXPECT_DOUBLE_EQ(p.renderJob()->musicStart, start);
        EXPECT_DOUBLE_EQ(p.renderJob()->beat, p.beat());
        // The start can be chosen up to the song's end, not past it.
        EXPECT_NEAR(p.maxMusicStart(), 60, 0.05);
    }

    bool found = false;
    p.useSong(quiet, "quiet", [&] { found = true; });
    loop.runUntil([&] { return found; });
    EXPECT_FALSE(p.myMusicBPM().has_value());
    EXPECT_DOUBLE_EQ(p.beat(), 60 / 110.0);
    p.setMusicStart(10.3);
    EXPECT_DOUBLE_EQ(p.songStart(), 10.3);
    EXPECT_NEAR(p.maxMusicStart(), 40, 0.05);
}

}  // namespace
}  // namespace sorvida
