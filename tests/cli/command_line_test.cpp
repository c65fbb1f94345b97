// SPDX-License-Identifier: GPL-3.0-or-later
// What sorvida-cli says about itself and about a command line it cannot run:
// its version, its name in the usage line, a missing or unknown command, and
// standard output as the place for a video or a frame.

#include <gtest/gtest.h>

#include "support/movie_fixtures.h"
#include "support/run_cli.h"
#include "support/scratch.h"

namespace sorvida {
namespace {

namespace fs = std::filesystem;

const std::string kCommands = "styles, destinations, effects, songs, plan, tempo, frame, make";

TEST(CommandLine, VersionAndUsageNameTheProgramNotItsPath) {
    CliRun version = runCli({"--version"});
    EXPECT_EQ(version.status, 0);
    EXPECT_EQ(version.out, std::string("sorvida-cli ") + SORVIDA_VERSION + "\n");
    EXPECT_EQ(version.err, "");

    for (const std::vector<std::string>& args :
         {std::vector<std::string>{"--help"}, {"make", "--help"}, {"styles", "--help"}}) {
        CliRun help = runCli(args);
        EXPECT_EQ(help.status, 0);
        const std::string usage = args.size() == 1 ? "Usage: sorvida-cli [OPTIONS]"
                                                   : "Usage: sorvida-cli " + args[0] + " ";
        EXPECT_NE(help.out.find(usage), std::string::npos) << help.out;
        EXPECT_EQ(help.out.find(SORVIDA_CLI_PATH), std::string::npos) << help.out;
    }
}

TEST(CommandLine, AMissingOrUnknownCommandIsNamedWithTheValidOnes) {
    struct Case {
        std::vector<std::string> args;
        std::string err;
    };
    const Case cases[] = {
        {{}, "sorvida-cli: a command is required; valid: " + kCommands + "\n"},
        {{"--json"}, "sorvida-cli: a command is required; valid: " + kCommands + "\n"},
        {{"x"}, "sorvida-cli: unknown command 'x'; valid: " + kCommands + "\n"},
        {{"Styles", "--json"}, "sorvida-cli: unknown command 'Styles'; valid: " + kCommands + "\n"},
        {{"photo.jpg", "make"},
         "sorvida-cli: unknown command 'photo.jpg'; valid: " + kCommands + "\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::PrintToString(c.args));
        CliRun run = runCli(c.args);
        EXPECT_EQ(run.status, 2);
        EXPECT_EQ(run.err, c.err);
        EXPECT_EQ(run.out, "");
    }
}

// "-o -" is refused before anything is made: with a photo that would make a
// video, so the refusal is the only thing that can stop it, and run in a
// scratch folder where a file named "-" would show.
TEST(CommandLine, StandardOutputIsRefusedForVideosAndFrames) {
    Scratch tmp("cli-stdout");
    const fs::path photo = tmp.path() / "photo.jpg";
    test::makePhoto(photo, 320, 240);
    const fs::path dash = fs::current_path() / "-";
    ASSERT_FALSE(fs::exists(dash));
    struct Case {
        std::vector<std::string> args;
        std::string what;
    };
    const Case cases[] = {
        {{"make", photo.string(), "--pace", "faster", "-o", "-"}, "the MP4"},
        {{"make", photo.string(), "--output", "-"}, "the MP4"},
        {{"make", "-o-", photo.string()}, "the MP4"},
        {{"frame", photo.string(), "--at", "0.5", "-o", "-"}, "the PNG"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::PrintToString(c.args));
        CliRun run = runCli(c.args);
        EXPECT_EQ(run.status, 2);
        EXPECT_EQ(run.out, "");
        EXPECT_EQ(run.err, "--output: cannot write " + c.what + " to standard output" +
                               (c.what == "the MP4" ? " (it needs a seekable file)" : "") +
                               "; give a file name (./- for a file named -)\n");
        EXPECT_FALSE(fs::exists(dash));
    }
}

}  // namespace
}  // namespace sorvida
