// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <fstream>

#include "music/track.h"
#include "support/scratch.h"

namespace sorvida {
namespace {

// Builds one track object as JSON text. Both optional arguments are pasted in raw: extra follows
// the last member, so it must bring its own leading comma, and bars is JSON source rather than a
// number, which lets a caller pass 4.5 or a quoted "60" to make the track invalid.
std::string trackJson(const std::string& id, const std::string& extra = "",
                      const std::string& bars = "60") {
    return R"({"id": ")" + id + R"(", "title": "T", "mood": "M", "bpm": 120, "firstBeat": 0.5,
               "bars": )" +
           bars + R"(, "beatsPerBar": 4, "introBars": 2, "duration": 150.5,
               "file": ")" +
           id + R"(.m4a")" + extra + "}";
}

// Decoding is all or nothing. The fractional bars, missing introBars and quoted number cases each
// put a bad value in a single track, and the first two also hold a valid track "a", yet the
// expected size is 0, not 1.
TEST(MusicLibrary, DecodingCases) {
    struct Case {
        const char* what;
        std::string json;
        std::size_t expected;
    };
    const std::string two = trackJson("a") + "," + trackJson("b");
    const Case cases[] = {
        {"two tracks", R"({"tracks": [)" + two + "]}", 2},
        {"empty list", R"({"tracks": []})", 0},
        {"extra keys ignored",
         R"({"version": 3, "tracks": [)" + trackJson("a", R"(, "x": 1)") + "]}", 1},
        {"fractional bars",
         R"({"tracks": [)" + trackJson("a") + "," + trackJson("b", "", "4.5") + "]}", 0},
        {"missing introBars",
         R"({"tracks": [)" + trackJson("a") + R"(, {"id": "b", "title": "T", "mood": "M", "bpm": 1,
            "firstBeat": 0, "bars": 1, "beatsPerBar": 4, "duration": 1, "file": "b"}]})",
         0},
        {"string where a number belongs", R"({"tracks": [)" + trackJson("a", "", "\"60\"") + "]}",
         0},
        {"no tracks key", R"({"songs": []})", 0},
        {"not JSON", "{tracks", 0},
        {"tracks not a list", R"({"tracks": {}})", 0},
        {"top level a list", "[]", 0},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(MusicLibrary::decode(c.json).size(), c.expected) << c.what;
    }
    std::vector<Track> tracks = MusicLibrary::decode(R"({"tracks": [)" + two + "]}");
    // Stops the test here on a wrong size, since the lines below index tracks[0] and tracks[1].
    ASSERT_EQ(tracks.size(), 2u);
    EXPECT_EQ(tracks[0].id, "a");
    EXPECT_EQ(tracks[0].bpm, 120.0);
    EXPECT_EQ(tracks[0].bars, 60);
    EXPECT_EQ(tracks[0].duration, 150.5);
    EXPECT_EQ(tracks[1].file, "b.m4a");
}

// The steps build on each other: no catalogue, then one in Music, then one at the top level as
// well. The same bundle object serves all three loads, so each load has to see files written after
// the bundle was made.
TEST(MusicLibrary, LookupTopLevelFirstThenMusicFolder) {
    Scratch dir("bundle");
    const std::string top = R"({"tracks": [)" + trackJson("top") + "]}";
    const std::string sub = R"({"tracks": [)" + trackJson("sub") + "]}";
    ResourceBundle bundle(dir.path());
    EXPECT_TRUE(MusicLibrary::load(bundle).empty());  // no catalogue at all
    dir.write("Music/music.json", sub);
    EXPECT_EQ(MusicLibrary::load(bundle).at(0).id, "sub");
    dir.write("music.json", top);
    EXPECT_EQ(MusicLibrary::load(bundle).at(0).id, "top");
}

