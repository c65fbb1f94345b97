// Taking in a song: the fields change in their order, the tempo arrives later
// on the main queue, and an answer for a song no longer chosen is dropped.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <optional>
#include <vector>

#include "base/dispatch.h"
#include "base/work_folder.h"
#include "model/project.h"
#include "support/audio_fixtures.h"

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
    project.setPhotos({Photo{"a", dir / "no-photo", std::nullopt, ""}});
    project.setMusicMode(MusicMode::mine);
    project.importSong(notMedia, countDone());
    waitFor(1);
    ASSERT_TRUE(project.myMusic());
    const fs::path copy = *project.myMusic();
    EXPECT_EQ(copy.parent_path(), *WorkFolder::path());
    EXPECT_EQ(copy.filename().string().rfind("song-", 0), 0u);
    EXPECT_EQ(copy.extension(), ".txt");
    EXPECT_EQ(fs::status(copy).permissions() & fs::perms::all,
              fs::perms::owner_read | fs::perms::owner_write);
    EXPECT_EQ(project.myMusicName(), "notes");

    bool made = false;
    project.make([&] { made = true; }, dir / "out.mp4");
    loop.runUntil([&] { return made; });
    ASSERT_TRUE(project.error());
    EXPECT_NE(project.error()->find("“notes.txt”"), std::string::npos) << *project.error();
    EXPECT_EQ(project.error()->find("song-"), std::string::npos) << *project.error();

    project.importVideo(dir / "missing.mp4", countDone());
    waitFor(2);
    EXPECT_EQ(project.error(),
              "Your video could not be used: cannot open missing.mp4: No such file or directory.");
    EXPECT_EQ(project.myMusic(), copy) << "a failed import changes nothing else";
}

}  // namespace
}  // namespace sorvida
