// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "cli/english.h"
#include "base/files.h"
#include "model/project.h"
#include "support/scratch.h"

namespace sorvida {
namespace {

namespace fs = std::filesystem;
using Json = nlohmann::ordered_json;

// A failed read gives a marker text instead of stopping the test, so a comparison with expected
// bytes fails with a message that can be read.
std::string contents(const fs::path& p) {
    const Result<std::vector<std::uint8_t>> b = readFile(p);
    return b ? std::string(b->begin(), b->end()) : std::string("<unreadable>");
}

// Each test gets its own event loop. As a member of the fixture it outlives the projects, which
// are locals of the test bodies built on it.
class ProjectFileTest : public testing::Test {
  protected:
    // Opens `file` into `p` and runs the main queue until it is all in.
    Result<void> open(Project& p, const fs::path& file) {
        // The callback holds a reference to this local, so the loop has to run until the callback
        // has fired before this frame may go.
        bool finished = false;
        Result<void> opened = p.openProject(file, [&] { finished = true; });
        // Only an open that was accepted is waited for. A refusal is known from the returned
        // result, and waiting for the callback then could hang the test.
        if (opened) {
            loop.runUntil([&] { return finished; });
        }
        return opened;
    }
    // Captions stand in for the photos: giving each photo a different one lets a single comparison
    // check both which photos are in and their order.
    std::vector<std::string> captions(const Project& p) {
        std::vector<std::string> out;
        for (const Photo& photo : p.photos()) {
            out.push_back(photo.caption);
        }
        return out;
    }
    EventLoop loop;
};

// Opening a project and saving it gives a file that opens and saves to the
// same bytes: nothing is lost or invented on the way, whatever it holds.
TEST_F(ProjectFileTest, SaveOpenSaveGivesTheSameFile) {
    Scratch tmp("project-round-trip");
    const fs::path dir = tmp.path();
    // These bytes are no real pictures, songs or videos. The cases below still expect nothing
    // missing, so being found is a matter of the file being there, not of its content.
    tmp.write("pics/a.jpg", "a bytes");
    tmp.write("pics/b.jpg", "b bytes");
    tmp.write("song.mp3", "not really a song");
    tmp.write("clip.mp4", "not really a video");
    Scratch elsewhere("project-elsewhere");
    // This photo sits outside the project's folder, so the project has to name it by its absolute
    // path, next to two relative ones.
    const fs::path outside = elsewhere.write("c.jpg", "c bytes");

    // The order a, c, b is not alphabetical, so a project that sorted its photos would fail the
    // index by index comparison below.
    const Json photos = Json::array({{{"path", "pics/a.jpg"}, {"caption", "Goa"}},
                                     {{"path", outside.string()}, {"caption", ""}},
                                     {{"path", "pics/b.jpg"}, {"caption", "Dinner"}}});
    struct Case {
        const char* name;
        Json project;
        std::size_t missing;
    };
    // Each case gives only some of the fields, so the saves also run with style, music or words
    // left at their defaults. The last number counts photos and songs together: one lost photo and
    // one lost song make 2.
    const Case cases[] = {
        {"ours, a song of the list",
         {{"format", 1},
          {"photos", photos},
          {"style", "happy"},
          {"effect", "vivid"},
          {"music", {{"mode", "ours"}, {"track", "chill"}}},
          {"destination", "instagramReel"},
          {"pace", "faster"},
          {"words", {{"title", "Goa"}, {"endLine", "See you"}, {"watermark", "@me"}}}},
         0},
        {"mine, a song file from a start",
         {{"format", 1},
          {"photos", photos},
          {"music", {{"mode", "mine"}, {"song", "song.mp3"}, {"start", 12.5}}}},
         0},
        {"the sound of a video",
         {{"format", 1}, {"photos", photos}, {"music", {{"mode", "video"}, {"song", "clip.mp4"}}}},
         0},
        {"no music at a chosen speed",
         {{"format", 1}, {"photos", photos}, {"music", {{"mode", "none"}, {"noMusicBPM", 96}}}},
         0},
        {"a missing photo and a missing song",
         {{"format", 1},
          {"photos", Json::array({{{"path", "pics/a.jpg"}},
                                  {{"path", "gone.jpg"}, {"caption", "lost"}},
                                  {{"path", "pics/b.jpg"}}})},
          {"music", {{"mode", "mine"}, {"song", "gone.mp3"}, {"start", 3}}}},
         2},
        {"fields of a newer version",
         {{"format", 1},
          {"future", {{"deep", Json::array({1, 2, 3})}}},
          {"photos", Json::array({{{"path", "pics/a.jpg"}, {"rating", 5}}})},
          {"music", {{"mode", "ours"}, {"fadeOut", true}}},
          {"words", {{"font", "Serif"}}}},
         0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The given file is written over for each case. It must lie in the scratch folder, since
        // relative paths such as "pics/a.jpg" are looked up from there.
        const fs::path given = tmp.write("given.sorvida", c.project.dump(2));
        // The catalogue is empty, so the track "chill" of the first case names no known song. Its
        // id has to survive the save all the same.
        Project first(loop, {});
        ASSERT_TRUE(open(first, given));
        EXPECT_EQ(first.missing().size(), c.missing) << first.missingLine();
        // Taking in photos and settings while opening must not count as an edit, even when some
        // files were missing.
        EXPECT_FALSE(first.hasUnsavedChanges());
        const fs::path once = dir / "once.sorvida";
        ASSERT_TRUE(first.saveProject(once));

        // A fresh project knows only what the first save wrote, so anything that save left out
        // cannot come back from memory.
        Project second(loop, {});
        ASSERT_TRUE(open(second, once));
        const fs::path twice = dir / "twice.sorvida";
        ASSERT_TRUE(second.saveProject(twice));
        // Comparing bytes rather than parsed values also catches a change in key order or number
        // format between the two saves.
        EXPECT_EQ(contents(once), contents(twice));

        // What was given is what was saved, the unknown fields too.
        const Json saved = Json::parse(contents(once));
        // The walk goes over the given fields only, so defaults added by the save are allowed,
        // while a given field that is changed fails.
        for (const auto& [key, value] : c.project.items()) {
            if (key == "photos") {
                for (std::size_t i = 0; i < value.size(); ++i) {
                    for (const auto& [field, v] : value[i].items()) {
                        // The same index is used on both sides, so a missing photo has to keep its
                        // slot: "gone.jpg" is saved at 1, between a and b.
                        EXPECT_EQ(saved["photos"][i][field], v) << key << i << field;
                    }
                }
            } else if (value.is_object()) {
                // One level down is enough: a deeper value, such as the array in "future", is
                // compared whole.
                for (const auto& [field, v] : value.items()) {
                    EXPECT_EQ(saved[key][field], v) << key << "." << field;
                }
            } else {
                EXPECT_EQ(saved[key], value) << key;
            }
        }
    }
}

TEST_F(ProjectFileTest, OpeningTakesInThePhotosInOrderAndListsWhatIsMissing) {
    Scratch tmp("project-open");
    tmp.write("a.jpg", "a bytes");
    tmp.write("c.jpg", "c bytes");
    // The second and fourth photos have no file. The gaps lie between and after the found ones, so
    // putting them back by appending would give the wrong order.
    const Json project = {{"format", 1},
                          {"photos", Json::array({{{"path", "a.jpg"}, {"caption", "one"}},
                                                  {{"path", "b.jpg"}, {"caption", "two"}},
                                                  {{"path", "c.jpg"}, {"caption", "three"}},
                                                  {{"path", "d.jpg"}, {"caption", "four"}}})},
                          {"style", "party"},
                          {"destination", "tiktok"}};
    const fs::path file = tmp.write("Trip.sorvida", project.dump());

    Project p(loop, {});
    ASSERT_TRUE(open(p, file));
    EXPECT_EQ(p.projectName(), "Trip");
    // The captions stay with their own photos: "three" belongs to c.jpg, though that photo is now
    // at index 1.
    EXPECT_EQ(captions(p), (std::vector<std::string>{"one", "three"}));
    // The photos are private copies of the files the project names.
    EXPECT_EQ(contents(p.photos()[0].path), "a bytes");
    // The source remembers the file the project named, while the path is where the bytes are read
    // from.
    EXPECT_EQ(p.photos()[1].source, tmp.path() / "c.jpg");
    EXPECT_EQ(p.style()->id, "party");
    EXPECT_EQ(p.destination(), Destination::tiktok);
    EXPECT_EQ(p.missingLine(), "2 photos could not be found: b.jpg, d.jpg.");

    // Found in another folder, they take their places again.
    Scratch found("project-found");
    found.write("b.jpg", "b bytes");
    found.write("d.jpg", "d bytes");
    bool finished = false;
    // The search reports its end through the loop, as opening does, so the results can be looked
    // at only after the callback.
    p.lookForMissing(found.path(), [&] { finished = true; });
    loop.runUntil([&] { return finished; });
    EXPECT_EQ(captions(p), (std::vector<std::string>{"one", "two", "three", "four"}));
    EXPECT_TRUE(p.missing().empty());
    EXPECT_EQ(p.photos()[1].source, found.path() / "b.jpg");
    // The two photos now come from another folder than the file on disk says, so the project
    // differs from what was saved.
    EXPECT_TRUE(p.hasUnsavedChanges());
}

TEST_F(ProjectFileTest, AnEditIsUnsavedUntilSaved) {
    Scratch tmp("project-unsaved");
    tmp.write("a.jpg", "a bytes");
    const fs::path file = tmp.write("p.sorvida", R"({"format": 1, "photos": [{"path": "a.jpg"}]})");
    Project p(loop, {});
    EXPECT_FALSE(p.hasWorkToLose());
    ASSERT_TRUE(open(p, file));
    EXPECT_FALSE(p.hasUnsavedChanges());
    EXPECT_FALSE(p.hasWorkToLose());

    // The spaces around the caption are gone by the time it is in the file, as the last check
    // shows.
    p.setCaption(0, "  changed ");
    EXPECT_TRUE(p.hasUnsavedChanges());
    EXPECT_TRUE(p.hasWorkToLose());
    ASSERT_TRUE(p.saveProject(file));
    EXPECT_FALSE(p.hasUnsavedChanges());
    EXPECT_FALSE(p.hasWorkToLose());
    EXPECT_EQ(Json::parse(contents(file))["photos"][0]["caption"], "changed");
}

TEST_F(ProjectFileTest, PathsBelowTheProjectAreRelativeAndOthersAbsolute) {
    Scratch tmp("project-paths");
    Scratch other("project-paths-other");
    Project p(loop, {});
    bool loaded = false;
    // The photos are loaded directly, with no project file yet, so the relative path can only be
    // worked out when saving, from the folder the project is saved to.
    p.load({tmp.write("sub/in.jpg", "x"), other.write("out.jpg", "y")}, [&] { loaded = true; });
    loop.runUntil([&] { return loaded; });
    const fs::path file = tmp.path() / "p.sorvida";
    ASSERT_TRUE(p.saveProject(file));
    const Json saved = Json::parse(contents(file));
    EXPECT_EQ(saved["photos"][0]["path"], "sub/in.jpg");
    // The generic form has forward slashes on every platform, so the expected text matches the
    // saved one on Windows too.
    EXPECT_EQ(saved["photos"][1]["path"], (other.path() / "out.jpg").generic_string());
    EXPECT_EQ(saved["format"], ProjectFile::kFormat);
}

TEST_F(ProjectFileTest, ANewerFormatIsRefusedAndChangesNothing) {
    Scratch tmp("project-newer");
    const fs::path file =
        tmp.write("new.sorvida", R"({"format": 2, "photos": [], "hologram": true})");
    Project p(loop, {});
    // A value set beforehand shows whether the refused file got as far as replacing anything.
    p.setTitle("kept");
    // No callback and no loop: the refusal has to come back from the call itself.
    Result<void> opened = p.openProject(file);
    ASSERT_FALSE(opened);
    EXPECT_EQ(describe(opened.error()),
              "\u201Cnew.sorvida\u201D was made by a newer Sorvida (project format 2); this "
              "version opens format 1 and older. Update Sorvida to open it.");
    EXPECT_EQ(p.title(), "kept");
    // The project must not take the refused file as its own.
    EXPECT_FALSE(p.projectFile());
}

}  // namespace
}  // namespace sorvida
