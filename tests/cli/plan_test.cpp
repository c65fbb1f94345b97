// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <cmath>
#include <fstream>
#include <iterator>
#include <string>

#include "support/audio_fixtures.h"
#include "support/run_cli.h"
#include "support/scratch.h"

namespace sorvida {
namespace {

using nlohmann::json;

// Checks what the plan command works out from its options, and what the commands that list styles,
// destinations, effects and songs print. Most plan tests go through planJson, which puts the
// command in front and --json at the end, expects status 0 and returns the parsed output. A plan
// with a problem, such as no photos, still passes through it, because the problem is part of the
// JSON. Tests of refused options, of the SVG file and of the lists call runCli themselves, since
// they look at the status, stderr or another format.
json planJson(std::vector<std::string> args) {
    args.insert(args.begin(), "plan");
    args.push_back("--json");
    CliRun run = runCli(args);
    EXPECT_EQ(run.status, 0) << run.err;
    return json::parse(run.out);
}

TEST(PlanCommand, HappyWorkedExample) {
    json out = planJson({"--photos", "5", "--style", "happy", "--music", "none:120", "--at",
                         "1.9375", "--at", "2.0625", "--at", "10.5"});
    EXPECT_EQ(out["style"], "happy");
    // 60 / 120 is exactly 0.5 in a double, and the other times here are sums of halves, quarters
    // and sixteenths, so plain equality is enough.
    EXPECT_EQ(out["beat"], 0.5);
    EXPECT_EQ(out["summary"], "5 photos \u00B7 11 seconds");
    EXPECT_TRUE(out["problem"].is_null());
    // Four beats of 0.5 s make a step of 2 s, so the fifth photo starts at 8 s. Ending at 11 s
    // gives it 3 s, two beats more than a step.
    EXPECT_EQ(out["timeline"]["duration"], 11.0);
    EXPECT_EQ(out["timeline"]["beatsPerPhoto"], 4);
    // The 2.25 s are the step of 2 s plus the 0.25 s of the push.
    EXPECT_EQ(out["timeline"]["segments"][0],
              json::parse(R"({"index": 0, "start": 0.0, "duration": 2.25, "transitionOut": "push",
                              "transitionLength": 0.25, "motionSeed": 13})"));
    EXPECT_TRUE(out["timeline"]["segments"][4]["transitionOut"].is_null());
    // The first two frames lie 1/16 s before and after the beat at 2 s. Blends of 0.25 and 0.75
    // fit a push centred on that beat, from 1.875 s to 2.125 s: 0.0625 / 0.25 is 0.25.
    EXPECT_EQ(out["frames"][0],
              json::parse(R"({"t": 1.9375, "segment": 0, "localTime": 1.9375, "incoming": 1,
                              "blend": 0.25, "kind": "push"})"));
    EXPECT_EQ(out["frames"][1]["blend"], 0.75);
    // 10.5 s falls in the last photo, which has no successor to blend in; its local time is 10.5 -
    // 8.
    EXPECT_TRUE(out["frames"][2]["incoming"].is_null());
    EXPECT_EQ(out["frames"][2]["localTime"], 2.5);
}

TEST(PlanCommand, OtherWorkedExamples) {
    json calm =
        planJson({"--photos", "10", "--style", "calm", "--pace", "slower", "--music", "none:70"});
    EXPECT_EQ(calm["timeline"]["beatsPerPhoto"], 4);
    EXPECT_EQ(calm["beat"].get<double>(), 60.0 / 70.0);  // reads back as the same double

    json quick = planJson({"--photos", "120", "--style", "quick", "--music", "none:110",
                           "--destination", "instagramStory"});
    // Too many photos is an answer and not a failure: the status is still 0, the problem carries
    // the limit and there is no timeline.
    EXPECT_EQ(quick["problem"], json::parse(R"({"case": "tooMany", "maxPhotos": 108})"));
    EXPECT_TRUE(quick["timeline"].is_null());

    json none = planJson({});
    EXPECT_EQ(none["problem"], json::parse(R"({"case": "noPhotos"})"));
    EXPECT_EQ(none["summary"], "Pick some photos to start");
}

// The user's own song starts on its first beat at or after --start, and
// the video's beat is its grid's period; our songs start at 0.
TEST(PlanCommand, ASongOfTheUsersStartsOnABeat) {
    Scratch dir("plan-song-start");
    const std::string song = (dir.path() / "drums.wav").string();
    // A slow song is read at twice its tempo: the video's beat is the grid's,
    // and it starts on the song's own beat, up to two grid beats later.
    struct Song {
        double bpm;
        double phase;
        int gridBeatsPerBeat;
    };
    for (const Song& s : {Song{97, 0.137, 1}, Song{64, 0.7, 2}}) {
        SCOPED_TRACE(s.bpm);
        // Both songs are written to the same file in turn, so the 64 bpm one is left for the check
        // after the loop.
        test::writeWav(song, test::drumSong(s.bpm, s.phase, 60), 22050, 1);
        // At 64 bpm the song's beat is 0.9375 s and the grid's period half that, 0.46875 s; at 97
        // bpm both are about 0.619 s.
        const double beat = 60 / s.bpm;
        const double period = beat / s.gridBeatsPerBeat;
        for (const char* start : {"0", "10", "13.3"}) {
            SCOPED_TRACE(start);
            const json out =
                planJson({"--photos", "4", "--music", "mine:" + song, "--start", start});
            const double songStart = out["songStart"];
            EXPECT_NEAR(out["beat"].get<double>(), period, period * 0.0005);
            EXPECT_GE(songStart, std::stod(start) - 1e-9);
            EXPECT_LT(songStart, std::stod(start) + beat);
            // The start counted in song beats from the first one; its distance from a whole
            // number, turned back into seconds, must be within 5 ms. At 64 bpm, --start 10 is beat
            // 9.92, so the video should start on beat 10, at 10.075 s. A start on a grid beat
            // between two song beats would be off by 0.469 s and fail.
            const double k = (songStart - s.phase) / beat;
            EXPECT_NEAR((k - std::round(k)) * beat, 0, 0.005);
        }
    }
    EXPECT_EQ(planJson({"--photos", "4", "--start", "12"})["songStart"], 0.0);
    // A start past the song's end (60 s) is refused, naming the option.
    const CliRun past =
        runCli({"plan", "--photos", "4", "--music", "mine:" + song, "--start", "60"});
    // The song lasts exactly 60 s, so a start equal to its length already counts as past the end.
    EXPECT_EQ(past.status, 2);
    EXPECT_NE(past.err.find("--start: 60 s is past the end of the sound of drums.wav"),
              std::string::npos)
        << past.err;
    EXPECT_EQ(planJson({"--photos", "4", "--music", "none:120"})["songStart"], 0.0);
}

TEST(PlanCommand, WritesTheBeatStripAsSvg) {
    Scratch tmp("plan-svg");
    const auto svg = tmp.path() / "strip.svg";
    // The older file shows that a strip is replaced. The unnamed stream closes at the end of the
    // statement, so the text is on disk before the command runs.
    std::ofstream(svg) << "an older strip";
    CliRun run = runCli({"plan", "--photos", "5", "--style", "happy", "--music", "none:120",
                         "--svg", svg.string()});
    ASSERT_EQ(run.status, 0) << run.err;
    std::ifstream in(svg);
    const std::string text((std::istreambuf_iterator<char>(in)), {});
    EXPECT_EQ(text.rfind("<svg ", 0), 0u);
    EXPECT_NE(text.find("happy · 120.0 bpm · 4 beats per photo · 11.0 s"), std::string::npos);
    EXPECT_NE(text.find("<title>push at 2.00 s</title>"), std::string::npos);
    EXPECT_NE(text.find(">5</text>"), std::string::npos);

    // No timeline, no picture: the older one stays.
    std::ofstream(svg, std::ios::trunc) << "an older strip";
    run = runCli({"plan", "--svg", svg.string()});
    // With --json the same empty plan gives status 0, but here a picture was asked for and cannot
    // be drawn. It is 1 and not the 2 of a bad option, as the command line itself is valid.
    EXPECT_EQ(run.status, 1);
    EXPECT_NE(run.err.find("plan: there is no timeline to draw: Pick some photos to start"),
              std::string::npos)
        << run.err;
    std::ifstream again(svg);
    EXPECT_EQ(std::string((std::istreambuf_iterator<char>(again)), {}), "an older strip");
}

TEST(PlanCommand, AutoStyleUsesTheGivenDate) {
    // No --style is given, so the date and the number of photos decide. Passing --date keeps the
    // result the same on whatever day the test runs.
    EXPECT_EQ(planJson({"--photos", "5", "--date", "2026-07-15"})["style"], "happy");
    EXPECT_EQ(planJson({"--photos", "5", "--date", "2026-12-24"})["style"], "festive");
    EXPECT_EQ(planJson({"--photos", "30", "--date", "2026-03-01"})["style"], "quick");
}

TEST(PlanCommand, BadInputIsAUsageErrorNamingTheOption) {
    struct Case {
        std::vector<std::string> args;
        const char* option;
    };
    // Some values have the right form and are still refused: none:200 is a number and 2026-02-30
    // is written like a date, but no calendar has that day.
    const Case cases[] = {
        {{"--style", "sunny"}, "--style"},
        {{"--effect", "Mono"}, "--effect"},
        {{"--destination", "myspace"}, "--destination"},
        {{"--pace", "fast"}, "--pace"},
        {{"--music", "none:200"}, "--music"},
        {{"--music", "none:fast"}, "--music"},
        {{"--music", "radio"}, "--music"},
        {{"--photos", "-1"}, "--photos"},
        {{"--photos", "2.5"}, "--photos"},
        {{"--at", "soon"}, "--at"},
        {{"--date", "2026-02-30"}, "--date"},
        {{"--start", "x"}, "--start"},
    };
    for (const Case& c : cases) {
        std::vector<std::string> args{"plan"};
        args.insert(args.end(), c.args.begin(), c.args.end());
        CliRun run = runCli(args);
        EXPECT_EQ(run.status, 2) << c.option;
        EXPECT_NE(run.err.find(c.option), std::string::npos) << run.err;
        // Exactly one newline: the message is a single line, with no usage text after it.
        EXPECT_EQ(std::count(run.err.begin(), run.err.end(), '\n'), 1) << run.err;
        EXPECT_TRUE(run.out.empty());
    }
}

TEST(CatalogCommands, ListEverything) {
    CliRun styles = runCli({"styles", "--json"});
    ASSERT_EQ(styles.status, 0);
    json s = json::parse(styles.out);
    // The size is asserted first, so that index 9 below is known to be the last style.
    ASSERT_EQ(s.size(), 10u);
    EXPECT_EQ(s[9]["id"], "quick");
    // Arrays compare in order and with repeats, so the second "cut" has to be there, between flash
    // and whip.
    EXPECT_EQ(s[9]["transitions"], json::parse(R"(["cut", "flash", "cut", "whip"])"));

    json d = json::parse(runCli({"destinations", "--json"}).out);
    ASSERT_EQ(d.size(), 10u);
    EXPECT_EQ(d[8]["id"], "youtubeVideo");
    EXPECT_EQ(d[8]["width"], 1920);

    json e = json::parse(runCli({"effects", "--json"}).out);
    ASSERT_EQ(e.size(), 12u);
    EXPECT_EQ(e[5]["name"], "Black & White");

    CliRun songs = runCli({"songs", "--json"});
    EXPECT_EQ(songs.status, 0);
    // Only the form is checked, so an empty list of songs passes too.
    EXPECT_TRUE(json::parse(songs.out).is_array());

    for (const char* cmd : {"plan", "styles", "songs"}) {
        EXPECT_EQ(runCli({cmd, "--help"}).status, 0) << cmd;
    }
}

// A project file stands for the options that wrote it: the same plan from
// either, and options given beside it win over its values.
TEST(PlanCommand, AProjectFilePlansAsItsOptions) {
    Scratch tmp("plan-project");
    // Each file holds one letter and is no real picture; plan must succeed with them all the same.
    const std::string a = tmp.write("a.jpg", "a").string();
    const std::string b = tmp.write("b.jpg", "b").string();
    const std::string c = tmp.write("c.jpg", "c").string();
    const std::string project = (tmp.path() / "trip.sorvida").string();
    const std::string song = (tmp.path() / "music/drums.wav").string();
    std::filesystem::create_directories(tmp.path() / "music");
    test::writeWav(song, test::drumSong(97, 0.137, 30), 22050, 1);
    const std::vector<std::vector<std::string>> choices = {
        {"--music", "mine:" + song, "--start", "2.5", "--title", "Ours"},
        {"--style", "party", "--effect", "glitch", "--destination", "tiktok", "--pace", "faster"},
        {"--music", "none:96", "--caption", "2=Two"},
        {"--music", "ours:calm", "--style", "calm"},
    };
    for (const std::vector<std::string>& options : choices) {
        // Some of the choices name no style, so the date is fixed to keep the automatic one equal
        // between runs.
        std::vector<std::string> direct{a, b, c, "--date", "2026-07-15"};
        direct.insert(direct.end(), options.begin(), options.end());
        std::vector<std::string> saving = direct;
        saving.insert(saving.end(), {"--save-project", project});
        // This run writes the project file that the next line reads, so the two cannot be swapped.
        // It also shows that saving leaves the printed plan unchanged.
        EXPECT_EQ(planJson(saving), planJson(direct));
        EXPECT_EQ(planJson({"--project", project, "--date", "2026-07-15"}), planJson(direct));
    }
    // The options beside the file win.
    std::vector<std::string> overridden{a,         b,           c,         "--date", "2026-07-15",
                                        "--music", "ours:calm", "--style", "happy"};
    // The file now holds the last choice of the loop, ours:calm with the calm style. The style
    // given beside it replaces calm, while the music still comes from the file.
    EXPECT_EQ(planJson({"--project", project, "--date", "2026-07-15", "--style", "happy"}),
              planJson(overridden));
    // A photo given beside the file replaces its three photos; were it added to them, this would
    // be 4.
    EXPECT_EQ(planJson({"--project", project, "--date", "2026-07-15", a})["timeline"]["photosUsed"],
              1);
}

}  // namespace
}  // namespace sorvida
