// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include "support/movie_fixtures.h"
#include "support/run_cli.h"
#include "support/scratch.h"

namespace sorvida {
namespace {

namespace fs = std::filesystem;

// Runs the make, frame and plan commands through runCli and checks the exit status, what goes to
// each output stream and which files are left behind. The fixture puts one 320 by 240 photo in a
// scratch folder before each test, and shortMake turns it into a quick make command that a test
// extends with its own options. Where a video is made for its own sake, probeMovie reads the file
// back, so the result is judged by its streams and size as well as by what the command printed.
class MakeCommandTest : public testing::Test {
  protected:
    void SetUp() override {
        photo_ = tmp_.path() / "photo.jpg";
        test::makePhoto(photo_, 320, 240);
    }
    // A short, square video: one photo, fast.
    std::vector<std::string> shortMake(std::vector<std::string> more) const {
        // The caller's options are appended to these, so a test that adds only --music and -o
        // still gets squarePost at the faster pace.
        std::vector<std::string> args{"make",       photo_.string(), "--destination",
                                      "squarePost", "--pace",        "faster"};
        args.insert(args.end(), more.begin(), more.end());
        return args;
    }
    // Built together with the fixture object, so the folder exists by the time SetUp puts the
    // photo in it.
    Scratch tmp_{"cli-make"};
    fs::path photo_;
};

TEST_F(MakeCommandTest, MakesTheVideoAtTheGivenPathAndPrintsIt) {
    const fs::path out = tmp_.path() / "my video.mp4";
    CliRun run = runCli(shortMake({"--music", "none:150", "--title", "Hi", "-o", out.string()}));
    ASSERT_EQ(run.status, 0) << run.err;
    // Stdout is compared whole: the path, unquoted despite its space, and one newline. Progress
    // must therefore stay on stderr, or a script reading the path would get more than that.
    EXPECT_EQ(run.out, out.string() + "\n");
    // Not a terminal: plain progress lines, the last at 100 %.
    EXPECT_NE(run.err.find("Making your video… 0%\n"), std::string::npos) << run.err;
    EXPECT_NE(run.err.find("Making your video… 100%\n"), std::string::npos) << run.err;
    test::MovieInfo m = test::probeMovie(out);
    // The checks below dereference the video, so the test stops here if there is none.
    ASSERT_TRUE(m.video);
    EXPECT_EQ(m.video->codec, "h264");
    EXPECT_EQ(m.video->width, 1080);
    EXPECT_EQ(m.video->height, 1080);
    // none:150 gives the video a tempo but no sound, so there must be no audio stream.
    EXPECT_FALSE(m.audio);
}

// A panorama too long for a tall frame is shown in a wide one: the photos
// are judged against the destination given, not the default one.
TEST_F(MakeCommandTest, PhotosAreJudgedInTheFrameChosen) {
    const fs::path panorama = tmp_.path() / "panorama.jpg";
    // At 40 to 1 this is 48 pixels high across a frame 1920 wide, but only 27 across one 1080
    // wide.
    test::makePhoto(panorama, 4000, 100);
    const fs::path out = tmp_.path() / "wide.mp4";
    CliRun run =
        runCli({"make", panorama.string(), photo_.string(), "--destination", "youtubeVideo",
                "--pace", "faster", "--music", "none:150", "-o", out.string()});
    ASSERT_EQ(run.status, 0) << run.err;
    test::MovieInfo m = test::probeMovie(out);
    ASSERT_TRUE(m.video);
    EXPECT_EQ(m.video->width, 1920);
    EXPECT_EQ(m.video->height, 1080);
}

TEST_F(MakeCommandTest, FailuresAndUsage) {
    const fs::path silent = tmp_.path() / "silent.mp4";
    // One second of picture without sound, for the last case in the table.
    test::makeMovie(silent, 1.0, false);
    struct Case {
        std::string name;
        std::vector<std::string> args;
        int status;
        std::string err;  // the start of the last line on stderr
    } cases[] = {
        {"no photos", {"make", "--music", "none"}, 2, "make: give at least one photo file"},
        {"bad style", shortMake({"--style", "nope"}), 2, "--style"},
        {"unwritable place",
         shortMake({"--music", "none:150", "-o", (tmp_.path() / "no" / "x.mp4").string()}), 1,
         "The video could not be made: could not write to "},
        {"a video without sound",
         shortMake({"--music", "video:" + silent.string(), "-o", (tmp_.path() / "x.mp4").string()}),
         1, "That video has no sound to use."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CliRun run = runCli(c.args);
        EXPECT_EQ(run.status, c.status) << run.err;
        EXPECT_EQ(run.out, "");
        std::string last = run.err;
        // Without this the text after the last newline would be empty, as the output ends in one.
        while (!last.empty() && last.back() == '\n') {
            last.pop_back();
        }
        // Keeps what follows the last newline, or everything if there is just one line: "a\nb"
        // gives "b". Progress lines printed before the failure are skipped this way.
        last = last.substr(last.rfind('\n') == std::string::npos ? 0 : last.rfind('\n') + 1);
        // Searching backwards from position 0 can only match at the start, so this is a test for a
        // prefix.
        EXPECT_EQ(last.rfind(c.err, 0), 0u) << run.err;
    }
    // The soundless video was the case aimed at this path; a refused make must leave no file
    // there.
    EXPECT_FALSE(fs::exists(tmp_.path() / "x.mp4"));
}

TEST_F(MakeCommandTest, NoCommandMakesAThumbnail) {
    // The intake says, under SORVIDA_DEBUG, how many thumbnails it made; the
    // command line shows none, so it makes none.
    const fs::path second = tmp_.path() / "second.png";
    test::makePhoto(second, 240, 320);
    const std::vector<std::string> photos{photo_.string(), second.string()};
    struct Case {
        std::string name;
        std::vector<std::string> args;
        bool takesIn;  // copies the photos (a make)
    } cases[] = {
        {"make",
         {"make", "--destination", "squarePost", "--pace", "faster", "--music", "none:150", "-o",
          (tmp_.path() / "v.mp4").string()},
         true},
        {"frame", {"frame", "--at", "1", "-o", (tmp_.path() / "f.png").string()}, false},
        {"plan", {"plan"}, false},
    };
    for (Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The photos go right after the command name and before its options: "plan" becomes "plan
        // photo.jpg second.png".
        c.args.insert(c.args.begin() + 1, photos.begin(), photos.end());
        CliRun run = runCli(c.args, CliSetup{.env = {"SORVIDA_DEBUG=1"}});
        ASSERT_EQ(run.status, 0) << run.err;
        int intakes = 0;
        // Each search starts one character past the last hit, so no line is counted twice.
        for (std::size_t at = 0; (at = run.err.find("thumbnails made", at)) != std::string::npos;
             ++at) {
            ++intakes;
        }
        // A make takes its photos in exactly once. For frame and plan the line must be missing
        // altogether, not merely report zero.
        EXPECT_EQ(intakes, c.takesIn ? 1 : 0) << run.err;
        if (c.takesIn) {
            EXPECT_NE(run.err.find("sorvida: took in 2 of 2 photos, 0 thumbnails made\n"),
                      std::string::npos)
                << run.err;
        }
    }
}

}  // namespace
}  // namespace sorvida