// The extension in the catalogue is replaced, or added when there is none, and the top level is
// searched before Music.
TEST(MusicLibrary, AudioFileIsAlwaysM4a) {
    Scratch dir("songs");
    ResourceBundle bundle(dir.path());
    Track calm;
    calm.file = "calm.mp3";
    // The file exists under exactly the name the track gives, so the nullopt below shows that this
    // name is not used as it stands.
    dir.write("calm.mp3", "x");
    EXPECT_EQ(MusicLibrary::pathFor(calm, bundle), std::nullopt);
    dir.write("Music/calm.m4a", "x");
    EXPECT_EQ(MusicLibrary::pathFor(calm, bundle), dir.path() / "Music" / "calm.m4a");
    dir.write("calm.m4a", "x");
    EXPECT_EQ(MusicLibrary::pathFor(calm, bundle), dir.path() / "calm.m4a");
    Track bare;
    bare.file = "calm";
    EXPECT_EQ(MusicLibrary::pathFor(bare, bundle), dir.path() / "calm.m4a");
}

TEST(MusicMode, RawValues) {
    EXPECT_EQ(musicModeFromRaw("video"), MusicMode::video);
    EXPECT_EQ(musicModeFromRaw("Ours"), std::nullopt);
    EXPECT_EQ(rawValue(MusicMode::none), "none");
}

TEST(MusicChoice, Equality) {
    Track a;
    a.id = "a";
    a.duration = 100;
    // Only the duration will differ, so the inequality below shows that equal ids are not enough.
    Track b = a;
    b.duration = 101;
    EXPECT_EQ(MusicChoice::ours(a), MusicChoice::ours(a));
    EXPECT_NE(MusicChoice::ours(a), MusicChoice::ours(b));
    EXPECT_NE(MusicChoice::file("/x.mp3", std::nullopt), MusicChoice::file("/x.mp3", 120.0));
    EXPECT_EQ(MusicChoice::file("/x.mp3", 120.0), MusicChoice::file("/x.mp3", 120.0));
    EXPECT_NE(MusicChoice::file("/x.mp3", 120.0), MusicChoice::file("/y.mp3", 120.0));
    EXPECT_EQ(MusicChoice::none(110), MusicChoice::none(110));
    EXPECT_NE(MusicChoice::none(110), MusicChoice::none(111));
    // The same 110 on both sides: a shared tempo does not make different kinds of choice equal.
    EXPECT_NE(MusicChoice::none(110), MusicChoice::file("/x.mp3", 110.0));
}

TEST(Movie, ImportNamesTheCopy) {
    Scratch dir("movie");
    struct Case {
        const char* source;
        const char* extension;
    };
    // The extension keeps its case, and a source without one gets mov.
    const Case cases[] = {{"clip.mp4", "mp4"}, {"CLIP.MOV", "MOV"}, {"clip", "mov"}};
    for (const Case& c : cases) {
        dir.write(c.source, "video bytes");
        // Nothing in this test creates tmp first, so the import must cope with a target folder
        // that does not exist yet.
        Result<Movie> movie = Movie::importFile(dir.path() / c.source, dir.path() / "tmp");
        ASSERT_TRUE(movie.ok()) << c.source;
        const std::string name = movie->path.filename().string();
        EXPECT_EQ(name.substr(0, 6), "sound-") << name;
        // Prefix, 36 characters, dot and extension: for clip.mp4 that is 6 + 36 + 1 + 3 = 46.
        EXPECT_EQ(name.size(), 6 + 36 + 1 + std::string(c.extension).size()) << name;
        EXPECT_EQ(movie->path.extension().string(), std::string(".") + c.extension);
        EXPECT_EQ(name.substr(6, 36).find_first_of("abcdef"), std::string::npos);  // upper case
        std::ifstream in(movie->path);
        std::string content;
        std::getline(in, content);
        EXPECT_EQ(content, "video bytes");
    }
    EXPECT_FALSE(Movie::importFile(dir.path() / "missing.mp4", dir.path() / "tmp").ok());
}

}  // namespace
}  // namespace sorvida
