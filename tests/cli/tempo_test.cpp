// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <cmath>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "support/audio_fixtures.h"
#include "support/run_cli.h"

namespace sorvida {
namespace {

namespace fs = std::filesystem;

class TempoCommand : public ::testing::Test {
  protected:
    void SetUp() override {
        dir = test::scratchFolder(std::string("cli-tempo-") +
                                  ::testing::UnitTest::GetInstance()->current_test_info()->name());
        test::writeWav(dir / "clicks.wav", test::clickTrain(120, 20, 22050), 22050, 1);
        test::writeWav(dir / "short.wav", test::clickTrain(120, 9, 22050), 22050, 1);
        std::ofstream(dir / "notes.txt") << "words\n";
    }
    std::string file(const char* name) const { return (dir / name).string(); }
    fs::path dir;
};

TEST_F(TempoCommand, TextOneLinePerFileInArgumentOrder) {
    const CliRun run = runCli(
        {"tempo", file("notes.txt"), file("clicks.wav"), file("short.wav"), file("clicks.wav")});
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(run.out, "- " + file("notes.txt") + "\n120.0 " + file("clicks.wav") + "\n- " +
                           file("short.wav") + "\n120.0 " + file("clicks.wav") + "\n");
    EXPECT_EQ(run.err, "");
}

// The bpm keeps its decimal; beside it the beat grid on the file's own
// timeline (the clicks start at 0 s, every half second), or null.
TEST_F(TempoCommand, JsonKeepsTheWholeNumberAsADecimalAndGivesTheGrid) {
    const CliRun run = runCli({"tempo", "--json", file("clicks.wav"), file("notes.txt")});
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_NE(run.out.find(R"("bpm":120.0,"grid":{"period":)"), std::string::npos) << run.out;
    const nlohmann::json out = nlohmann::json::parse(run.out);
    ASSERT_EQ(out.size(), 2u);
    EXPECT_EQ(out[0]["file"], file("clicks.wav"));
    const double period = out[0]["grid"]["period"];
    const double first = out[0]["grid"]["firstBeat"];
    EXPECT_NEAR(period, 0.5, 0.5 * 0.0005);
    EXPECT_NEAR(std::remainder(first, period), 0, 0.005);
    EXPECT_EQ(out[1],
              nlohmann::json({{"file", file("notes.txt")}, {"bpm", nullptr}, {"grid", nullptr}}));
}

// Every file has its line; the command fails when some file could not be
// opened at all (missing, a folder, a FIFO, which is refused without waiting
// for a writer), not when a file is merely no sound or has no beat.
TEST_F(TempoCommand, FailsOnlyForFilesThatCannotBeOpened) {
    ASSERT_EQ(::mkfifo((dir / "pipe.wav").c_str(), 0600), 0);
    fs::create_directory(dir / "folder.wav");
    struct Case {
        std::vector<std::string> files;
        int status;
    } cases[] = {
        {{"clicks.wav", "short.wav", "notes.txt"}, 0},
        {{"missing.wav"}, 1},
        {{"clicks.wav", "folder.wav"}, 1},
        {{"pipe.wav", "clicks.wav"}, 1},
    };
    for (const Case& c : cases) {
        std::vector<std::string> args{"tempo"};
        std::string text, json = "[";
        for (const std::string& f : c.files) {
            args.push_back(file(f.c_str()));
            const bool beat = f == "clicks.wav";
            text += (beat ? "120.0 " : "- ") + file(f.c_str()) + "\n";
            json += std::string(json.size() > 1 ? "," : "") + R"({"file":")" + file(f.c_str()) +
                    R"(","bpm":)" + (beat ? "120.0" : "null") + R"(,"grid":)" +
                    (beat ? R"({"period":0.49994,"firstBeat":0.00242})" : "null") + "}";
        }
        SCOPED_TRACE(args.back());
        const CliRun run = runCli(args);
        EXPECT_EQ(run.status, c.status) << run.err;
        EXPECT_EQ(run.out, text);
        EXPECT_EQ(run.err.empty(), c.status == 0) << run.err;
        args.insert(args.begin() + 1, "--json");
        const CliRun asJson = runCli(args);
        EXPECT_EQ(asJson.status, c.status) << asJson.err;
        EXPECT_EQ(asJson.out, json + "]\n");
    }
}

// A file name is bytes; one that is not UTF-8 is printed as given in text and
// with the bad bytes replaced in JSON.
TEST_F(TempoCommand, FileNamesThatAreNotUtf8) {
    const std::string name = file("clicks") + "\xff.wav";
    fs::copy_file(dir / "clicks.wav", name);
    const CliRun text = runCli({"tempo", name});
    EXPECT_EQ(text.status, 0) << text.err;
    EXPECT_EQ(text.out, "120.0 " + name + "\n");
    const CliRun json = runCli({"tempo", "--json", name});
    EXPECT_EQ(json.status, 0) << json.err;
    EXPECT_EQ(json.out, R"([{"file":")" + file("clicks") + "\xef\xbf\xbd" +
                            R"(.wav","bpm":120.0,"grid":{"period":0.49994,"firstBeat":0.00242}}])" +
                            "\n");
}

TEST_F(TempoCommand, UsageErrors) {
    EXPECT_EQ(runCli({"tempo"}).status, 2);
    EXPECT_EQ(runCli({"tempo", "--jsn", file("clicks.wav")}).status, 2);
}

}  // namespace
}  // namespace sorvida
