#include <gtest/gtest.h>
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

TEST_F(TempoCommand, JsonKeepsTheWholeNumberAsADecimal) {
    const CliRun run = runCli({"tempo", "--json", file("clicks.wav"), file("notes.txt")});
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(run.out, R"([{"file":")" + file("clicks.wav") + R"(","bpm":120.0},{"file":")" +
                           file("notes.txt") + R"(","bpm":null}])" + "\n");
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
                    R"(","bpm":)" + (beat ? "120.0" : "null") + "}";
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
    EXPECT_EQ(json.out,
              R"([{"file":")" + file("clicks") + "\xef\xbf\xbd" + R"(.wav","bpm":120.0}])" + "\n");
}

TEST_F(TempoCommand, UsageErrors) {
    EXPECT_EQ(runCli({"tempo"}).status, 2);
    EXPECT_EQ(runCli({"tempo", "--jsn", file("clicks.wav")}).status, 2);
}

}  // namespace
}  // namespace sorvida
