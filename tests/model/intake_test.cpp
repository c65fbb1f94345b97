#include <gtest/gtest.h>

#include <array>
#include <fstream>
#include <map>
#include <set>

#include "base/files.h"
#include "model/project.h"
#include "support/movie_fixtures.h"
#include "support/scratch.h"

namespace sorvida {
namespace {

namespace fs = std::filesystem;

fs::path writeItem(const fs::path& dir, const std::string& name, const std::string& bytes) {
    fs::path p = dir / name;
    std::ofstream(p, std::ios::binary) << bytes;
    return p;
}

std::string contents(const fs::path& p) {
    const Result<std::vector<std::uint8_t>> b = readFile(p);
    return b ? std::string(b->begin(), b->end()) : std::string("<unreadable>");
}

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
        bool finished = false;
        p.load(std::move(items), [&] { finished = true; });
        loop.runUntil([&] { return finished; });
    }
    EventLoop loop;
};

TEST_F(IntakeTest, CopiesReadableItemsInPickOrderAndSkipsTheRest) {
    Scratch tmp("intake-order");
    const fs::path dir = tmp.path();
    const fs::path first = writeItem(dir, "first.jpg", "first bytes");
    const fs::path third = writeItem(dir, "third.png", "third bytes");
    const fs::path empty = writeItem(dir, "empty.jpg", "");

    Project p(loop, {});
    std::vector<Photo> before(1);
    before[0] = Photo{"existing", "/photos/existing", std::nullopt, "kept caption"};
    p.setPhotos(before);
    p.setResult(fs::path("/tmp/old result.mp4"));

    std::vector<std::pair<Project::Field, bool>> seen;  // field, loading at that moment
    p.setObserver([&](Project::Field f) { seen.push_back({f, p.loading()}); });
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
        EXPECT_NE(ph.id, ph.path.filename().string());
        EXPECT_EQ(ph.caption, "");
        EXPECT_FALSE(ph.thumb) << "the bytes are not an image";
    }
    EXPECT_NE(a.path, b.path);
    EXPECT_FALSE(p.result());
    EXPECT_FALSE(p.loading());

    // loading on, the photos in one assignment, the result cleared, loading off.
    using F = Project::Field;
    const std::vector<std::pair<F, bool>> expected{
        {F::loading, true}, {F::photos, true}, {F::result, true}, {F::loading, false}};
    EXPECT_EQ(seen, expected);
}

TEST_F(IntakeTest, ThumbnailsAreUprightWithTheLongestSide300) {
    Scratch tmp("intake-thumbs");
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
    ASSERT_EQ(p.photos().size(), std::size(cases));
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        SCOPED_TRACE(items[i].filename());
        const std::optional<Bitmap>& thumb = p.photos()[i].thumb;
        ASSERT_TRUE(thumb);
        EXPECT_EQ(thumb->width, cases[i].thumbWidth);
        EXPECT_EQ(thumb->height, cases[i].thumbHeight);
        EXPECT_EQ(contents(p.photos()[i].path), contents(items[i]))
            << "the bytes exactly as picked";
    }
}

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

TEST_F(IntakeTest, LoadingStaysOnUntilTheLastOverlappingLoadEnds) {
    Scratch tmp("intake-overlap");
    const fs::path dir = tmp.path();
    const fs::path one = writeItem(dir, "1.jpg", "one");
    const fs::path two = writeItem(dir, "2.jpg", "two");
    Project p(loop, {});
    int finished = 0;
    std::vector<bool> loadingAtEachEnd;
    auto onDone = [&] {
        ++finished;
        loadingAtEachEnd.push_back(p.loading());
    };
    p.load({one}, onDone);
    p.load({two, one}, onDone);
    EXPECT_TRUE(p.loading());
    loop.runUntil([&] { return finished == 2; });
    EXPECT_EQ(loadingAtEachEnd, (std::vector<bool>{true, false}));
    ASSERT_EQ(p.photos().size(), 3u);
    // Each pick's photos stay together and in their order, whichever lands first.
    std::vector<std::string> order;
    for (const Photo& ph : p.photos()) {
        order.push_back(contents(ph.path));
    }
    EXPECT_TRUE(order == (std::vector<std::string>{"one", "two", "one"}) ||
                order == (std::vector<std::string>{"two", "one", "one"}))
        << order[0] << " " << order[1] << " " << order[2];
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
    p.setObserver([&](Project::Field f) { assignments += f == Project::Field::photos; });

    std::map<std::string, int> counts;
    constexpr int kRuns = 6000;
    for (int run = 0; run < kRuns; ++run) {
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

}  // namespace
}  // namespace sorvida
