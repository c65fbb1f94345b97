// Taking in a song: the fields change in their order, the tempo arrives later
// on the main queue, and an answer for a song no longer chosen is dropped.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <optional>
#include <vector>

#include "base/dispatch.h"
#include "model/project.h"
#include "support/audio_fixtures.h"

namespace sorvida {
namespace {

namespace fs = std::filesystem;

class UseSong : public ::testing::Test {
protected:
    void SetUp() override {
        const fs::path dir = test::scratchFolder(
            std::string("use-song-") + ::testing::UnitTest::GetInstance()->current_test_info()->name());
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
