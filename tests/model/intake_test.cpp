// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <sys/resource.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <csignal>
#include <fstream>
#include <map>
#include <set>

#include "cli/english.h"
#include "base/files.h"
#include "model/project.h"
#include "model/thumbnail.h"
#include "support/movie_fixtures.h"
#include "support/photo_fixtures.h"
#include "support/scratch.h"

namespace sorvida {
namespace {

namespace fs = std::filesystem;

// These tests drive Project::load with files made in a scratch folder and check what the project
// holds once the intake has ended. Items pass from the scratch folder into copies under
// Project::photoFolder(), and the project reports its steps through an observer and a completion
// callback. Both are waited for by running the event loop, so a test has to run the loop before it
// checks the end state. Small helpers write files, read them back as text and sample thumbnail
// pixels, and FileSizeLimit makes a copy fail on demand. One test checks shuffle by statistics
// instead.
fs::path writeItem(const fs::path& dir, const std::string& name, const std::string& bytes) {
    fs::path p = dir / name;
    std::ofstream(p, std::ios::binary) << bytes;
    return p;
}

// A file that cannot be read gives a marker text, so a comparison with known bytes fails with a
// legible message instead of ending the test program.
std::string contents(const fs::path& p) {
    const Result<std::vector<std::uint8_t>> b = readFile(p);
    return b ? std::string(b->begin(), b->end()) : std::string("<unreadable>");
}

// Accepts the 8-4-4-4-12 form: 36 characters, dashes at indexes 8, 13, 18 and 23, and 0-9 or A-F
// elsewhere. A lower-case letter fails, so the case of the generated names is checked too.
bool isUpperUUID(const std::string& s) {
    if (s.size() != 36) {
        return false;
    }
    for (std::size_t i = 0; i < s.size(); ++i) {
        const bool dash = i == 8 || i == 13 || i == 18 || i == 23;
        const char c = s[i];
        if (dash ? c != '-' : !((c >= '0' && c <= '9') || (c >= 'A' && c <= 'F'))) {
            return false;
        }
    }
    return true;
}

class IntakeTest : public testing::Test {
  protected:
    // Runs `load` and the main queue until its completion has run.
    void loadAndWait(Project& p, std::vector<fs::path> items) {
        // The callback holds a reference to this local, which works because runUntil does not
        // return before the callback has set it.
        bool finished = false;
        p.load(std::move(items), [&] { finished = true; });
        loop.runUntil([&] { return finished; });
    }
    // A fixture member, so it outlives the Project that each test creates as a local.
    EventLoop loop;
};

TEST_F(IntakeTest, CopiesReadableItemsInPickOrderAndSkipsTheRest) {
    Scratch tmp("intake-order");
    const fs::path dir = tmp.path();
    const fs::path first = writeItem(dir, "first.jpg", "first bytes");
    const fs::path third = writeItem(dir, "third.png", "third bytes");
    // This file exists and can be opened, but has no bytes. It tests a different reason for
    // skipping than the missing file does.
    const fs::path empty = writeItem(dir, "empty.jpg", "");

    Project p(loop, {});
    std::vector<Photo> before(1);
    before[0] = Photo{"existing", "/photos/existing", nullptr, "kept caption"};
    p.setPhotos(before);
    // A result is set beforehand so that the intake has something to clear.
    p.setResult(fs::path("/tmp/old result.mp4"));

    std::vector<std::pair<Project::Field, bool>> seen;  // field, loading at that moment
    std::vector<Project::IntakeCount> counts;
    // Counts go into their own list, because they change once per item and would otherwise be
    // mixed into the short sequence of the other fields. The loading flag is read inside the
    // observer, which shows the state at the moment of each change.
    p.setObserver([&](Project::Field f) {
        if (f == Project::Field::intakeCount) {
            counts.push_back(p.intakeCount());
        } else {
            seen.push_back({f, p.loading()});
        }
    });
    loadAndWait(p, {first, dir / "missing.jpg", empty, third});

    // New photos follow the existing ones; the unreadable and empty items are gone.
    ASSERT_EQ(p.photos().size(), 3u);
    EXPECT_EQ(p.photos()[0], before[0]);
    const Photo& a = p.photos()[1];
    const Photo& b = p.photos()[2];
    EXPECT_EQ(contents(a.path), "first bytes");
    EXPECT_EQ(contents(b.path), "third bytes");
    for (const Photo& ph : {a, b}) {
        EXPECT_EQ(ph.path.parent_path(), *Project::photoFolder());
        EXPECT_TRUE(isUpperUUID(ph.path.filename().string())) << ph.path;
        EXPECT_TRUE(isUpperUUID(ph.id)) << ph.id;
        // The photo's id and the name of its copy are two separate UUIDs, so neither can be used
        // to find the other.
        EXPECT_NE(ph.id, ph.path.filename().string());
        EXPECT_EQ(ph.caption, "");
        EXPECT_FALSE(ph.thumb) << "the bytes are not an image";
    }
    EXPECT_NE(a.path, b.path);
    EXPECT_FALSE(p.result());
    EXPECT_FALSE(p.loading());

    // loading on, the photos in one assignment, the result cleared, loading off.
    using F = Project::Field;
    // Photos and result both change while loading is still true, so an observer that waits for
    // loading to go off finds the new state complete.
    const std::vector<std::pair<F, bool>> expected{
        {F::loading, true}, {F::photos, true}, {F::result, true}, {F::loading, false}};
    EXPECT_EQ(seen, expected);
    // The count goes up by one for each item, then back to nothing.
    using C = Project::IntakeCount;
    // Skipped items are counted as well: two of the four were left out, yet the count still runs
    // to 4 of 4.
    EXPECT_EQ(counts, (std::vector<C>{{0, 4}, {1, 4}, {2, 4}, {3, 4}, {4, 4}, {0, 0}}));
}

TEST_F(IntakeTest, ThumbnailsAreUprightWithTheLongestSide300) {
    Scratch tmp("intake-thumbs");
    // The longest side is scaled to 300 and the other follows: 640 by 480 gives 480 * 300 / 640 =
    // 225. With orientation 6 the same stored size is shown as 480 by 640, so the thumbnail is 225
    // by 300.
    struct Case {
        int width, height, orientation;
        int thumbWidth, thumbHeight;
    } cases[] = {
        {640, 480, 1, 300, 225},
        {480, 640, 1, 225, 300},
        {640, 480, 6, 225, 300},  // stored on its side: shown upright
        {200, 100, 1, 200, 100},  // never enlarged
    };
    std::vector<fs::path> items;
    for (const Case& c : cases) {
        items.push_back(tmp.path() / ("photo" + std::to_string(items.size()) + ".jpg"));
        test::makePhoto(items.back(), c.width, c.height, c.orientation);
    }
    Project p(loop, {});
    loadAndWait(p, items);
    // A fatal check, because the loop below indexes photos by the number of cases.
    ASSERT_EQ(p.photos().size(), std::size(cases));
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        SCOPED_TRACE(items[i].filename());
        const std::shared_ptr<const Bitmap>& thumb = p.photos()[i].thumb;
        ASSERT_TRUE(thumb);
        EXPECT_EQ(thumb->width, cases[i].thumbWidth);
        EXPECT_EQ(thumb->height, cases[i].thumbHeight);
        EXPECT_EQ(contents(p.photos()[i].path), contents(items[i]))
            << "the bytes exactly as picked";
    }
}

// The completion has to run even when there is nothing to copy; otherwise loadAndWait would not
// return.
TEST_F(IntakeTest, AnEmptyOrUnreadablePickStillTurnsLoadingOffAndClearsTheResult) {
    struct Case {
        std::string name;
        std::vector<fs::path> items;
    } cases[] = {{"empty pick", {}}, {"all unreadable", {"/no/such/photo.jpg", "/no/such/2.jpg"}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Project p(loop, {});
        p.setResult(fs::path("/tmp/x.mp4"));
        loadAndWait(p, c.items);
        EXPECT_TRUE(p.photos().empty());
        EXPECT_FALSE(p.result());
        EXPECT_FALSE(p.loading());
    }
}

TEST_F(IntakeTest, APickDuringAnotherJoinsAfterItAndLoadingStaysOnUntilBothAreIn) {
    Scratch tmp("intake-overlap");
    const fs::path dir = tmp.path();
    // The first pick is the slower one: real photos to decode, several of
    // them; the second is a single item that is no image.
    std::vector<fs::path> first;
    for (int i = 0; i < 6; ++i) {
        first.push_back(dir / ("big" + std::to_string(i) + ".jpg"));
        test::makePhoto(first.back(), 1600, 1200);
    }
    const fs::path one = writeItem(dir, "1.jpg", "one");
    const fs::path two = writeItem(dir, "2.jpg", "two");
    first.push_back(one);
    Project p(loop, {});
    int finished = 0;
    std::vector<bool> loadingAtEachEnd;
    // Both picks share this callback. It records whether loading was still on at each end, which
    // must be true for the first and false for the second.
    auto onDone = [&] {
        ++finished;
        loadingAtEachEnd.push_back(p.loading());
    };
    // Both loads are started before the loop runs, so the second begins while the completion of
    // the first is still outstanding.
    p.load(first, onDone);
    p.load({two, one}, onDone);
    EXPECT_TRUE(p.loading());
    loop.runUntil([&] { return finished == 2; });
    EXPECT_EQ(loadingAtEachEnd, (std::vector<bool>{true, false}));
    // The first pick has 7 items, six large photos and one small file, so 9 photos are expected.
    // The file "1.jpg" is in both picks and is taken in twice: duplicates are not merged.
    ASSERT_EQ(p.photos().size(), first.size() + 2);
    // The second pick joins after the first, each in its own order.
    std::vector<fs::path> picked = first;
    picked.push_back(two);
    picked.push_back(one);
    for (std::size_t i = 0; i < picked.size(); ++i) {
        EXPECT_EQ(contents(p.photos()[i].path), contents(picked[i])) << i;
    }
}

// A format, and the EXIF orientation a JPEG is stored with (0: none).
struct Turned {
    std::string format;
    int orientation;
};

// The colour of a thumbnail at (fx, fy), fractions of its width and height.
Color thumbColor(const Bitmap& b, double fx, double fy) {
    // Scaling by width - 1 and height - 1 keeps a fraction of 1 on the last pixel. For a width of
    // 300, 0.25 gives 74.75, cut to column 74.
    const int x = static_cast<int>(fx * (b.width - 1)), y = static_cast<int>(fy * (b.height - 1));
    // Four bytes per pixel, with rows following each other without padding. The cast makes the
    // index arithmetic run in size_t rather than int.
    const std::uint8_t* p = &b.rgba[(static_cast<std::size_t>(y) * b.width + x) * 4];
    return Color{p[0] / 255.0f, p[1] / 255.0f, p[2] / 255.0f, 1};
}

// A tolerance of 0.15 per channel, about 38 of 255 levels, leaves room for lossy formats and
// scaling. The red and blue used here differ by 0.8 in two channels, so they cannot be taken for
// each other. Alpha is not compared.
bool near(Color a, Color b) {
    return std::abs(a.r - b.r) < 0.15f && std::abs(a.g - b.g) < 0.15f &&
           std::abs(a.b - b.b) < 0.15f;
}

TEST_F(IntakeTest, AMixedPickTakenInOnAllCoresKeepsPickOrderAndOrientation) {
    Scratch tmp("intake-mixed");
    // Every format the decoder takes, and JPEGs stored turned each way; more
    // items than threads, so the threads take several each.
    const std::vector<Turned> kinds = {{".jpg", 1}, {".png", 0}, {".jpg", 6}, {".webp", 0},
                                       {".jpg", 3}, {".tif", 0}, {".jpg", 8}, {".gif", 0}};
    const Color red{0.9f, 0.1f, 0.1f, 1}, blue{0.1f, 0.1f, 0.9f, 1};
    std::vector<fs::path> items;
    std::vector<Turned> made;
    for (int round = 0; round < 3; ++round) {
        for (const Turned& k : kinds) {
            test::PhotoRecipe r;
            // Each item is 16 pixels wider than the one before, from 480 to 848 over the 24 items.
            // Repeats of a format therefore differ in their bytes, and a swapped order is noticed.
            // Each stays wider than its height of 320, so only the orientation can make it stand.
            r.width = 480 + 16 * static_cast<int>(items.size());
            r.height = 320;
            r.first = red;
            r.second = blue;
            r.split = test::Split::leftRight;
            r.orientation = k.orientation;
            items.push_back(tmp.path() / ("photo" + std::to_string(items.size()) + k.format));
            test::writePhoto(items.back(), r);
            made.push_back(k);
        }
    }
    Project p(loop, {});
    // The counter is not tied to this project, so the test compares the difference, which must be
    // exactly one thumbnail per item.
    const std::uint64_t before = thumbnailsMade();
    loadAndWait(p, items);
    EXPECT_EQ(thumbnailsMade() - before, items.size());
    ASSERT_EQ(p.photos().size(), items.size());
    for (std::size_t i = 0; i < items.size(); ++i) {
        SCOPED_TRACE(items[i].filename());
        const Photo& ph = p.photos()[i];
        EXPECT_EQ(contents(ph.path), contents(items[i])) << "pick order";
        ASSERT_TRUE(ph.thumb);
        const Bitmap& t = *ph.thumb;
        const int w = 480 + 16 * static_cast<int>(i), h = 320;
        // EXIF orientations from 5 up exchange width and height. Of the values used here that is 6
        // and 8; 3 is a half turn and keeps the shape.
        const bool quarter = made[i].orientation >= 5;
        // Upright: a turned photo stands; the longer side 300.
        const int shownW = quarter ? h : w, shownH = quarter ? w : h;
        EXPECT_EQ(std::max(t.width, t.height), 300);
        EXPECT_EQ(t.width > t.height, shownW > shownH);
        // Where the stored left half shows: 1 left, 3 right, 6 top, 8 bottom.
        const auto [redX, redY, blueX, blueY] = [&]() -> std::array<double, 4> {
            switch (made[i].orientation) {
                case 3: return {0.75, 0.5, 0.25, 0.5};
                case 6: return {0.5, 0.25, 0.5, 0.75};
                case 8: return {0.5, 0.75, 0.5, 0.25};
                default: return {0.25, 0.5, 0.75, 0.5};
            }
        }();
        // The points lie in the middle of each half, away from the seam where scaling mixes the
        // two colours. Checking both colours tells a turn from its opposite: 6 has red on top, 8
        // has it at the bottom.
        EXPECT_TRUE(near(thumbColor(t, redX, redY), red));
        EXPECT_TRUE(near(thumbColor(t, blueX, blueY), blue));
    }
}

// Files larger than this cannot be written by the process while it holds:
// a copy in the middle of a pick fails as on a full disk.
class FileSizeLimit {
  public:
    // The limit applies to the whole process, so it also reaches copies made on other threads.
    explicit FileSizeLimit(rlim_t bytes) {
        getrlimit(RLIMIT_FSIZE, &old_);
        // Past the limit a write fails with EFBIG instead of raising SIGXFSZ.
        oldHandler_ = std::signal(SIGXFSZ, SIG_IGN);
        rlimit lower = old_;
        // Only the soft limit is lowered. The hard limit stays as it was, which lets the
        // destructor raise the soft one again without special rights.
        lower.rlim_cur = bytes;
        setrlimit(RLIMIT_FSIZE, &lower);
    }
    // The limit is lifted before the old signal handling returns. In the other order a write past
    // the limit in between could raise SIGXFSZ with its default action, which ends the process.
    ~FileSizeLimit() {
        setrlimit(RLIMIT_FSIZE, &old_);
        std::signal(SIGXFSZ, oldHandler_);
    }

  private:
    rlimit old_{};
    void (*oldHandler_)(int) = nullptr;
};

std::vector<std::string> namesIn(const fs::path& dir) {
    std::vector<std::string> names;
    for (const auto& e : fs::directory_iterator(dir)) {
        names.push_back(e.path().filename().string());
    }
    // A directory is listed in no particular order, so the names are sorted to make two listings
    // comparable.
    std::sort(names.begin(), names.end());
    return names;
}

// Unlike an item that cannot be read, which is merely skipped, a copy that fails while being
// written undoes the whole pick. Both load modes must end in the same state, although the unshown
// mode adds its photos before copying.
TEST_F(IntakeTest, ACopyThatFailsInTheMiddleLeavesTheWholePickOutEitherWay) {
    Scratch tmp("intake-failure");
    std::vector<fs::path> items;
    for (int i = 0; i < 12; ++i) {
        items.push_back(tmp.path() / ("small" + std::to_string(i) + ".jpg"));
        test::makePhoto(items.back(), 64, 48);
    }
    // Too large to be copied under the limit below.
    const fs::path big = tmp.path() / "big.jpg";
    // 256 KiB, twice the limit set below. It is written before that limit is in force.
    writeItem(tmp.path(), "big.jpg", std::string(256 * 1024, 'x'));
    // Placed after six of the twelve small photos, so there are items on both sides of the
    // failure.
    items.insert(items.begin() + 6, big);

    for (Project::LoadMode how : {Project::LoadMode::shown, Project::LoadMode::unshown}) {
        SCOPED_TRACE(how == Project::LoadMode::shown ? "shown" : "unshown");
        Project p(loop, {});
        const std::vector<Photo> before{Photo{"existing", "/photos/existing", nullptr, ""}};
        p.setPhotos(before);
        const fs::path folder = *Project::photoFolder();
        // The folder may already hold other copies, so the listing before the pick is the measure,
        // not an empty folder.
        const std::vector<std::string> copiesBefore = namesIn(folder);
        bool finished = false;
        {
            // The scope ends only after the completion has run, so the limit covers the whole
            // intake and is gone before the checks.
            FileSizeLimit limit(128 * 1024);
            p.load(
                items, [&] { finished = true; }, how);
            loop.runUntil([&] { return finished; });
        }
        EXPECT_EQ(p.photos(), before) << "none of the pick joins, or it leaves again";
        ASSERT_TRUE(p.error());
        // Searching backwards from position 0 can match only at the start, so this tests the
        // prefix and leaves the detail after it open.
        EXPECT_EQ(describe(*p.error()).rfind("Your photos could not be taken in: ", 0), 0u)
            << describe(*p.error());
        EXPECT_NE(describe(*p.error()).find("big.jpg"), std::string::npos) << describe(*p.error());
        EXPECT_EQ(namesIn(folder), copiesBefore) << "every copy made is removed";
        EXPECT_FALSE(p.loading());
        EXPECT_EQ(p.intakeCount(), Project::IntakeCount{});
    }
}

TEST_F(IntakeTest, TakenInUnshownThePhotosJoinAtOnceWithoutThumbnails) {
    Scratch tmp("intake-unshown");
    std::vector<fs::path> items{tmp.path() / "a.jpg", tmp.path() / "missing.jpg",
                                tmp.path() / "b.png"};
    test::makePhoto(items[0], 320, 240);
    test::writePhoto(items[2], test::PhotoRecipe{});
    Project p(loop, {});
    p.setResult(fs::path("an earlier video.mp4"));
    const std::uint64_t before = thumbnailsMade();
    bool finished = false;
    p.load(
        items, [&] { finished = true; }, Project::LoadMode::unshown);
    // Before any copy is made: the readable items are there, in order.
    ASSERT_EQ(p.photos().size(), 2u);
    EXPECT_FALSE(p.result());
    EXPECT_TRUE(p.loading());
    loop.runUntil([&] { return finished; });
    EXPECT_EQ(thumbnailsMade(), before);
    ASSERT_EQ(p.photos().size(), 2u);
    // The bytes are compared only after the completion, when the copies have been made.
    EXPECT_EQ(contents(p.photos()[0].path), contents(items[0]));
    EXPECT_EQ(contents(p.photos()[1].path), contents(items[2]));
    for (const Photo& ph : p.photos()) {
        EXPECT_FALSE(ph.thumb);
        EXPECT_EQ(ph.path.parent_path(), *Project::photoFolder());
    }
    EXPECT_FALSE(p.loading());
    // An unreadable item is passed over without an error in this mode too.
    EXPECT_FALSE(p.error());
}

TEST_F(IntakeTest, ShuffleIsAUniformPermutationInOneAssignment) {
    Project p(loop, {});
    std::vector<Photo> three(3);
    for (int i = 0; i < 3; ++i) {
        three[static_cast<std::size_t>(i)].id = std::string(1, char('a' + i));
        three[static_cast<std::size_t>(i)].caption = "caption " + std::to_string(i);
    }
    p.setPhotos(three);
    int assignments = 0;
    // The comparison adds 1 for a change of photos and 0 for any other field. The observer is set
    // after the first setPhotos, so that one is not counted.
    p.setObserver([&](Project::Field f) { assignments += f == Project::Field::photos; });

    std::map<std::string, int> counts;
    constexpr int kRuns = 6000;
    for (int run = 0; run < kRuns; ++run) {
        // Each run starts from the same order, so the resulting order is the outcome of a single
        // shuffle. This assignment and the one by shuffle make the two per run expected below.
        p.setPhotos(three);
        p.shuffle();
        std::string order;
        std::set<std::string> captions;
        for (const Photo& ph : p.photos()) {
            order += ph.id;
            captions.insert(ph.caption);
        }
        ASSERT_EQ(captions.size(), 3u) << "photos travel with their captions";
        ++counts[order];
    }
    EXPECT_EQ(assignments, 2 * kRuns);
    // All six orders, each near 1000: chi-square with 5 degrees of freedom
    // stays under 20.5 with probability 0.999.
    ASSERT_EQ(counts.size(), 6u);
    double chi2 = 0;
    for (const auto& [order, n] : counts) {
        // The expected count is 6000 / 6 = 1000 per order. An order seen 1050 times adds 50 * 50 /
        // 1000 = 2.5 to the sum.
        const double e = kRuns / 6.0;
        chi2 += (n - e) * (n - e) / e;
    }
    EXPECT_LT(chi2, 20.5);

    // Nothing and one photo shuffle to themselves.
    for (int n : {0, 1}) {
        p.setPhotos(std::vector<Photo>(three.begin(), three.begin() + n));
        p.shuffle();
        EXPECT_EQ(p.photos().size(), static_cast<std::size_t>(n));
    }
}

TEST_F(IntakeTest, AMakeStartedWhileThePhotosAreCopiedWaitsForThemOrStopsWithTheIntake) {
    Scratch tmp("intake-make");
    std::vector<fs::path> items;
    for (int i = 0; i < 4; ++i) {
        items.push_back(tmp.path() / ("photo" + std::to_string(i) + ".jpg"));
        test::makePhoto(items.back(), 64, 48);
    }
    // Too large to be copied under the limit below, which the short video
    // stays far below.
    const fs::path big = writeItem(tmp.path(), "big.jpg", std::string(24 << 20, 'x'));
    struct Case {
        std::string name;
        std::vector<fs::path> items;
        bool made;
    } cases[] = {{"all copied", items, true},
                 {"a copy fails", {items[0], items[1], big, items[2]}, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Project p(loop, {});
        p.setMusicMode(MusicMode::none);
        p.setNoMusicBPM(240);
        p.setDestination(Destination::squarePost);
        const fs::path out = tmp.path() / (c.name + ".mp4");
        bool loaded = false, made = false;
        {
            // An object rather than a pair of calls, so the limit is also lifted when the fatal
            // check below leaves the test early.
            FileSizeLimit limit(16 << 20);
            p.load(
                c.items, [&] { loaded = true; }, Project::LoadMode::unshown);
            // Unshown photos join at once, so a make is allowed although their copies are not
            // finished.
            ASSERT_TRUE(p.canMake());
            p.make([&] { made = true; }, out);
            // Both callbacks are awaited, because the intake and the make each report their own
            // end, in the failing case too.
            loop.runUntil([&] { return loaded && made; });
        }
        EXPECT_FALSE(p.loading());
        if (c.made) {
            EXPECT_EQ(p.result(), out);
            // The text after << is evaluated only when the expectation fails, so an absent error
            // is not dereferenced.
            EXPECT_FALSE(p.error()) << describe(*p.error());
            EXPECT_TRUE(fs::exists(out));
        } else {
            EXPECT_FALSE(p.result());
            ASSERT_TRUE(p.error());
            // The error is the one of the intake, not one with the prefix of a failed make.
            EXPECT_EQ(describe(*p.error()).rfind("Your photos could not be taken in: ", 0), 0u)
                << describe(*p.error());
            EXPECT_FALSE(fs::exists(out)) << "the make stopped and left nothing";
            EXPECT_TRUE(p.photos().empty());
        }
    }
}

}  // namespace
}  // namespace sorvida
