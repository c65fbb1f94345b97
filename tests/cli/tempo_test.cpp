#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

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
    const CliRun run = runCli({"tempo", file("notes.txt"), file("clicks.wav"), file("short.wav"),
                               file("clicks.wav")});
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

TEST_F(TempoCommand, UsageErrors) {
    EXPECT_EQ(runCli({"tempo"}).status, 2);
    EXPECT_EQ(runCli({"tempo", "--jsn", file("clicks.wav")}).status, 2);
}

}  // namespace
}  // namespace sorvida
